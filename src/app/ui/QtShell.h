#pragma once
#include "app/Shell.h"

#include <QString>

#include <functional>
#include <thread>
#include <vector>

class FrmMain;

// What a file dialog is opened with: its start folder, the name filled in, the entries of
// its type list and the one chosen at first.
struct FileDialogRequest {
    bool ForSaving = false;
    QString Folder;
    QString Name;
    QString Filter;
    QString SelectedFilter;
};

// The Shell of the windows. Tests may set the hooks to answer dialogs instead of a person.
class QtShell : public Shell {
public:
    explicit QtShell(FrmMain& window) : Window(window) {}
    ~QtShell() override;

    std::function<MessageAnswer(const std::string& text, const std::string& title, MessageButtons)> MessageHook;
    std::function<FileChoice(bool forSaving)> FileDialogHook;
    FileDialogRequest LastFileDialog;  // what the last file dialog was (or would have been) opened with

    void DoEvents() override;
    void ClearCanvas() override;
    void PresentFrame(const PixelGrid& grid, const BitmapHeader& header, const FramePlacement& where) override;
    IntPoint CanvasSize() const override;
    void ShowRegionOutline(bool visible, IntPoint a, IntPoint b) override;
    void ShowPanel(Panel panel, bool visible) override;
    int32_t ProgressBarWidth() const override;
    void SetProgressWidth(int32_t width) override;
    void SetFrameOverlay(const PixelGrid* overlay) override;
    void EnableCommand(Command command, bool enabled) override;
    void HistoryChanged() override;
    void ShowBusy(bool busy) override;
    // What the core last asked for a command; while a long loop runs it stays greyed anyway.
    bool CommandWanted(Command command) const { return Wanted[static_cast<int>(command)]; }
    void SetCaption(const std::string& caption) override;
    MessageAnswer ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons,
                              MessageIcon icon) override;
    FileChoice AskOpenFile(const std::string& filter) override;
    FileChoice AskSaveFile(const std::string& filter) override;
    void PictureFileUsed(const std::string& path) override;
    std::optional<Picture> LoadPicture(const std::string& path, std::string& error) override;
    std::optional<Picture> LoadSmallPicture(const std::string& path, int32_t maxSide, std::string& error) override;
    bool SavePicture(const PixelGrid& grid, const std::string& path, std::string& error) override;

private:
    FileChoice AskFile(FileDialogRequest request);

    FrmMain& Window;
    // Decodes left behind by Cancel: the reader cannot be stopped inside a frame, so each
    // finishes on its own and is waited for only when the window goes.
    std::vector<std::thread> CancelledDecodes;
    bool Wanted[6] = {};
};
