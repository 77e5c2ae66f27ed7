#pragma once
#include "app/AppState.h"

#include <string>

// File > New..., Open, Save and Save As, and the save question.

// Starts a new document of largest indexes width, height (the title is set before).
void NewPicture(AppState& state, int32_t width, int32_t height);
void UpdateCaption(AppState& state);

// File > Open: asks for a file and reads it. OpenPictureFile reads a given file, as if it
// had been chosen in the dialog.
void OpenCommand(AppState& state);
void OpenPictureFile(AppState& state, const std::string& path, const std::string& title);

// File > Save and Save As; true when the document was written.
bool SaveCommand(AppState& state);
bool SaveAsCommand(AppState& state);

// The save question for a titled document with unsaved changes: Yes saves, No goes on,
// Cancel stops. True when the caller may go on (replace the document or quit).
bool AskToSaveChanges(AppState& state);
