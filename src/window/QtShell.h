#pragma once
#include "state/Shell.h"
#include "imageio/PictureOptions.h"

#include <QString>

#include <atomic>
#include <memory>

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
    int JpegQuality = 92;  // what Save writes a JPEG at, 1 to 100 (Preferences)
    std::function<FileChoice(bool forSaving)> FileDialogHook;
    // Runs on the decoding thread before Open decodes a picture: a test holds a decode with it.
    std::function<void()> DecodeHook;
    FileDialogRequest LastFileDialog;  // what the last file dialog was (or would have been) opened with

    void DoEvents() override;
    void ClearCanvas() override;
    void PresentFrame(const PixelGrid& grid, const BitmapHeader& header, const FramePlacement& where) override;
    IntPoint CanvasSize() const override;
    void ShowRegionOutline(bool visible, IntPoint a, IntPoint b) override;
    void ShowPanel(Panel panel, bool visible) override;
    bool RenderText(const TextStyle& style, const std::string& text, CoverageMask& coverage) override;
    int32_t ProgressBarWidth() const override;
    void SetProgressWidth(int32_t width) override;
    void SetFrameOverlay(const PixelGrid* overlay) override;
    void SetSelectionOutline(const std::vector<OutlineEdge>& edges, const std::vector<ShapePoint>& dragged) override;
    void EnableCommand(Command command, bool enabled) override;
    void HistoryChanged() override;
    void ShowBusy(bool busy) override;
    // What the core last asked for a command; while a long loop runs it stays greyed anyway.
    bool CommandWanted(Command command) const { return Wanted[static_cast<int>(command)]; }
    void SetCaption(const std::string& caption) override;
    void ShowStatus(const std::string& text) override;
    void Refuse() override;
    MessageAnswer ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons,
                              MessageIcon icon) override;
    FileChoice AskOpenFile(const std::string& filter) override;
    FileChoice AskSaveFile(const std::string& filter) override;
    void PictureFileUsed(const std::string& path) override;
    std::optional<Picture> LoadPicture(const std::string& path, std::string& error) override;
    std::optional<Picture> LoadSmallPicture(const std::string& path, int32_t maxSide, std::string& error) override;
    bool LoadPictureGrid(const std::string& path, PixelGrid& grid, std::string& error) override;
    bool LoadRecoveryGrid(const std::string& path, PixelGrid& grid, std::string& error) override;
    bool SavePicture(const PixelGrid& grid, const std::string& path, std::string& error) override;
    PhotoInformation LoadPhotoInformation(const std::string& path) override;
    bool SavePhotograph(const PixelGrid& grid, const std::string& path, const PhotoInformation& information,
                        const PhotoKeeping& keeping, std::string& error) override;
    void ConvertColours(PixelGrid& grid, const std::vector<uint8_t>& from, const std::vector<uint8_t>& to) override;

    // A piece of work on a thread of its own, and what it tells the window meanwhile.
    struct BesideWork {
        std::atomic<bool> Cancel{false};
        std::atomic<bool> Done{false};
        std::atomic<float> Progress{0.0f};
    };

private:
    FileChoice AskFile(FileDialogRequest request);
    // Runs job on a thread of its own while the window's events go on; commands wait as
    // during any other long loop. After a moment the progress strip shows, moving with
    // work->Progress. With cancellable, Cancel returns false at once, the job told to stop
    // and left to end by itself; otherwise the job is always waited for.
    bool RunBesideEvents(const std::shared_ptr<BesideWork>& work, std::function<void()> job, bool cancellable);
    // Decodes path with decode beside the window's events, as Open does.
    using GridDecoder = std::function<bool(const std::string& path, PixelGrid& grid, std::string& error,
                                           const DecodeOptions& options)>;
    bool DecodeGridBesideEvents(const std::string& path, PixelGrid& grid, std::string& error, GridDecoder decode);

    FrmMain& Window;
    // Decodes left behind by Cancel: a reader cannot always be stopped at once, so each
    // finishes on its own and is waited for only when the window goes.
    std::vector<std::thread> CancelledDecodes;
    bool Wanted[6] = {};
};
