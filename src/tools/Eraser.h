#pragma once
#include "state/AppState.h"

inline constexpr int32_t MinimumEraserSize = 1;
inline constexpr int32_t MaximumEraserSize = 6;

// Wipes the square of 16 x EraserSize pixels around MousePos back to blank (white, alpha 0),
// weighted by the selection: a pixel of weight w becomes the grey 255 w.
void EraseStamp(AppState& state);
// The same around picture pixel (c, g).
void EraseStampAt(AppState& state, int32_t c, int32_t g);
// The side of the erased square: 16 x EraserSize.
int32_t EraserSideOf(const AppState& state);
