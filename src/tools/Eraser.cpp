/*
 * Erases a square of 16 times the clamped EraserSize picture pixels around a picture point,
 * setting each pixel inside the selection to a grey of its selection weight at alpha 0.
 */
#include "tools/Eraser.h"

#include "document/Rounding.h"
#include "state/View.h"

#include <algorithm>

int32_t EraserSideOf(const AppState& state)
{
    return 16 * std::clamp(state.EraserSize, MinimumEraserSize, MaximumEraserSize);
}

void EraseStamp(AppState& state)
{
    EraseStampAt(state, CanvasToImageX(state, state.MousePos.x), CanvasToImageY(state, state.MousePos.y));
}

void EraseStampAt(AppState& state, int32_t c, int32_t g)
{
    if (!state.ImageLoaded || state.ImagePixels.Empty() || state.SelectionMask.Empty()) return;
    const int32_t e = std::clamp(state.EraserSize, MinimumEraserSize, MaximumEraserSize);
    // The square, cut to the picture; 64-bit so that a far-off mouse cannot overflow.
    const int64_t left = std::max<int64_t>(int64_t{c} + 1 - 8 * e, 0);
    const int64_t right = std::min<int64_t>(int64_t{c} + 8 * e, state.ImageWidth);
    const int64_t bottom = std::max<int64_t>(int64_t{g} + 1 - 8 * e, 0);
    const int64_t top = std::min<int64_t>(int64_t{g} + 8 * e, state.ImageHeight);
    for (int64_t h = left; h <= right; ++h) {
        for (int64_t l = bottom; l <= top; ++l) {
            const float w = state.SelectionMask(static_cast<int32_t>(h), static_cast<int32_t>(l));
            // Unselected pixels keep their colour; a NaN weight also fails this test and is
            // skipped.
            if (!(w > 0)) continue;
            const uint8_t grey = RoundToByte(255.0f * w);
            state.ImagePixels(static_cast<int32_t>(h), static_cast<int32_t>(l)) = ColorQuad{grey, grey, grey, 0};
        }
    }
}
