#pragma once
// What every benchmark measures in: a 1601 x 1201 picture, every pixel selected, behind a
// Shell that shows nothing and answers every dialog with Cancel.
#include "app/Document.h"
#include "app/Shell.h"

class QuietShell : public Shell {
public:
    void DoEvents() override {}
    void ClearCanvas() override {}
    void PresentFrame(const PixelGrid&, const BitmapHeader&, const FramePlacement&) override {}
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
    std::optional<Picture> LoadPicture(const std::string&, std::string&) override { return std::nullopt; }
    bool SavePicture(const PixelGrid&, const std::string&, std::string&) override { return false; }
};

template <class UiShell = QuietShell>
struct BenchDocument {
    UiShell Ui;
    AppState State;
    bool Allocated = false;

    BenchDocument()
    {
        State.Ui = &Ui;
        Allocated = CreateDocument(State, 1600, 1200);
        State.ImageLoaded = Allocated;
        State.MousePos = IntPoint{800, 500};  // over the middle of the picture
    }

    // Every brush cell half grey, so a stamp mixes every pixel it covers.
    void UseGreyBrush()
    {
        for (auto& column : State.CurrentBrush)
            for (BrushCell& cell : column) cell = BrushCell{1, 1, 1, 0.5f};
    }
};
