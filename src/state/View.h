#pragma once
#include "state/AppState.h"
#include "state/Shell.h"

#include <vector>

// Placement of the picture on the canvas and the mapping the tools use.
int32_t ImageScreenLeft(const AppState& state);
int32_t ImageScreenTop(const AppState& state);
int32_t CanvasToImageX(const AppState& state, int32_t sx);
int32_t CanvasToImageY(const AppState& state, int32_t sy);

void ClearCanvas(AppState& state);
void DrawImageView(AppState& state);
// The picture with the selection overlay over it (both draw the same).
void DrawSelectionView(AppState& state);
// Clears the canvas and shows the picture with the selection overlay.
void Redraw(AppState& state);

// Size a grid of largest indexes w, h is drawn at, for a scale (as the previews use it).
FramePlacement ScaledPlacement(const BitmapHeader& header, double scale);

// The one rule by which the canvas picks the pixels it draws, used by the frame and by
// every preview laid over it: of count pixels drawn over drawn canvas pixels, the canvas
// pixel offset from the start shows the one under its centre.
int32_t DrawnPixelIndex(int64_t offset, int32_t count, int32_t drawn);

// The picture's columns and rows the canvas draws, each once, in ascending order (rows
// counted from the bottom as in the grids); empty when no part of the picture shows.
struct DrawnPixels {
    std::vector<int32_t> Columns;
    std::vector<int32_t> Rows;
};
DrawnPixels PixelsOnCanvas(const AppState& state);
