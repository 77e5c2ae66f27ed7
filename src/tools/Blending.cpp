/*
 * Mixes the blend picture into the document, either over the whole picture or stretched into a
 * region dragged on the canvas. Both paths check CanBlend and then open a PictureMixer, whose
 * Operation records the change. When the Operation does not start, they return before any pixel is
 * written. Each pixel moves toward the blend pixel by q = selection weight x BlendFactor, and
 * pixels of weight 0 are skipped. ApplyBlend sets the strength and BlendMode: mode 1 blends at
 * once, and mode 2 leaves the work to the region drag.
 */
#include "tools/Blending.h"

#include "document/Rounding.h"
#include "state/Shell.h"
#include "state/Operation.h"
#include "state/View.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Writes mixed pixels into the picture, as one change of its own; a blend that changes
// nothing leaves no step and the document saved.
class PictureMixer {
public:
    explicit PictureMixer(AppState& state) : State(state), Change(state, "Image Blend", OperationStep::Picture) {}
    bool Started() const { return Change.Started(); }

    void Mix(int32_t x, int32_t y, const ColorQuad& src)
    {
        // At weight 0.5 and strength 0.8, q is 0.4.
        const float q = State.SelectionMask(x, y) * State.BlendFactor;
        ColorQuad& pixel = State.ImagePixels(x, y);
        pixel = MixBlendPixel(pixel, src, q);
    }

private:
    AppState& State;
    Operation Change;
};

bool CanBlend(const AppState& state)
{
    // The stored largest indexes must lie inside the grid, because the loops read BlendPixels up
    // to them.
    return state.ImageLoaded && !state.ImagePixels.Empty() && !state.BlendPixels.Empty() &&
           state.BlendPixels.Contains(state.BlendWidth, state.BlendHeight);
}

uint8_t MixChannel(uint8_t old, uint8_t src, float q)
{
    // With q 0.4, old 100 and src 200: 0.4 x 200 + 0.6 x 100 = 140.
    return RoundToByte(q * static_cast<float>(src) + (1.0f - q) * static_cast<float>(old));
}

// round(i x ratio) as a blend picture index, never past its last one.
int32_t StretchedIndex(int32_t i, float ratio, int32_t last)
{
    return std::clamp(RoundToInt(static_cast<double>(i) * ratio), 0, last);
}

}  // namespace

bool OpenImageBlender(AppState& state)
{
    if (!state.ImageLoaded) {
        state.Ui->ShowMessage("Please Load or Create a Picture first", "Load/Create Picture First");
        return false;
    }
    state.CurrentTool = -1;
    Redraw(state);
    return true;
}

bool ApplyBlend(AppState& state, bool wholePicture, bool stretch, int32_t percent)
{
    if (!state.BlendImageLoaded) {
        state.Ui->ShowMessage("Please Load a Image to Blend first", "Load Image");
        return false;
    }
    // The slider's value at this moment is the strength of this blend.
    SetBlendStrength(state, percent);
    // The region mouse handlers act only while BlendMode is 2.
    if (wholePicture) {
        state.BlendMode = 1;
        BlendWhole(state, stretch);
    } else {
        state.BlendMode = 2;
    }
    return true;
}

ColorQuad MixBlendPixel(const ColorQuad& old, const ColorQuad& src, float q)
{
    ColorQuad mixed;
    mixed.Alpha = MixChannel(old.Alpha, src.Alpha, q);
    mixed.Red = MixChannel(old.Red, src.Red, q);
    mixed.Green = MixChannel(old.Green, src.Green, q);
    mixed.Blue = MixChannel(old.Blue, src.Blue, q);
    return mixed;
}

void BlendWhole(AppState& state, bool stretch)
{
    if (!CanBlend(state)) return;
    const int32_t w = state.ImageWidth, h = state.ImageHeight;
    const int32_t bw = state.BlendWidth, bh = state.BlendHeight;
    PictureMixer mixer(state);
    if (!mixer.Started()) return;
    // The ratios map the picture's largest index onto the blend picture's. With w 99 and bw 49, x
    // 50 takes column round(24.75) = 25 and x 99 takes 49.
    if (stretch) {
        // A picture one pixel wide or high takes the blend picture's first column or row.
        const float rx = w == 0 ? 0.0f : static_cast<float>(static_cast<double>(bw) / w);
        const float ry = h == 0 ? 0.0f : static_cast<float>(static_cast<double>(bh) / h);
        for (int32_t x = 0; x <= w; ++x) {
            const int32_t bx = StretchedIndex(x, rx, bw);
            for (int32_t y = 0; y <= h; ++y)
                if (state.SelectionMask(x, y) > 0) mixer.Mix(x, y, state.BlendPixels(bx, StretchedIndex(y, ry, bh)));
        }
    } else {
        // Unstretched, only the overlap is mixed, index for index, so both pictures share column 0
        // and row 0.
        for (int32_t x = 0; x <= std::min(w, bw); ++x)
            for (int32_t y = 0; y <= std::min(h, bh); ++y)
                if (state.SelectionMask(x, y) > 0) mixer.Mix(x, y, state.BlendPixels(x, y));
    }
}

void BlendRegion(AppState& state, IntPoint from, IntPoint to)
{
    if (!CanBlend(state)) return;
    const int32_t w = state.ImageWidth, h = state.ImageHeight;
    // Both corners use the tools' rounded mapping and are pulled into the picture, so a drag that
    // leaves it is cut at its edges.
    const int32_t c = std::clamp(CanvasToImageX(state, from.x), 0, w);
    const int32_t g = std::clamp(CanvasToImageY(state, from.y), 0, h);
    const int32_t m = std::clamp(CanvasToImageX(state, to.x), 0, w);
    const int32_t v = std::clamp(CanvasToImageY(state, to.y), 0, h);
    const int32_t dx = std::abs(c - m), dy = std::abs(g - v);
    // A region of no width or height blends nothing and skips the redraw.
    if (dx == 0 || dy == 0) return;

    const int32_t bw = state.BlendWidth, bh = state.BlendHeight;
    const int32_t stepX = m > c ? 1 : -1, stepY = v > g ? 1 : -1;
    // The blend picture lies upright and unmirrored whatever the drag's direction: its
    // first column on the region's left edge, its bottom row on the region's bottom edge.
    const int32_t left = std::min(c, m), bottom = std::min(g, v);
    {
        PictureMixer mixer(state);
        if (!mixer.Started()) return;
        // Stepping from the start corner and breaking after the end index makes both ends
        // inclusive in either direction.
        for (int32_t x = c;; x += stepX) {
            // The offset is measured from left, not from the start corner: with c 20, m 10 and bw
            // 4, x 15 gives 5 / 10 x 4 = 2, just as a drag from 10 to 20 does.
            const int32_t bx = std::clamp(
                RoundToInt(static_cast<float>(x - left) / static_cast<float>(dx) * static_cast<float>(bw)), 0, bw);
            for (int32_t y = g;; y += stepY) {
                if (state.SelectionMask(x, y) > 0) {
                    // The row is computed only for pixels that will be mixed.
                    const int32_t by = std::clamp(
                        RoundToInt(static_cast<float>(y - bottom) / static_cast<float>(dy) * static_cast<float>(bh)),
                        0, bh);
                    mixer.Mix(x, y, state.BlendPixels(bx, by));
                }
                if (y == v) break;
            }
            if (x == m) break;
        }
    }
    // The block above has already destroyed the mixer, and with it its Operation, before the yield
    // and the redraw.
    state.Ui->DoEvents();
    ClearCanvas(state);
    DrawImageView(state);
}
