#pragma once
#include "state/AppState.h"
#include "document/PixelRect.h"

#include <algorithm>
#include <cstdint>

inline constexpr int32_t MinimumStampSize = 1;
inline constexpr int32_t MaximumStampSize = 16;

// True when the weights cover the whole picture, as they do for a document.
bool HasSelection(const AppState& state);

// Allocates SelectionMask (0..columns, 0..rows) with every weight 1; the document's
// grids are normally allocated together by ReplaceDocumentGrids, which this refills.
void AllocateSelection(AppState& state, int32_t columns, int32_t rows);

// The side of the marking square: StampSize².
int32_t MarkingSideOf(const AppState& state);

// Sets the weights of the StampSize² square around MousePos to 0 (clears) or 1, then
// brings the selection view up to date there.
void MarkStamp(AppState& state, bool clears);
// The same around picture pixel (c, g), without the view; the area it changed.
PixelRect MarkStampAt(AppState& state, int32_t c, int32_t g, bool clears);

// DisplayPixels: the selection overlay, drawn over the picture whatever the tool. Each
// pixel is a premultiplied white whose opacity is the share left out (255 x (1 - w)), so
// it depends on the weights alone, never on the picture's colours. SelectionPartial says
// whether any pixel is left out at all.
void BuildSelectionView(AppState& state);
// The view's opacity for a weight: 255 x (1 - w) to the nearest (half to even), none from 1
// up. The rounding is float arithmetic's own, so a row of these runs several at once.
inline uint8_t LeftOutShare(float weight)
{
    if (!(weight < 1.0f)) return 0;
    // Within 0..255, adding 1.5 x 2^23 leaves a float with no fraction, rounded half to even.
    constexpr float Rounder = 12582912.0f;
    const float out = 255.0f * (1.0f - std::max(weight, 0.0f));
    return static_cast<uint8_t>((out + Rounder) - Rounder);
}
// The view of row y's weights from column from to column to, as BuildSelectionView makes
// it; runs of different pixels may be viewed at once on several threads.
void ViewWeights(AppState& state, int32_t y, int32_t from, int32_t to);
// After a change whose pixels were viewed as they changed, with least the least weight of
// the whole picture: SelectionPartial and the outline.
void FinishSelectionView(AppState& state, float least);
// With the whole picture's view, the outline where the weights cross 0.5 is built again.
// The same for one area only (after a marking stamp), without the outline.
void BuildSelectionView(AppState& state, const PixelRect& area);

// The weights crossing 0.5 as SelectionOutline: none while the selection is whole.
void BuildSelectionOutline(AppState& state);

// Select All and Select Inverse over the picture's own pixels.
void SelectAll(AppState& state);
void InvertSelection(AppState& state);
