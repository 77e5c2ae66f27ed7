#include "state/ViewControl.h"

#include "document/Rounding.h"
#include "state/Shell.h"
#include "state/View.h"

#include <algorithm>
#include <cmath>

namespace {

// The offset that draws the picture's left (or top) edge at canvas position edge.
double OffsetForEdge(double canvas, int32_t largest, float zoom, double edge)
{
    return ((canvas - static_cast<double>(largest) * zoom) / 2 - edge) / zoom;
}

// Limits one axis of the offset: the picture spans (largest + 1) x zoom canvas pixels.
double KeptOffset(double offset, double canvas, int32_t largest, float zoom)
{
    const double drawn = (static_cast<double>(largest) + 1) * zoom;
    const double kept = std::min({PictureKeptInSight, drawn, canvas});
    // The edge may lie from kept - drawn (only kept pixels left on the canvas) to canvas - kept.
    const double lowest = OffsetForEdge(canvas, largest, zoom, canvas - kept);
    const double highest = OffsetForEdge(canvas, largest, zoom, kept - drawn);
    if (!(lowest <= highest)) return offset;
    return std::clamp(offset, lowest, highest);
}

int32_t FloorToInt(double v) { return RoundToInt(std::floor(v)); }

}  // namespace

int32_t PixelColumnAt(const AppState& state, int32_t sx)
{
    return FloorToInt((static_cast<double>(sx) + 0.5 - ImageScreenLeft(state)) / state.Zoom);
}

int32_t PixelRowAt(const AppState& state, int32_t sy)
{
    return state.ImageHeight - FloorToInt((static_cast<double>(sy) + 0.5 - ImageScreenTop(state)) / state.Zoom);
}

bool ZoomAbout(AppState& state, float factor, int32_t sx, int32_t sy)
{
    const float zoom = state.Zoom * factor;
    if (!(zoom >= MinimumZoom && zoom <= MaximumZoom)) return false;
    const IntPoint canvas = state.Ui->CanvasSize();
    // The picture point under the pointer's pixel centre, counted from the top-left corner.
    double u = (static_cast<double>(sx) + 0.5 - ImageScreenLeft(state)) / state.Zoom;
    double v = (static_cast<double>(sy) + 0.5 - ImageScreenTop(state)) / state.Zoom;
    // From 1 up, a canvas pixel shows one picture pixel: aim at that pixel's centre, so that
    // the rounding of the drawn edge can never tip the pointer onto a neighbour.
    if (zoom >= 1) {
        u = std::floor(u) + 0.5;
        v = std::floor(v) + 0.5;
    }
    state.Zoom = zoom;
    state.ZoomAnchor = IntPoint{sx, sy};
    state.ViewOffset.x = OffsetForEdge(canvas.x, state.ImageWidth, zoom, sx + 0.5 - u * zoom);
    state.ViewOffset.y = OffsetForEdge(canvas.y, state.ImageHeight, zoom, sy + 0.5 - v * zoom);
    KeepPictureInSight(state);
    return true;
}

void PanByCanvasPixels(AppState& state, double dx, double dy)
{
    state.ViewOffset.x -= dx / state.Zoom;
    state.ViewOffset.y -= dy / state.Zoom;
    KeepPictureInSight(state);
}

void KeepPictureInSight(AppState& state)
{
    if (!state.ImageLoaded) return;
    const IntPoint canvas = state.Ui->CanvasSize();
    if (canvas.x <= 0 || canvas.y <= 0) return;
    state.ViewOffset.x = KeptOffset(state.ViewOffset.x, canvas.x, state.ImageWidth, state.Zoom);
    state.ViewOffset.y = KeptOffset(state.ViewOffset.y, canvas.y, state.ImageHeight, state.Zoom);
}

float FitZoom(const AppState& state)
{
    const IntPoint canvas = state.Ui->CanvasSize();
    if (canvas.x <= 0 || canvas.y <= 0) return 1;
    const double fit = std::min(static_cast<double>(canvas.x) / (static_cast<double>(state.ImageWidth) + 1),
                                static_cast<double>(canvas.y) / (static_cast<double>(state.ImageHeight) + 1));
    float zoom = std::clamp(static_cast<float>(fit), MinimumZoom, MaximumZoom);
    // Single precision may round up past the fit; step down until the drawn size fits.
    while (zoom > MinimumZoom && (RoundToInt((state.ImageWidth + 1.0) * zoom) > canvas.x ||
                                  RoundToInt((state.ImageHeight + 1.0) * zoom) > canvas.y))
        zoom = std::nextafter(zoom, 0.0f);
    return zoom;
}

namespace {

// Centres the picture at a zoom: its middle on the canvas's middle.
void CentreAt(AppState& state, float zoom)
{
    state.Zoom = zoom;
    // Offset 0 centres the largest index; half a pixel more centres the drawn pixels.
    state.ViewOffset = ViewPoint{0.5, 0.5};
    KeepPictureInSight(state);
}

}  // namespace

void FitInWindow(AppState& state)
{
    CentreAt(state, FitZoom(state));
    Redraw(state);
}

void ActualPixels(AppState& state)
{
    CentreAt(state, 1);
    Redraw(state);
}

void ShowWholePicture(AppState& state) { CentreAt(state, std::min(1.0f, FitZoom(state))); }

void CanvasWheel(AppState& state, int32_t angleX, int32_t angleY, bool ctrl, bool shift, float x, float y)
{
    if (ctrl) {
        state.WheelZoomRest += angleY;
        bool changed = false;
        while (state.WheelZoomRest >= WheelNotch) {
            state.WheelZoomRest -= WheelNotch;
            changed |= ZoomAbout(state, 2.0f, RoundToInt(x), RoundToInt(y));
        }
        while (state.WheelZoomRest <= -WheelNotch) {
            state.WheelZoomRest += WheelNotch;
            changed |= ZoomAbout(state, 0.5f, RoundToInt(x), RoundToInt(y));
        }
        if (changed) Redraw(state);
        return;
    }
    // Some systems turn a Shift+wheel into a sideways turn themselves.
    double sideways = angleX, upwards = angleY;
    if (shift && sideways == 0) std::swap(sideways, upwards);
    if (sideways == 0 && upwards == 0) return;
    const ViewPoint before = state.ViewOffset;
    PanByCanvasPixels(state, sideways / WheelNotch * WheelScrollPixels, upwards / WheelNotch * WheelScrollPixels);
    if (!(state.ViewOffset == before)) Redraw(state);
}
