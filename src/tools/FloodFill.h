#pragma once
#include "document/PixelGrid.h"
#include "tools/CoverageMask.h"

// Which pixels count as "the same colour" as a clicked one: the paint bucket's area, and
// the magic wand's. Colours differ by the largest difference of their red, green and blue;
// alpha is not compared (it is invisible and varies from pixel to pixel).

int ColorDistance(ColorQuad a, ColorQuad b);
// The largest distance a tolerance of 0..100 % lets match: 0 only the very colour, 100 any.
int ToleranceLimit(int32_t percent);

enum class FillReach { Contiguous, WholePicture };

// Covered (255) where a pixel matches the colour at seed within the tolerance: only those
// reached from seed through matching pixels above, below, left or right (Contiguous), or
// every matching pixel. The mask spans the picture; it is empty when seed lies outside.
// The contiguous search runs a scanline fill with a stack of its own, never recursion.
CoverageMask MatchingPixels(const PixelGrid& pixels, IntPoint seed, int32_t tolerancePercent, FillReach reach);
