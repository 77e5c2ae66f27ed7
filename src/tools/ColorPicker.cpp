/*
 * Copies the red, green and blue of the picture pixel under a rounded canvas point into the
 * primary or secondary colour, keeping its alpha.
 */
#include "tools/ColorPicker.h"

#include "document/Rounding.h"
#include "tools/PixelProbe.h"

bool PickColorAt(AppState& state, float x, float y, bool secondary)
{
    const PixelProbe probe = ProbeCanvasPoint(state, RoundToInt(x), RoundToInt(y));
    if (!probe.Inside) return false;
    ColorQuad& color = secondary ? state.SecondaryColor : state.PrimaryColor;
    color.Red = probe.Color.Red;
    color.Green = probe.Color.Green;
    color.Blue = probe.Color.Blue;
    return true;
}
