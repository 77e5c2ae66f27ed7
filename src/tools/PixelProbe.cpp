/*
 * Works out the status bar's readings: it maps a canvas point to the picture pixel under it and
 * formats the zoom, the picture's size, the position and the colour as text, each empty where it
 * has nothing to show.
 */
#include "tools/PixelProbe.h"

#include "document/Rounding.h"
#include "state/ViewControl.h"

#include <cstdio>

PixelProbe ProbeCanvasPoint(const AppState& state, int32_t sx, int32_t sy)
{
    PixelProbe probe;
    // With no picture, or pixels that do not cover it, the probe stays outside.
    if (!state.ImageLoaded || !state.ImagePixels.Contains(state.ImageWidth, state.ImageHeight)) return probe;
    probe.Cx = PixelColumnAt(state, sx);
    probe.Cy = PixelRowAt(state, sy);
    // The column and row may fall outside the picture; ImageWidth and ImageHeight are the last
    // valid ones.
    probe.Inside = probe.Cx >= 0 && probe.Cx <= state.ImageWidth && probe.Cy >= 0 && probe.Cy <= state.ImageHeight;
    if (probe.Inside) probe.Color = state.ImagePixels(probe.Cx, probe.Cy);
    return probe;
}

std::string ZoomText(float zoom)
{
    const double percent = static_cast<double>(zoom) * 100;
    char text[32];
    // Whole per cents from 10 % up; below that one decimal, so that the smallest zooms differ.
    if (percent >= 10)
        std::snprintf(text, sizeof text, "%d%%", RoundToInt(percent));
    else
        std::snprintf(text, sizeof text, "%.1f%%", Nearest(percent * 10) / 10);
    return text;
}

std::string PictureSizeText(const AppState& state)
{
    if (!state.ImageLoaded) return {};
    // One is added because the stored values are the last indices; the sum is done in 64 bits.
    return std::to_string(int64_t{state.ImageWidth} + 1) + " \u00d7 " + std::to_string(int64_t{state.ImageHeight} + 1);
}

std::string PositionText(const PixelProbe& probe)
{
    if (!probe.Inside) return {};
    return "cx " + std::to_string(probe.Cx) + ", cy " + std::to_string(probe.Cy);
}

std::string ColorText(const PixelProbe& probe)
{
    if (!probe.Inside) return {};
    const ColorQuad c = probe.Color;
    return "A " + std::to_string(c.Alpha) + "  R " + std::to_string(c.Red) + "  G " + std::to_string(c.Green) +
           "  B " + std::to_string(c.Blue);
}
