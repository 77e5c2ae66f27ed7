/*
 * Builds the magic wand's shape from the fill tool's mask of matching pixels, trimmed to the
 * picture, and hands it out one row at a time as weights of 1 or 0. The row function keeps the
 * mask alive through a shared pointer, so the shape can be used after this call returns.
 */
#include "tools/MagicWand.h"

#include "tools/FloodFill.h"

#include <memory>

ShapeRows WandRows(const PixelGrid& image, const PixelRect& picture, int32_t x, int32_t y, int32_t tolerancePercent,
                   bool contiguous)
{
    // Bottom is the low y and Top the high one. A point outside the picture, or a picture that
    // reaches beyond the image, gives an empty shape.
    if (picture.Empty() || x < picture.Left || x > picture.Right || y < picture.Bottom || y > picture.Top ||
        !image.Contains(picture.Left, picture.Bottom) || !image.Contains(picture.Right, picture.Top))
        return {};
    auto area = std::make_shared<const CoverageMask>(MatchingPixels(
        image, IntPoint{x, y}, tolerancePercent, contiguous ? FillReach::Contiguous : FillReach::WholePicture));
    const PixelRect rows = Intersection(picture, area->Area);
    if (rows.Empty()) return {};
    // Each call reads one row of the mask straight from its own storage, so the row must lie
    // within rows, and scratch must hold rows.Columns() floats.
    return ShapeRows{rows, [area, rows](int32_t row, float* scratch) {
        const uint8_t* cover = &area->Cover[area->Index(rows.Left, row)];
        for (int64_t i = 0; i < rows.Columns(); ++i) scratch[i] = cover[i] != 0 ? 1.0f : 0.0f;
        return static_cast<const float*>(scratch);
    }};
}

ShapeWeights WandWeights(const PixelGrid& image, const PixelRect& picture, int32_t x, int32_t y,
                         int32_t tolerancePercent, bool contiguous)
{
    return WeightsOf(WandRows(image, picture, x, y, tolerancePercent, contiguous));
}
