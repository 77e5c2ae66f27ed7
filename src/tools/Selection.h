#pragma once
#include "app/AppState.h"

inline constexpr int32_t MinimumStampSize = 1;
inline constexpr int32_t MaximumStampSize = 16;

// Allocates SelectionMask (0..columns, 0..rows) with every weight 1; the document's
// grids are normally allocated together by ReplaceDocumentGrids, which this refills.
void AllocateSelection(AppState& state, int32_t columns, int32_t rows);

// Sets the weights of the StampSize² square around MousePos to 0 (clears) or 1, then
// recomputes the selection view.
void MarkStamp(AppState& state, bool clears);

// DisplayPixels: the picture's red channel scaled by the weights, in red on black.
void BuildSelectionView(AppState& state);

// Select All and Select Inverse over the picture's own pixels.
void SelectAll(AppState& state);
void InvertSelection(AppState& state);
