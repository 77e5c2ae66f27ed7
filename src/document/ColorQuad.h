#pragma once
#include <cstdint>

// Byte order of a 32-bit bottom-up bitmap pixel; on little-endian machines one quad is
// exactly one QImage::Format_RGB32 word, so a grid can be shown without conversion.
struct ColorQuad {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
    uint8_t Alpha = 0;

    friend bool operator==(const ColorQuad&, const ColorQuad&) = default;
};
static_assert(sizeof(ColorQuad) == 4);

struct IntPoint {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

// A point in picture pixels that may lie between pixels: the view's offset, so that a zoom
// about the pointer can keep the very pixel under it.
struct ViewPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

// The alpha every pixel read from a picture file gets.
inline constexpr uint8_t OpenedAlpha = 125;

// A 0x00BBGGRR colour as a picture's point reader gives it, with OpenedAlpha; -1 (outside)
// becomes white.
ColorQuad ColorToQuad(int32_t color);

inline constexpr ColorQuad TransparentWhite{255, 255, 255, 0};
