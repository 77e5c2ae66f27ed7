#pragma once
#include "files/PictureFormats.h"
#include "state/Shell.h"
#include "cli/PictureCodecs.h"
#include "imageio/GridFile.h"
#include "imageio/PhotoBlocks.h"

#include <ostream>
#include <string>

#include <unistd.h>

// The command-line tool's Shell: no window and no dialogs. Pictures go through the picture
// codecs (bitmaps are written without them), messages to the error stream, and while the
// progress strip is shown each yield prints its percentage there, but only to a terminal (a
// log or a pipe gets no progress).
class CliShell : public Shell {
public:
    explicit CliShell(std::ostream& errors, bool errorsAreTerminal = ::isatty(STDERR_FILENO) == 1)
        : Errors(errors), ShowsProgress(errorsAreTerminal)
    {
    }

    void DoEvents() override
    {
        if (!ShowsProgress || !ProgressShown || Percent == PrintedPercent) return;
        Errors << "\rfiltering: " << Percent << "%" << std::flush;
        PrintedPercent = Percent;
    }

    void ClearCanvas() override {}
    void PresentFrame(const PixelGrid&, const BitmapHeader&, const FramePlacement&) override {}
    IntPoint CanvasSize() const override { return {800, 600}; }

    void ShowPanel(Panel panel, bool visible) override
    {
        if (panel != Panel::Progress || visible == ProgressShown) return;
        ProgressShown = visible;
        if (!visible && PrintedPercent >= 0) Errors << "\n" << std::flush;
        Percent = 0;
        PrintedPercent = -1;
    }
    // The strip is a hundred steps wide, so its width is the percentage done.
    int32_t ProgressBarWidth() const override { return 100; }
    void SetProgressWidth(int32_t width) override { Percent = width; }

    void EnableCommand(Command, bool) override {}
    void SetCaption(const std::string&) override {}

    MessageAnswer ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons,
                              MessageIcon) override
    {
        Errors << "pictavo-filter: " << title << ": " << text << "\n";
        // Nobody can answer a question here: the careful choice is to go no further.
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
    FileChoice AskOpenFile(const std::string&) override { return {}; }
    FileChoice AskSaveFile(const std::string&) override { return {}; }

    std::optional<Picture> LoadPicture(const std::string& path, std::string& error) override
    {
        return LoadSmallPicture(path, 0, error);
    }
    std::optional<Picture> LoadSmallPicture(const std::string& path, int32_t maxSide, std::string& error) override
    {
        std::optional<Picture> picture;
        if (ReadGridPicture(path, picture, DecodeOptions{maxSide}, error) != GridFileRead::NotThisKind) return picture;
        const PictureCodecTable* codecs = LoadPictureCodecs(error);
        if (!codecs) return std::nullopt;
        return codecs->Decode(path, error, DecodeOptions{maxSide});
    }
    // Plain bitmaps, JPEG and PNG are read here; only other pictures need the codec library.
    bool LoadPictureGrid(const std::string& path, PixelGrid& grid, std::string& error) override
    {
        switch (ReadGridFile(path, grid, OpenedAlpha, {}, error)) {
        case GridFileRead::Done: return true;
        case GridFileRead::Failed: return false;
        case GridFileRead::NotThisKind: return Shell::LoadPictureGrid(path, grid, error);
        }
        return false;
    }
    bool SavePicture(const PixelGrid& grid, const std::string& path, std::string& error) override
    {
        return SavePhotograph(grid, path, {}, {}, error);
    }
    PhotoInformation LoadPhotoInformation(const std::string& path) override { return ReadPhotoInformationFile(path); }
    bool SavePhotograph(const PixelGrid& grid, const std::string& path, const PhotoInformation& information,
                        const PhotoKeeping& keeping, std::string& error) override
    {
        EncodeOptions options{JpegQuality};
        options.Photo = &information;
        options.Keeping = keeping;
        if (WritesAsGridFile(path)) return WriteGridFile(grid, path, options, error);
        const PictureCodecTable* codecs = LoadPictureCodecs(error);
        return codecs && codecs->Encode(grid, path, error, options);
    }

    int JpegQuality = 92;

private:
    std::ostream& Errors;
    bool ShowsProgress;
    bool ProgressShown = false;
    int32_t Percent = 0;
    int32_t PrintedPercent = -1;
};
