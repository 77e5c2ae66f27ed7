/*
 * Unpacks a 0x00BBGGRR colour into a quad, each channel the low byte of a shift.
 */
#include "document/ColorQuad.h"

ColorQuad ColorToQuad(int32_t color)
{
    const auto bits = static_cast<uint32_t>(color);
    return ColorQuad{static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
                     static_cast<uint8_t>(bits), OpenedAlpha};
}
