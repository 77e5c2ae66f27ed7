#pragma once
#include "state/AppState.h"
#include "state/Caption.h"
#include "state/Shell.h"

#include <string>

// File > New..., Open, Save and Save As, and the save question.

// The filter the core asks the file dialogs for; the windows offer these two entries first
// and add the other formats their picture readers know.
inline constexpr const char* PictureFileFilter = "Bitmap Files *.bmp |*.bmp|JPEG Images *.jpg |*.jpg";

// Starts a new document of largest indexes width, height (the title is set before), with
// no unsaved changes.
// False, with a message and the old document kept, when there is no memory for it.
bool NewPicture(AppState& state, int32_t width, int32_t height);

// The New Image dialog's Create: sets the title and caption, then NewPicture. When the
// picture cannot be made, the title and caption are put back.
bool CreateTitledPicture(AppState& state, const std::string& title, int32_t width, int32_t height);

// File > Open: the save question, then a file from the dialog, then OpenPictureFile.
void OpenCommand(AppState& state);

// Reads a picture file into a new document, as if it had been chosen in the Open dialog.
// A file that cannot be read, or a picture too large for memory, is reported and leaves
// the document, its title and the caption as they were; then it returns false. So does
// Cancel on the progress strip while the pixels are read, without a message.
bool OpenPictureFile(AppState& state, const std::string& path, const std::string& title);

// A recovery copy made the document: its pixels exactly as given (alpha included), titled
// as the picture it was taken of, unsaved; Save writes savePath (RecoveredSavePath) only when
// it writes that type, and otherwise asks for a name.
// The information the copy kept beside it goes with the picture, and Save writes it.
bool OpenRecoveredPicture(AppState& state, PixelGrid&& image, const std::string& title, const std::string& savePath,
                          PhotoInformation information = {});

// File > Save and Save As; true when the document was written. A cancelled dialog writes
// nothing and leaves ImageSaved; a failed write is reported and leaves ImageSaved false.
// Save of a document with a file and no changes writes nothing and is true; otherwise Save
// of a picture whose name is not of a written type (a GIF ...) is Save As. Save As
// writes only names of a written type: the window's dialog adds the chosen type's
// extension; a name that still has none gets a bitmap's.
bool SaveCommand(AppState& state);
bool SaveAsCommand(AppState& state);

// The save question alone ("Do You Wish to Save your Changes?", Yes, No, Cancel).
MessageAnswer ShowSaveQuestion(AppState& state);

// The save question for a titled document with unsaved changes: Yes saves, No goes on,
// Cancel stops. True when the caller may go on (replace the document or quit).
bool AskToSaveChanges(AppState& state);
