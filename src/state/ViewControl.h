#pragma once
#include "state/AppState.h"

#include <cstdint>

// The view's zoom and pan: about the pointer, by the wheel, by dragging, Fit in Window and
// Actual Pixels. Every change keeps part of the picture on the canvas.

// The zoom tools and the wheel stop here, so every canvas position stays within 32-bit integers.
inline constexpr float MinimumZoom = 1.0f / 1024;
inline constexpr float MaximumZoom = 256;

// Canvas pixels of the picture that always stay on the canvas (all of it when smaller).
inline constexpr double PictureKeptInSight = 48;

// Wheel turn of one notch (eighths of a degree), and the canvas pixels one notch scrolls.
inline constexpr int32_t WheelNotch = 120;
inline constexpr double WheelScrollPixels = 48;

// The picture pixel drawn under a canvas pixel (not the tools' rounded mapping): the
// column from the left and the row counted from the bottom, possibly outside the picture.
int32_t PixelColumnAt(const AppState& state, int32_t sx);
int32_t PixelRowAt(const AppState& state, int32_t sy);

// Multiplies the zoom by factor and keeps the picture pixel under canvas point (sx, sy)
// under it; a zoom beyond MinimumZoom..MaximumZoom does nothing. False when nothing changed.
bool ZoomAbout(AppState& state, float factor, int32_t sx, int32_t sy);
// Moves the picture by (dx, dy) canvas pixels, as far as it stays in sight.
void PanByCanvasPixels(AppState& state, double dx, double dy);
// Pulls the picture back so that at least PictureKeptInSight canvas pixels of it (or all of
// it, when smaller) stay on the canvas in each direction.
void KeepPictureInSight(AppState& state);

// The largest zoom at which the whole picture fits the canvas.
float FitZoom(const AppState& state);
// View > Fit in Window and View > Actual Pixels: the picture centred at FitZoom or at 1.
void FitInWindow(AppState& state);
void ActualPixels(AppState& state);
// A new or opened picture: centred, at zoom 1, or fitted when it is larger than the canvas.
void ShowWholePicture(AppState& state);

// A wheel event over canvas point (x, y), angles in eighths of a degree: with Ctrl it zooms
// about the point by 2 per notch, with Shift it scrolls sideways, otherwise up and down.
// Redraws when the view changed.
void CanvasWheel(AppState& state, int32_t angleX, int32_t angleY, bool ctrl, bool shift, float x, float y);
