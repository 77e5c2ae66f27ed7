#pragma once
#include "app/AppState.h"
#include "app/Shell.h"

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
