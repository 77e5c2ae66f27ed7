#include "window/QtShell.h"

#include "state/Busy.h"
#include "state/MemoryNeed.h"
#include "files/PictureFormats.h"
#include "window/CanvasWidget.h"
#include "window/DialogBehaviour.h"
#include "window/FrmMain.h"
#include "window/ProgressStrip.h"
#include "window/RememberedFiles.h"
#include "window/TextRaster.h"
#include "imageio/GridFile.h"
#include "imageio/PictureCodec.h"
#include "imageio/PhotoBlocks.h"
#include "imageio/ProfileConversion.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <memory>
#include <utility>

void QtShell::DoEvents() { QApplication::processEvents(QEventLoop::AllEvents); }

void QtShell::ClearCanvas() { Window.Back->ClearOverlay(); }

void QtShell::PresentFrame(const PixelGrid& grid, const BitmapHeader& header, const FramePlacement& where)
{
    Window.Back->UsePictureProfile(Window.State.Photo.Icc);
    Window.Back->ComposeFrame(grid, header, where);
    Window.ShowViewStatus();
}

void QtShell::SetFrameOverlay(const PixelGrid* overlay) { Window.Back->SetOverlay(overlay); }

void QtShell::SetSelectionOutline(const std::vector<OutlineEdge>& edges, const std::vector<ShapePoint>& dragged)
{
    Window.Back->SetSelectionOutline(edges, dragged);
}

void QtShell::ShowBusy(bool busy) { Window.ShowBusy(busy); }

IntPoint QtShell::CanvasSize() const { return IntPoint{Window.Back->width(), Window.Back->height()}; }

void QtShell::ShowRegionOutline(bool visible, IntPoint a, IntPoint b)
{
    Window.Back->SetRegionOutline(visible, QPoint(a.x, a.y), QPoint(b.x, b.y));
}

void QtShell::ShowPanel(Panel panel, bool visible)
{
    QWidget* widget = nullptr;
    switch (panel) {
    case Panel::Progress: widget = Window.FilterFrame; break;
    case Panel::Spray: widget = Window.SprayFrame; break;
    case Panel::Erase: widget = Window.FrameErase; break;
    case Panel::Marking: widget = Window.FrameSel; break;
    case Panel::SelectShape: widget = Window.FrameSelectShape; break;
    case Panel::MagicWand: widget = Window.FrameMagicWand; break;
    default: {
        const auto strip = Window.DrawingStrips.find(panel);
        if (strip != Window.DrawingStrips.end()) widget = strip->second;
        break;
    }
    }
    if (!widget) return;
    widget->setVisible(visible);
    if (visible) widget->raise();
}

bool QtShell::RenderText(const TextStyle& style, const std::string& text, CoverageMask& coverage)
{
    return RasteriseText(style, text, coverage);
}

int32_t QtShell::ProgressBarWidth() const { return Window.FilterFrame->ProgressBar->width(); }

void QtShell::SetProgressWidth(int32_t width)
{
    Window.FilterFrame->ShowProgress(width);
}

void QtShell::EnableCommand(Command command, bool enabled)
{
    Wanted[static_cast<int>(command)] = enabled;
    enabled = enabled && !Window.State.Busy;
    switch (command) {
    case Command::Save: Window.mnuSave->setEnabled(enabled); break;
    case Command::SaveAs: Window.mnuSaveAs->setEnabled(enabled); break;
    case Command::SelectMenu: Window.mnuSelect->setEnabled(enabled); break;
    case Command::Undo: Window.mnuUndo->setEnabled(enabled); break;
    case Command::Redo: Window.mnuRedo->setEnabled(enabled); break;
    case Command::ImageMenu: Window.ShowPictureCommands(enabled); break;
    }
}

void QtShell::HistoryChanged() { Window.ShowHistory(); }

void QtShell::SetCaption(const std::string& caption) { Window.setWindowTitle(QString::fromStdString(caption)); }

void QtShell::Refuse() { QApplication::beep(); }

void QtShell::ShowStatus(const std::string& text)
{
    Window.statusBar()->showMessage(QString::fromStdString(text), 5000);
}

namespace {

// A window manager gives the focus back to the main window when a box closes, whichever
// window raised it: the window that was active gets it back, so what the user types next
// goes where the message pointed.
class ReturnFocusAfterward {
public:
    ReturnFocusAfterward() : Window(QApplication::activeWindow()) {}
    // Activation gives the focus to the window's own focused control, the one the caller
    // may name meanwhile.
    ~ReturnFocusAfterward() { GiveFocusBack(Window); }

private:
    QPointer<QWidget> Window;
};

}  // namespace

MessageAnswer QtShell::ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons,
                                   MessageIcon icon)
{
    if (MessageHook) return MessageHook(text, title, buttons);
    const ReturnFocusAfterward returnFocus;
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromStdString(title), QString::fromStdString(text),
                    buttons == MessageButtons::Ok      ? QMessageBox::StandardButtons(QMessageBox::Ok)
                    : buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                       : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    QApplication::activeWindow() ? QApplication::activeWindow() : &Window);
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
    }
}

namespace {

FileChoice ToChoice(const QString& path)
{
    if (path.isEmpty()) return {};
    return FileChoice{path.toStdString(), QFileInfo(path).fileName().toStdString()};
}

// The folder of the current picture, else the one the dialogs last used, else home.
QString StartFolder(const AppState& state)
{
    if (!state.ImagePath.empty()) {
        const QFileInfo picture(QString::fromStdString(state.ImagePath));
        if (picture.absoluteDir().exists()) return picture.absolutePath();
    }
    const QString last = LastFolder();
    if (!last.isEmpty() && QDir(last).exists()) return last;
    return QDir::homePath();
}

// The entry of a dialog's type list that starts with the words given, if there is one.
QString FilterEntry(const QString& filter, const QString& start)
{
    for (const QString& entry : filter.split(";;"))
        if (entry.startsWith(start)) return entry;
    return {};
}

// The current picture's file name, or for a picture never saved its title as a bitmap
// (what Save writes for a name without an extension).
QString SuggestedName(const AppState& state)
{
    if (!state.ImagePath.empty()) {
        // A picture of a type that is not written (a GIF) is offered under the name that
        // will be written: its own with a bitmap's extension.
        const QFileInfo file(QString::fromStdString(state.ImagePath));
        if (WritableFormatFor(state.ImagePath)) return file.fileName();
        return QString::fromStdString(WithWritableExtension(file.completeBaseName().toStdString(), ""));
    }
    QString title = QString::fromStdString(state.ImageTitle).trimmed();
    title.replace('/', '_');
    if (title.isEmpty() || title == "." || title == "..") return {};
    return QFileInfo(title).suffix().isEmpty() ? title + ".bmp" : title;
}

}  // namespace

// The core names the bitmap and JPEG entries; the dialogs offer those and every other
// format the installed readers know, "All Pictures" chosen at first.
FileChoice QtShell::AskOpenFile(const std::string&)
{
    FileDialogRequest request;
    request.Folder = StartFolder(Window.State);
    request.Filter = QString::fromStdString(OpenDialogFilter());
    request.SelectedFilter = FilterEntry(request.Filter, "All Pictures");
    return AskFile(request);
}

namespace {

// The extension of the written type whose dialog entry a name filter starts with.
QString TypeOfFilter(const QString& filter)
{
    const auto usual = [](const WritableFormat& format) {
        const std::string_view extensions = format.Extensions;
        return QString::fromLatin1(extensions.substr(0, extensions.find(' ')));
    };
    for (const WritableFormat& format : WritablePictureFormats)
        if (filter.startsWith(QString::fromLatin1(format.Label) + " ")) return usual(format);
    return usual(WritablePictureFormats[0]);
}

// A name with an extension of no written type (a GIF's) gets the chosen type's added. The
// question about replacing a file is asked here, about the file that will be written, never
// by the dialog about the name typed. Empty when the user declines.
QString SavedName(const QFileDialog& dialog)
{
    const QString typed = dialog.selectedFiles().first();
    const QString path = QString::fromStdString(
        WithWritableExtension(typed.toStdString(), TypeOfFilter(dialog.selectedNameFilter()).toStdString()));
    if (QFileInfo::exists(path) &&
        QMessageBox::question(QApplication::activeWindow(), "Save As",
                              QFileInfo(path).fileName() + " already exists.\nDo you want to replace it?") !=
            QMessageBox::Yes)
        return {};
    return path;
}

}  // namespace

FileChoice QtShell::AskSaveFile(const std::string&)
{
    FileDialogRequest request;
    request.ForSaving = true;
    request.Folder = StartFolder(Window.State);
    request.Name = SuggestedName(Window.State);
    request.Filter = QString::fromStdString(SaveDialogFilter());
    // The entry of the suggested name's format, so the list agrees with the name.
    const QString suffix = QFileInfo(request.Name).suffix().toLower();
    for (const QString& entry : request.Filter.split(";;"))
        if (!suffix.isEmpty() && (entry.contains("*." + suffix + ")") || entry.contains("*." + suffix + " ")))
            request.SelectedFilter = entry;
    return AskFile(request);
}

FileChoice QtShell::AskFile(FileDialogRequest request)
{
    LastFileDialog = request;
    FileChoice choice;
    const ReturnFocusAfterward returnFocus;
    if (FileDialogHook) {
        choice = FileDialogHook(request.ForSaving);
    } else {
        QFileDialog dialog(QApplication::activeWindow(), QString(), request.Folder, request.Filter);
        dialog.setAcceptMode(request.ForSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.ForSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!request.SelectedFilter.isEmpty()) dialog.selectNameFilter(request.SelectedFilter);
        if (!request.Name.isEmpty()) {
            dialog.selectFile(QDir(request.Folder).filePath(request.Name));
            // The name offered is selected, so typing another replaces it.
            if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
                QTimer::singleShot(0, name, [name] { name->selectAll(); });
        }
        if (request.ForSaving) {
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            // The dialog adds the chosen type's extension to a bare name itself, so that its
            // question about replacing a file is asked about the file really written.
            dialog.setDefaultSuffix(TypeOfFilter(dialog.selectedNameFilter()));
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                             [&dialog](const QString& filter) { dialog.setDefaultSuffix(TypeOfFilter(filter)); });
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            choice = ToChoice(request.ForSaving ? SavedName(dialog) : dialog.selectedFiles().first());
    }
    if (!choice.Path.empty()) RememberFolder(QFileInfo(QString::fromStdString(choice.Path)).absolutePath());
    return choice;
}

void QtShell::PictureFileUsed(const std::string& path)
{
    const QString file = QString::fromStdString(path);
    RememberRecentPicture(file);
    RememberFolder(QFileInfo(file).absolutePath());
    Window.UpdateRecentMenu();
}

QtShell::~QtShell()
{
    for (std::thread& decode : CancelledDecodes) decode.join();
}

bool QtShell::RunBesideEvents(const std::shared_ptr<BesideWork>& work, std::function<void()> job, bool cancellable)
{
    constexpr auto StripAfter = std::chrono::milliseconds(150);
    std::thread worker([work, job = std::move(job)] {
        job();
        work->Done.store(true);
    });
    AppState& state = Window.State;
    const bool wasBusy = state.Busy;
    SetBusy(state, true);
    const bool stripWasShown = Window.FilterFrame->isVisible();
    bool stripShown = false;
    state.CancelRequested = false;
    const auto start = std::chrono::steady_clock::now();
    const auto stopped = [&] { return work->Done.load() || (cancellable && state.CancelRequested); };
    while (!stopped()) {
        if (!stripShown && !stripWasShown && std::chrono::steady_clock::now() - start >= StripAfter) {
            ShowPanel(Panel::Progress, true);
            stripShown = true;
        }
        if (stripShown) SetProgressWidth(static_cast<int32_t>(ProgressBarWidth() * work->Progress.load()));
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!stopped()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (stripShown) ShowPanel(Panel::Progress, false);
    SetBusy(state, wasBusy);
    // A Cancel pressed counts even when the work ended meanwhile: the user said no.
    if (cancellable && state.CancelRequested) {
        work->Cancel.store(true);
        if (work->Done.load())
            worker.join();
        else
            CancelledDecodes.push_back(std::move(worker));
        return false;
    }
    worker.join();
    return true;
}

std::optional<Picture> QtShell::LoadPicture(const std::string& path, std::string& error)
{
    // A large picture takes a while to decode: that happens beside the event loop, so the
    // window keeps painting.
    struct Decoding {
        std::optional<Picture> Result;
        std::string Error;
    };
    const auto work = std::make_shared<BesideWork>();
    const auto decoding = std::make_shared<Decoding>();
    const bool done = RunBesideEvents(work, [path, work, decoding] {
        decoding->Result = DecodePictureFile(path, decoding->Error, DecodeOptions{0, &work->Cancel, &work->Progress});
    }, true);
    if (!done) {
        error = "Opening was cancelled.";
        return std::nullopt;
    }
    error = std::move(decoding->Error);
    return std::move(decoding->Result);
}

bool QtShell::LoadPictureGrid(const std::string& path, PixelGrid& grid, std::string& error)
{
    return DecodeGridBesideEvents(path, grid, error, [](const std::string& file, PixelGrid& result, std::string& why,
                                                        const DecodeOptions& options) {
        return DecodePictureGrid(file, result, why, options);
    });
}

bool QtShell::LoadRecoveryGrid(const std::string& path, PixelGrid& grid, std::string& error)
{
    return DecodeGridBesideEvents(path, grid, error, [](const std::string& file, PixelGrid& result, std::string& why,
                                                        DecodeOptions options) {
        options.KeepAlpha = true;
        switch (ReadGridFile(file, result, 255, options, why)) {
        case GridFileRead::Done: return true;
        case GridFileRead::NotThisKind: why = "it is not a picture this program wrote."; return false;
        case GridFileRead::Failed: return false;
        }
        return false;
    });
}

bool QtShell::DecodeGridBesideEvents(const std::string& path, PixelGrid& grid, std::string& error, GridDecoder decode)
{
    struct Decoding {
        PixelGrid Result;
        bool Read = false;
        std::string Error;
    };
    const auto work = std::make_shared<BesideWork>();
    const auto decoding = std::make_shared<Decoding>();
    // A picture whose document the memory cannot hold is refused before it is decoded.
    DecodeOptions options{0, &work->Cancel, &work->Progress};
    options.MemoryAvailable = AvailableMemory(Window.State);
    const bool done = RunBesideEvents(work, [path, work, decoding, options, hook = DecodeHook, decode = std::move(decode)] {
        if (hook) hook();
        decoding->Read = decode(path, decoding->Result, decoding->Error, options);
    }, true);
    if (!done) {
        error = "Opening was cancelled.";
        return false;
    }
    error = std::move(decoding->Error);
    if (decoding->Read) grid = std::move(decoding->Result);
    return decoding->Read;
}

std::optional<Picture> QtShell::LoadSmallPicture(const std::string& path, int32_t maxSide, std::string& error)
{
    // Small by promise: decoded in place, as nothing waits long for it.
    return DecodePictureFile(path, error, DecodeOptions{maxSide});
}

bool QtShell::SavePicture(const PixelGrid& grid, const std::string& path, std::string& error)
{
    return SavePhotograph(grid, path, {}, {}, error);
}

PhotoInformation QtShell::LoadPhotoInformation(const std::string& path) { return ReadPhotoInformationFile(path); }

bool QtShell::SavePhotograph(const PixelGrid& grid, const std::string& path, const PhotoInformation& information,
                             const PhotoKeeping& keeping, std::string& error)
{
    // Encoding a large picture takes a while: the window keeps painting meanwhile, and the
    // grid cannot change, as commands wait. A write is never left half done, so it is waited for.
    const auto work = std::make_shared<BesideWork>();
    bool written = false;
    std::string reason;
    EncodeOptions options{JpegQuality, &work->Progress};
    options.Photo = &information;
    options.Keeping = keeping;
    RunBesideEvents(work, [&] { written = EncodePictureFile(grid, path, reason, options); }, false);
    error = std::move(reason);
    return written;
}

void QtShell::ConvertColours(PixelGrid& grid, const std::vector<uint8_t>& from, const std::vector<uint8_t>& to)
{
    const auto conversion = from.empty() ? ProfileConversion::FromSrgb(to) : ProfileConversion::Make(from, to);
    if (conversion) conversion->Apply(reinterpret_cast<uint32_t*>(grid.Data()), grid.Size());
}
