#pragma once
#include "app/AppState.h"

// Select > Load Selection Mask from file: asks for a picture and makes its red channel the
// weights, stretched to the picture, with the progress strip and its Cancel button.
void LoadSelectionMaskCommand(AppState& state);

// The same with a given file, as if it had been chosen in the dialog.
void LoadSelectionMaskFile(AppState& state, const std::string& path);
