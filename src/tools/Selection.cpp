/*
 * Keeps the selection mask, a weight per picture pixel with 1 meaning fully selected, and its
 * view, where the picture's red is shown scaled by the weight. It allocates and fills the mask,
 * stamps a square of weights under the mouse, changes every weight at once, and rebuilds the view
 * from the mask and the picture.
 */
#include "tools/Selection.h"

#include "app/Rounding.h"
#include "app/View.h"

#include <algorithm>

namespace {

// True when the mask and the views cover the whole picture, as they do for a document.
bool HasSelection(const AppState& state)
{
    return state.ImageLoaded && state.SelectionMask.Contains(state.ImageWidth, state.ImageHeight) &&
           state.SelectionMask.Contains(0, 0);
}

template <typename Change>
void ChangeEveryWeight(AppState& state, Change change)
{
    if (!HasSelection(state)) return;
    for (int32_t y = 0; y <= state.ImageHeight; ++y) {
        float* weights = &state.SelectionMask(0, y);
        for (int32_t x = 0; x <= state.ImageWidth; ++x) weights[x] = change(weights[x]);
    }
}

}  // namespace

void AllocateSelection(AppState& state, int32_t columns, int32_t rows)
{
    WeightGrid& mask = state.SelectionMask;
    // The mask is allocated again only when its bounds differ or it is empty; if allocation fails
    // the mask is left unfilled.
    if (mask.LowX != 0 || mask.HighX != columns || mask.LowY != 0 || mask.HighY != rows || mask.Empty()) {
        if (!mask.Allocate(0, columns, 0, rows)) return;
    }
    mask.Fill(1.0f);
}

void MarkStamp(AppState& state, bool clears)
{
    if (!HasSelection(state)) return;
    // The size is clamped first.
    const int32_t s = std::clamp(state.StampSize, MinimumStampSize, MaximumStampSize);
    const int32_t c = CanvasToImageX(state, state.MousePos.x);
    const int32_t g = CanvasToImageY(state, state.MousePos.y);
    const double half = s / 2.0 * s;
    const float weight = clears ? 0.0f : 1.0f;
    // Columns run from c + 1 - half to c + s x s - half; for example, s 2 gives half 2 and columns
    // c - 1 to c + 2. Those outside the picture are skipped.
    for (int32_t i = 1; i <= s * s; ++i) {
        const int32_t h = RoundToInt(static_cast<double>(c) + i - half);
        if (h < 0 || h > state.ImageWidth) continue;
        for (int32_t j = 1; j <= s * s; ++j) {
            const int32_t l = RoundToInt(static_cast<double>(g) + j - half);
            if (l < 0 || l > state.ImageHeight) continue;
            // Clearing sets the weight to 0; otherwise it is set to 1.
            state.SelectionMask(h, l) = weight;
        }
    }
    BuildSelectionView(state);
}

void BuildSelectionView(AppState& state)
{
    if (!HasSelection(state) || !state.ImagePixels.Contains(state.ImageWidth, state.ImageHeight) ||
        !state.DisplayPixels.Contains(state.ImageWidth, state.ImageHeight))
        return;
    for (int32_t y = 0; y <= state.ImageHeight; ++y) {
        const float* weights = &state.SelectionMask(0, y);
        const ColorQuad* image = &state.ImagePixels(0, y);
        ColorQuad* view = &state.DisplayPixels(0, y);
        for (int32_t x = 0; x <= state.ImageWidth; ++x) {
            const float w = weights[x];
            // Alpha is left as it was: the view is never saved and alpha is never shown.
            view[x].Blue = 0;
            view[x].Green = 0;
            // Blue and green are zeroed, so the view shows only red, scaled by the weight; for
            // example, red 200 with weight 0.5 shows 100.
            view[x].Red = w > 0 ? RoundToByte(image[x].Red * w) : 0;
        }
    }
}

void SelectAll(AppState& state)
{
    ChangeEveryWeight(state, [](float) { return 1.0f; });
}

void InvertSelection(AppState& state)
{
    // For example, a weight of 0.3 becomes 0.7; a fully selected pixel becomes unselected.
    ChangeEveryWeight(state, [](float w) { return 1.0f - w; });
}
