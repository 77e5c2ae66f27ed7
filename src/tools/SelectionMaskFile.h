#pragma once
#include "state/AppState.h"
#include "document/Picture.h"

#include <functional>

// Select > Load Selection Mask from file: asks for a picture and makes its red channel the
// weights, stretched to the picture, with the progress strip and its Cancel button.
void LoadSelectionMaskCommand(AppState& state);

// The same with a given file, as if it had been chosen in the dialog.
void LoadSelectionMaskFile(AppState& state, const std::string& path);

// The mask picture's red channel as the weights (the selection grid already made): stretched
// to the picture by nearest lookup, upright. keepGoing, when given, is asked every hundred
// pixels with the column reached; false stops there.
void LayMaskWeights(AppState& state, const Picture& mask, const std::function<bool(int32_t column)>& keepGoing = {});
