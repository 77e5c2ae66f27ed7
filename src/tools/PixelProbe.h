#pragma once
#include "state/AppState.h"

#include <string>

// The status bar's readings: the zoom, the picture's size, and the pixel under the pointer
// in the coordinates filters use (cx from the left, cy from the bottom) with its colour.
struct PixelProbe {
    bool Inside = false;  // the pointer is over a pixel of the picture
    int32_t Cx = 0;
    int32_t Cy = 0;
    ColorQuad Color;
};

// The pixel drawn under canvas point (sx, sy).
PixelProbe ProbeCanvasPoint(const AppState& state, int32_t sx, int32_t sy);

std::string ZoomText(float zoom);                // "100%", "25%", "0.1%"
std::string PictureSizeText(const AppState& state);  // "800 × 600"; empty without a picture
std::string PositionText(const PixelProbe& probe);   // "cx 12, cy 34"; empty outside
std::string ColorText(const PixelProbe& probe);      // "A 255  R 12  G 34  B 56"; empty outside
