/*
 * Answers each Shell call with a no-op or a fixed value, so code that drives a Shell runs headless
 * and takes the declined or failing branch of each question it asks.
 */
#pragma once
#include "state/Shell.h"

// A Shell with nothing behind it: no window, no pictures, every dialog cancelled. The fuzz
// targets and the benchmarks run behind it.
class QuietShell : public Shell {
public:
    void DoEvents() override {}
    void ClearCanvas() override {}
    void PresentFrame(const PixelGrid&, const BitmapHeader&, const FramePlacement&) override {}
    // A fixed canvas size, so anything laid out against the canvas comes out the same on every
    // run.
    IntPoint CanvasSize() const override { return {1600, 1000}; }
    void ShowPanel(Panel, bool) override {}
    int32_t ProgressBarWidth() const override { return 561; }
    void SetProgressWidth(int32_t) override {}
    void EnableCommand(Command, bool) override {}
    void SetCaption(const std::string&) override {}
    MessageAnswer ShowMessage(const std::string&, const std::string&, MessageButtons, MessageIcon) override
    {
        return MessageAnswer::Cancel;
    }
    FileChoice AskOpenFile(const std::string&) override { return {}; }
    FileChoice AskSaveFile(const std::string&) override { return {}; }
    // Fills error as well as returning nothing, so a caller that shows the error text has some to
    // show.
    std::optional<Picture> LoadPicture(const std::string&, std::string& error) override
    {
        error = "no pictures here";
        return std::nullopt;
    }
    bool SavePicture(const PixelGrid&, const std::string&, std::string&) override { return false; }
};
