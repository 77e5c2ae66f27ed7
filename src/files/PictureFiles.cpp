#include "files/PictureFiles.h"

#include "state/Caption.h"

#include "state/Operation.h"
#include "state/DocumentCommands.h"
#include "files/PictureFormats.h"
#include "document/PictureLimit.h"
#include "document/Rounding.h"
#include "state/Shell.h"
#include "state/History.h"
#include "state/MemoryNeed.h"
#include "state/View.h"
#include "state/ViewControl.h"
#include "state/Selection.h"

#include <filesystem>

namespace {

std::string SizeText(int64_t columns, int64_t rows)
{
    return std::to_string(columns) + " x " + std::to_string(rows) + " pixels";
}

void ReportOpenFailure(AppState& state, const std::string& path, const std::string& reason)
{
    state.Ui->ShowMessage("The picture could not be opened:\n" + path + "\n\n" + reason, "Open",
                          MessageButtons::Ok, MessageIcon::Error);
}

// Writes the document to path in the format its extension names. On failure the file
// on disk is left as it was and the user is told which one could not be written.
bool WriteDocument(AppState& state, const std::string& path)
{
    // A format that cannot hold the picture's size is said before anything is encoded.
    if (const std::string refusal = FormatSizeRefusal(path, state.ImagePixels.Columns, state.ImagePixels.Rows);
        !refusal.empty()) {
        state.ImageSaved = false;
        state.Ui->ShowMessage("The picture could not be saved to:\n" + path + "\n\n" + refusal +
                                  " Save As can write it in another format, such as PNG.",
                              "Save", MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    // Lets the window repaint where the file dialog was; nothing may change the document
    // meanwhile.
    Operation writing(state, "Save", OperationStep::None, OperationYields::Yes);
    if (!writing.Started()) return false;
    state.Ui->DoEvents();
    std::string error;
    const bool written = state.Ui->SavePhotograph(state.ImagePixels, path, state.Photo, state.PhotoSaving, error);
    writing.End();
    if (!written) {
        state.ImageSaved = false;
        state.Ui->ShowMessage("The picture could not be saved to:\n" + path + "\n\n" + error, "Save",
                              MessageButtons::Ok, MessageIcon::Error);
    }
    return written;
}

bool MakeNewPicture(AppState& state, int32_t width, int32_t height)
{
    if (const std::string refusal = MemoryRefusal(state, int64_t{width} + 1, int64_t{height} + 1); !refusal.empty()) {
        state.Ui->ShowMessage("The picture could not be created.\n\n" + refusal, "New", MessageButtons::Ok,
                              MessageIcon::Error);
        return false;
    }
    const ViewPoint oldOffset = state.ViewOffset;
    const float oldZoom = state.Zoom;
    const std::string oldPath = state.ImagePath;
    const bool oldLoaded = state.ImageLoaded;
    state.ImagePath.clear();
    state.ImageLoaded = true;
    PhotoInformation oldPhoto = std::move(state.Photo);
    state.Photo = {};
    if (!CreateDocument(state, width, height)) {
        state.Photo = std::move(oldPhoto);
        state.ViewOffset = oldOffset;
        state.Zoom = oldZoom;
        state.ImagePath = oldPath;
        state.ImageLoaded = oldLoaded;
        state.Ui->ShowMessage("The picture could not be created.\n\nThere is not enough memory for " +
                                  SizeText(int64_t{width} + 1, int64_t{height} + 1) + ".",
                              "New", MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    ShowWholePicture(state);
    DrawImageView(state);
    // Nothing has been done to a new picture yet: closing it loses no work.
    StartHistory(state, "New Image");
    EnableDocumentCommands(state);
    return true;
}

}  // namespace

bool NewPicture(AppState& state, int32_t width, int32_t height)
{
    const Operation change(state, "New", OperationStep::None);
    return change.Started() && MakeNewPicture(state, width, height);
}

bool CreateTitledPicture(AppState& state, const std::string& title, int32_t width, int32_t height)
{
    const Operation change(state, "New", OperationStep::None);
    if (!change.Started()) return false;
    const std::string oldTitle = state.ImageTitle;
    state.ImageTitle = title;
    UpdateCaption(state);
    if (MakeNewPicture(state, width, height)) return true;
    state.ImageTitle = oldTitle;
    ShowCaption(state);
    return false;
}

void OpenCommand(AppState& state)
{
    if (OperationRunning(state) || !AskToSaveChanges(state)) return;
    const FileChoice choice = state.Ui->AskOpenFile(PictureFileFilter);
    if (choice.Path.empty()) return;
    OpenPictureFile(state, choice.Path, choice.Title);
}

bool OpenPictureFile(AppState& state, const std::string& path, const std::string& title)
{
    // Its change is the document replaced: the old one and its history stay until the new
    // picture is whole.
    const Operation change(state, "Open", OperationStep::None, OperationYields::Yes);
    if (!change.Started()) return false;

    // Everything that can fail happens before the document is touched: the pixels go into
    // grids of their own, and the document is replaced only once the whole picture is in,
    // so a cancelled Open leaves the previous one (or none) as it was.
    std::string error;
    // The caption names the file being read; the document keeps its own title until then.
    state.Ui->SetCaption("Pictavo - " + title);
    PixelGrid image;
    if (!state.Ui->LoadPictureGrid(path, image, error)) {
        ShowCaption(state);
        // Cancel pressed while the file decoded: nothing changed, and the user knows why.
        if (!state.CancelRequested) ReportOpenFailure(state, path, error);
        return false;
    }
    const int32_t columns = image.Columns, rows = image.Rows;
    if (!PictureFitsDocument(columns, rows)) {
        ShowCaption(state);
        ReportOpenFailure(state, path, PictureTooLargeText(columns, rows));
        return false;
    }
    if (const std::string refusal = MemoryRefusal(state, columns, rows); !refusal.empty()) {
        ShowCaption(state);
        ReportOpenFailure(state, path, refusal);
        return false;
    }
    DocumentGrids grids;
    if (!AllocateDocumentGridsAround(grids, std::move(image))) {
        ShowCaption(state);
        ReportOpenFailure(state, path, "There is not enough memory to open it (" + SizeText(columns, rows) + ").");
        return false;
    }
    InstallDocumentGrids(state, std::move(grids));
    state.Photo = state.Ui->LoadPhotoInformation(path);
    state.ImageLoaded = true;
    ShowWholePicture(state);
    state.ImageTitle = title;
    state.ImagePath = path;
    UpdateCaption(state);
    AllocateSelection(state, state.ImageWidth + 1, state.ImageHeight + 1);
    PrepareImageHeader(state);
    EnableDocumentCommands(state);
    DrawImageView(state);
    // The file holds exactly this picture until something changes it.
    StartHistory(state, "Open: " + title);
    state.Ui->PictureFileUsed(path);
    return true;
}

bool OpenRecoveredPicture(AppState& state, PixelGrid&& image, const std::string& title, const std::string& savePath,
                          PhotoInformation information)
{
    const Operation change(state, "Recover", OperationStep::None);
    if (!change.Started() || image.Empty() || !PictureFitsDocument(image.Columns, image.Rows)) return false;
    DocumentGrids grids;
    if (!AllocateDocumentGridsAround(grids, std::move(image))) return false;
    InstallDocumentGrids(state, std::move(grids));
    state.Photo = std::move(information);
    state.ImageLoaded = true;
    ShowWholePicture(state);
    state.ImageTitle = title;
    // Save writes the original file only where it writes that type; else it asks for a name.
    state.ImagePath = !savePath.empty() && WritableFormatFor(savePath) ? savePath : std::string();
    AllocateSelection(state, state.ImageWidth + 1, state.ImageHeight + 1);
    PrepareImageHeader(state);
    EnableDocumentCommands(state);
    DrawImageView(state);
    StartHistory(state, "Recovered: " + title);
    MarkHistoryUnsaved(state);
    UpdateCaption(state);
    return true;
}

bool SaveCommand(AppState& state)
{
    if (!state.ImageLoaded || OperationRunning(state)) return false;
    // A picture opened from a type the program does not write (GIF ...) is never written
    // under its old name: it is saved as a type that is written, under a name chosen.
    if (state.ImagePath.empty()) return SaveAsCommand(state);
    // The file already holds the picture: writing it again would only cost a JPEG quality.
    if (state.ImageSaved) {
        state.Ui->ShowStatus("Nothing to save: the file already holds this picture");
        return true;
    }
    if (!WritableFormatFor(state.ImagePath)) return SaveAsCommand(state);
    if (!WriteDocument(state, state.ImagePath)) return false;
    MarkHistorySaved(state);
    return true;
}

bool SaveAsCommand(AppState& state)
{
    if (!state.ImageLoaded || OperationRunning(state)) return false;
    const FileChoice choice = state.Ui->AskSaveFile(PictureFileFilter);
    if (choice.Path.empty()) return false;
    // The dialog gives a name of a written type; one that is not (a shell without types,
    // a GIF's name typed again) gets a bitmap's extension, and an existing file of that
    // name, which nobody was asked about, is asked about here.
    const std::string path = WithWritableExtension(choice.Path, "");
    const std::string title = choice.Title + path.substr(choice.Path.size());
    std::error_code ec;
    if (path != choice.Path && std::filesystem::exists(path, ec) &&
        state.Ui->ShowMessage(title + " already exists.\nDo you want to replace it?", "Save As",
                              MessageButtons::YesNoCancel) != MessageAnswer::Yes)
        return false;
    // The title and path follow the file only once it has really been written.
    if (!WriteDocument(state, path)) return false;
    state.ImageTitle = title;
    state.ImagePath = path;
    UpdateCaption(state);
    MarkHistorySaved(state);
    state.Ui->PictureFileUsed(choice.Path);
    return true;
}

MessageAnswer ShowSaveQuestion(AppState& state)
{
    return state.Ui->ShowMessage("Do You Wish to Save your Changes?", "Save?", MessageButtons::YesNoCancel);
}

bool AskToSaveChanges(AppState& state)
{
    if (state.ImageTitle.empty() || state.ImageSaved) return true;
    switch (ShowSaveQuestion(state)) {
    case MessageAnswer::Yes: return SaveCommand(state);
    case MessageAnswer::No: return true;
    default: return false;
    }
}
