#pragma once
#include "document/ColorQuad.h"
#include "document/PixelGrid.h"
#include "document/SelectionShapes.h"

#include <cstdint>
#include <cstdlib>

// A tolerance in percent as the largest difference of a channel that still matches.
int32_t ToleranceLevel(int32_t percent);

// Two colours match when the largest of their red, green and blue differences is within
// the level; alpha plays no part.
inline bool ColoursMatch(ColorQuad a, ColorQuad b, int32_t level)
{
    const int32_t red = std::abs(int32_t{a.Red} - b.Red), green = std::abs(int32_t{a.Green} - b.Green),
                  blue = std::abs(int32_t{a.Blue} - b.Blue);
    return std::max(red, std::max(green, blue)) <= level;
}

// The pixels whose colour matches pixel (x, y)'s within tolerancePercent: those joined to it
// through matching pixels side by side (contiguous) or every one in the picture. Weights
// are 1 or 0. The fill goes row span by row span, with no recursion.
ShapeWeights WandWeights(const PixelGrid& image, const PixelRect& picture, int32_t x, int32_t y,
                         int32_t tolerancePercent, bool contiguous);
