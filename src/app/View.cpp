/*
 * Places the picture on the canvas and maps between canvas and picture coordinates. The picture is
 * centred at the zoom and shifted by ViewOffset, measured in picture pixels. The CanvasToImage
 * functions invert that placement and flip Y, because grid rows count up from the bottom. Every
 * draw goes through DrawGrid, which sets or clears the selection overlay before presenting the
 * frame.
 */
#include "app/View.h"

#include "app/Rounding.h"
#include "app/Shell.h"

namespace {

void DrawGrid(AppState& state, const PixelGrid& grid)
{
    if (!state.ImageLoaded || grid.Empty()) return;
    // The overlay is passed only when part of the picture is selected and DisplayPixels covers the
    // picture. Otherwise null is passed so an earlier overlay is not shown.
    const bool overlay = state.SelectionPartial && state.DisplayPixels.Contains(state.ImageWidth, state.ImageHeight);
    state.Ui->SetFrameOverlay(overlay ? &state.DisplayPixels : nullptr);
    FramePlacement where = ScaledPlacement(state.ImageHeader, state.Zoom);
    where.Left = ImageScreenLeft(state);
    where.Top = ImageScreenTop(state);
    state.Ui->PresentFrame(grid, state.ImageHeader, where);
}

}  // namespace

int32_t ImageScreenLeft(const AppState& state)
{
    const double canvasWidth = state.Ui->CanvasSize().x;
    // For example, a canvas 800 wide, a picture 200 wide, zoom 2 and offset x 10 give (800 - 400)
    // / 2 - 20 = 180.
    return RoundToInt((canvasWidth - static_cast<double>(state.ImageWidth) * state.Zoom) / 2 -
                      static_cast<double>(state.ViewOffset.x) * state.Zoom);
}

int32_t ImageScreenTop(const AppState& state)
{
    const double canvasHeight = state.Ui->CanvasSize().y;
    return RoundToInt((canvasHeight - static_cast<double>(state.ImageHeight) * state.Zoom) / 2 -
                      static_cast<double>(state.ViewOffset.y) * state.Zoom);
}

int32_t CanvasToImageX(const AppState& state, int32_t sx)
{
    // With that left edge of 180 at zoom 2, canvas x 380 maps to (380 - 180) / 2 = 100.
    return RoundToInt((static_cast<double>(sx) - ImageScreenLeft(state)) / state.Zoom);
}

int32_t CanvasToImageY(const AppState& state, int32_t sy)
{
    // With height 100, top 50 and zoom 2, canvas y 50 maps to 100 and canvas y 250 maps to 0.
    return RoundToInt(state.ImageHeight - (static_cast<double>(sy) - ImageScreenTop(state)) / state.Zoom);
}

FramePlacement ScaledPlacement(const BitmapHeader& header, double scale)
{
    // Only the size is scaled and rounded; the origin stays 0,0 for the caller to fill in.
    return FramePlacement{0, 0, RoundToInt(header.biWidth * scale), RoundToInt(header.biHeight * scale)};
}

void ClearCanvas(AppState& state) { state.Ui->ClearCanvas(); }

void DrawImageView(AppState& state) { DrawGrid(state, state.ImagePixels); }

// The selection is shown over the picture with every tool, so the two views are one.
void DrawSelectionView(AppState& state) { DrawImageView(state); }

void Redraw(AppState& state)
{
    ClearCanvas(state);
    DrawImageView(state);
}
