#pragma once
#include "document/PixelGrid.h"
#include "document/SelectionShapes.h"

#include <cstdint>

// The pixels whose colour matches pixel (x, y)'s within tolerancePercent, found as the fill
// tool finds its area (MatchingPixels): those joined to it through matching pixels side by
// side (contiguous) or every one in the picture. Weights are 1 or 0. Picture is the
// image's own extent.
ShapeRows WandRows(const PixelGrid& image, const PixelRect& picture, int32_t x, int32_t y, int32_t tolerancePercent,
                   bool contiguous);
ShapeWeights WandWeights(const PixelGrid& image, const PixelRect& picture, int32_t x, int32_t y,
                         int32_t tolerancePercent, bool contiguous);
