/*
 * Places the picture on the canvas and maps between canvas and picture positions. The screen edges
 * come from canvas size, Zoom and ViewOffset, and the tools' rounded mapping and the drawn-pixel
 * rule both build on those edges. DrawImageView passes the grid to PresentOver when that hook is
 * set, so a tool can choose what is shown. DrawGrid then gives the Ui the overlay, the outlines
 * and the placement before the frame itself.
 */
#include "state/View.h"

#include "document/Rounding.h"
#include "state/Shell.h"

#include <algorithm>

namespace {

void DrawGrid(AppState& state, const PixelGrid& grid)
{
    if (!state.ImageLoaded || grid.Empty()) return;
    // While pixels float, the veil of where they were would mislead: their outline shows.
    const bool overlay = state.SelectionPartial && !state.Floating &&
                         state.DisplayPixels.Contains(state.ImageWidth, state.ImageHeight);
    // The overlay is passed only when DisplayPixels reaches the index pair ImageWidth,
    // ImageHeight; otherwise nullptr clears it.
    state.Ui->SetFrameOverlay(overlay ? &state.DisplayPixels : nullptr);
    state.Ui->SetSelectionOutline(state.SelectionOutline, state.DragOutline);
    // Width and height come from the header at this zoom; only the position is replaced by the
    // view's edges.
    FramePlacement where = ScaledPlacement(state.ImageHeader, state.Zoom);
    where.Left = ImageScreenLeft(state);
    where.Top = ImageScreenTop(state);
    state.Ui->PresentFrame(grid, state.ImageHeader, where);
}

}  // namespace

// Centres ImageWidth x Zoom on the canvas, then shifts by the offset in picture pixels: canvas
// 800, ImageWidth 400, zoom 2 and offset 10 give (800 - 800) / 2 - 20 = -20.
int32_t ImageScreenLeft(const AppState& state)
{
    const double canvasWidth = state.Ui->CanvasSize().x;
    return RoundToInt((canvasWidth - static_cast<double>(state.ImageWidth) * state.Zoom) / 2 -
                      static_cast<double>(state.ViewOffset.x) * state.Zoom);
}

int32_t ImageScreenTop(const AppState& state)
{
    const double canvasHeight = state.Ui->CanvasSize().y;
    return RoundToInt((canvasHeight - static_cast<double>(state.ImageHeight) * state.Zoom) / 2 -
                      static_cast<double>(state.ViewOffset.y) * state.Zoom);
}

// Rounds to the nearest pixel rather than flooring as the drawing does: at zoom 2 with the left
// edge at 0, canvas x 6 gives 3.
int32_t CanvasToImageX(const AppState& state, int32_t sx)
{
    return RoundToInt((static_cast<double>(sx) - ImageScreenLeft(state)) / state.Zoom);
}

// Rows count from the bottom, so the drawn top edge maps to ImageHeight: with top 0, zoom 2 and
// ImageHeight 99, sy 0 gives 99 and sy 198 gives 0.
int32_t CanvasToImageY(const AppState& state, int32_t sy)
{
    return RoundToInt(state.ImageHeight - (static_cast<double>(sy) - ImageScreenTop(state)) / state.Zoom);
}

FramePlacement ScaledPlacement(const BitmapHeader& header, double scale)
{
    return FramePlacement{0, 0, RoundToInt(header.biWidth * scale), RoundToInt(header.biHeight * scale)};
}

int32_t DrawnPixelIndex(int64_t offset, int32_t count, int32_t drawn)
{
    if (count <= 0 || drawn <= 0) return 0;
    // This is (offset + 0.5) x count / drawn in whole numbers, floored by the division. Count 100
    // over drawn 50 picks 1, 3, ..., 99. Count 10 over drawn 30 picks 0 for offsets 0 to 2 and 1
    // from offset 3. The 64-bit product cannot overflow.
    const int64_t index = (2 * offset + 1) * count / (2 * int64_t{drawn});
    return static_cast<int32_t>(std::clamp<int64_t>(index, 0, count - 1));
}

DrawnPixels PixelsOnCanvas(const AppState& state)
{
    DrawnPixels drawn;
    if (!state.ImageLoaded || state.ImagePixels.Empty() || !state.Ui) return drawn;
    const BitmapHeader& header = state.ImageHeader;
    const FramePlacement where = ScaledPlacement(header, state.Zoom);
    if (header.biWidth <= 0 || header.biHeight <= 0 || where.Width <= 0 || where.Height <= 0) return drawn;
    const IntPoint canvas = state.Ui->CanvasSize();
    const int64_t left = ImageScreenLeft(state), top = ImageScreenTop(state);
    for (int64_t cx = std::max<int64_t>(0, left); cx < std::min<int64_t>(canvas.x, left + where.Width); ++cx) {
        const int32_t x = DrawnPixelIndex(cx - left, header.biWidth, where.Width);
        // The index never falls as cx grows, so skipping a repeat of the last entry lists each
        // column once.
        if (drawn.Columns.empty() || drawn.Columns.back() != x) drawn.Columns.push_back(x);
    }
    for (int64_t cy = std::max<int64_t>(0, top); cy < std::min<int64_t>(canvas.y, top + where.Height); ++cy) {
        // Canvas rows run downwards while grid rows count from the bottom, so the flipped indexes
        // come out descending until the reverse below.
        const int32_t y = header.biHeight - 1 - DrawnPixelIndex(cy - top, header.biHeight, where.Height);
        if (drawn.Rows.empty() || drawn.Rows.back() != y) drawn.Rows.push_back(y);
    }
    std::reverse(drawn.Rows.begin(), drawn.Rows.end());
    // When either axis shows nothing, both lists are dropped.
    if (drawn.Columns.empty() || drawn.Rows.empty()) return {};
    return drawn;
}

void ClearCanvas(AppState& state) { state.Ui->ClearCanvas(); }

void DrawImageView(AppState& state)
{
    const auto draw = [&](const PixelGrid& shown) { DrawGrid(state, shown); };
    if (state.PresentOver)
        state.PresentOver(state, draw);
    else
        draw(state.ImagePixels);
}

// The selection is shown over the picture with every tool, so the two views are one.
void DrawSelectionView(AppState& state) { DrawImageView(state); }

void Redraw(AppState& state)
{
    ClearCanvas(state);
    DrawImageView(state);
}
