/*
 * Sets the titled caption and asks the save question: an untitled or saved document goes on at
 * once, Yes goes on only when Save writes it, No goes on, any other answer stops.
 */
#include "app/PictureFiles.h"

#include "app/Shell.h"

void NewPicture(AppState&, int32_t, int32_t) {}
void UpdateCaption(AppState& state) { state.Ui->SetCaption("Pictavo - " + state.ImageTitle); }
void OpenCommand(AppState&) {}
void OpenPictureFile(AppState&, const std::string&, const std::string&) {}
bool SaveCommand(AppState&) { return false; }
bool SaveAsCommand(AppState&) { return false; }

bool AskToSaveChanges(AppState& state)
{
    if (state.ImageTitle.empty() || state.ImageSaved) return true;
    switch (state.Ui->ShowMessage("Do You Wish to Save your Changes?", "Save?", MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes: return SaveCommand(state);
    case MessageAnswer::No: return true;
    default: return false;
    }
}
