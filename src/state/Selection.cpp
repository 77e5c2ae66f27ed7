/*
 * Keeps SelectionMask's weights, one per pixel corner over 0..ImageWidth by 0..ImageHeight, and
 * the overlay in DisplayPixels in step. Stamps or whole-picture changes alter the weights; the
 * overlay is then rebuilt for an area or a range of rows. SelectionPartial records whether any
 * pixel is left out. The outline is rebuilt from the weights only while that flag is set.
 */
#include "state/Selection.h"

#include "document/Rounding.h"
#include "state/View.h"
#include "state/StampGeometry.h"

#include <algorithm>

bool HasSelection(const AppState& state)
{
    // Both corners must be inside, so the mask spans 0..ImageWidth and 0..ImageHeight.
    return state.ImageLoaded && state.SelectionMask.Contains(state.ImageWidth, state.ImageHeight) &&
           state.SelectionMask.Contains(0, 0);
}

namespace {

template <typename Change>
void ChangeEveryWeight(AppState& state, Change change)
{
    if (!HasSelection(state)) return;
    for (int32_t y = 0; y <= state.ImageHeight; ++y) {
        // A row's weights lie next to each other, so one pointer serves the whole row.
        float* weights = &state.SelectionMask(0, y);
        for (int32_t x = 0; x <= state.ImageWidth; ++x) weights[x] = change(weights[x]);
    }
}

// The view of weights[from..to]; whether any of them is left out.
bool ViewRun(const float* weights, ColorQuad* view, int32_t from, int32_t to)
{
    // The OR of every opacity is non-zero exactly when some pixel in the run is left out.
    uint8_t any = 0;
    for (int32_t x = from; x <= to; ++x) {
        // The share left out, as a premultiplied white of that opacity.
        const uint8_t out = LeftOutShare(weights[x]);
        view[x] = ColorQuad{out, out, out, out};
        any |= out;
    }
    return any != 0;
}

}  // namespace

void BuildSelectionOutline(AppState& state)
{
    state.SelectionOutline.clear();
    // Whatever the flag, the old outline is gone; none is built while every weight leaves nothing
    // out.
    if (!HasSelection(state) || !state.SelectionPartial) return;
    state.SelectionOutline = OutlineOfBlock(0, 0, state.ImageWidth + 1, state.ImageHeight + 1,
                                            [&](int32_t row) { return &state.SelectionMask(0, row); });
}

void AllocateSelection(AppState& state, int32_t columns, int32_t rows)
{
    WeightGrid& mask = state.SelectionMask;
    // The mask is reallocated only when its bounds differ or it is empty; a failed allocation
    // returns with the mask untouched and unfilled.
    if (mask.LowX != 0 || mask.HighX != columns || mask.LowY != 0 || mask.HighY != rows || mask.Empty()) {
        if (!mask.Allocate(0, columns, 0, rows)) return;
    }
    mask.Fill(1.0f);
    // With every weight 1, nothing is left out, so a partial overlay becomes transparent; a whole
    // one already is.
    if (state.SelectionPartial && state.DisplayPixels.Contains(columns - 1, rows - 1)) state.DisplayPixels.Fill(ColorQuad{});
    state.SelectionPartial = false;
}

int32_t MarkingSideOf(const AppState& state)
{
    // StampSize is clamped to 1..16, so the side lies in 1..256: a size of 4 gives 16.
    const int32_t s = std::clamp(state.StampSize, MinimumStampSize, MaximumStampSize);
    return s * s;
}

PixelRect MarkStampAt(AppState& state, int32_t c, int32_t g, bool clears)
{
    if (!HasSelection(state)) return {};
    const int32_t side = MarkingSideOf(state);
    const int32_t offset = StampOffset(side);
    // The square runs from c + 1 - offset to c + side - offset, side columns in all, clipped to
    // the picture; 64-bit sums keep an extreme c from overflowing.
    const PixelRect area{
        static_cast<int32_t>(std::max<int64_t>(int64_t{c} + 1 - offset, 0)),
        static_cast<int32_t>(std::max<int64_t>(int64_t{g} + 1 - offset, 0)),
        static_cast<int32_t>(std::min<int64_t>(int64_t{c} + side - offset, state.ImageWidth)),
        static_cast<int32_t>(std::min<int64_t>(int64_t{g} + side - offset, state.ImageHeight))};
    // When the square lies entirely outside the picture, nothing changes.
    if (area.Empty()) return {};
    const float weight = clears ? 0.0f : 1.0f;
    // Rows Bottom..Top and columns Left..Right are inclusive, hence the end pointer one past
    // Right.
    for (int32_t y = area.Bottom; y <= area.Top; ++y)
        std::fill(&state.SelectionMask(area.Left, y), &state.SelectionMask(area.Right, y) + 1, weight);
    return area;
}

void MarkStamp(AppState& state, bool clears)
{
    const PixelRect area = MarkStampAt(state, CanvasToImageX(state, state.MousePos.x),
                                       CanvasToImageY(state, state.MousePos.y), clears);
    BuildSelectionView(state, area);
}

void ViewWeights(AppState& state, int32_t y, int32_t from, int32_t to)
{
    // Nothing is drawn while the overlay does not cover the picture's grid.
    if (!state.DisplayPixels.Contains(state.ImageWidth, state.ImageHeight)) return;
    ViewRun(&state.SelectionMask(0, y), &state.DisplayPixels(0, y), from, to);
}

void FinishSelectionView(AppState& state, float least)
{
    // The share left out falls as the weight grows: the least weight tells whether any pixel is.
    state.SelectionPartial = LeftOutShare(least) != 0;
    // The outline follows the new SelectionPartial.
    BuildSelectionOutline(state);
}

void BuildSelectionView(AppState& state)
{
    // The area version only ORs into SelectionPartial, so a whole rebuild must clear it first.
    state.SelectionPartial = false;
    BuildSelectionView(state, PixelRect{0, 0, state.ImageWidth, state.ImageHeight});
    BuildSelectionOutline(state);
}

void BuildSelectionView(AppState& state, const PixelRect& area)
{
    if (area.Empty() || !HasSelection(state) || !state.DisplayPixels.Contains(state.ImageWidth, state.ImageHeight))
        return;
    // The area is clipped to the weight grid before any row is read.
    const int32_t left = std::max(area.Left, 0), right = std::min(area.Right, state.ImageWidth);
    const int32_t bottom = std::max(area.Bottom, 0), top = std::min(area.Top, state.ImageHeight);
    bool partial = false;
    for (int32_t y = bottom; y <= top; ++y) partial |= ViewRun(&state.SelectionMask(0, y), &state.DisplayPixels(0, y), left, right);
    // OR rather than assignment: a stamp that makes its area whole must not hide pixels left out
    // elsewhere.
    state.SelectionPartial |= partial;
}

void SelectAll(AppState& state)
{
    // Only the weights change here; the overlay and SelectionPartial are left as they were.
    ChangeEveryWeight(state, [](float) { return 1.0f; });
}

void InvertSelection(AppState& state)
{
    ChangeEveryWeight(state, [](float w) { return 1.0f - w; });
}
