#include "tools/Gradient.h"

#include "document/Rounding.h"
#include "tools/PaintCoverage.h"

#include <array>
#include <cmath>

namespace {

// The colours along the gradient at fine steps: the pixels look them up rather than mixing
// each one, and both ends stay exact.
constexpr int Steps = 4096;

std::array<ColorQuad, Steps + 1> ColourRamp(ColorQuad first, ColorQuad last)
{
    std::array<ColorQuad, Steps + 1> ramp{};
    for (int i = 0; i <= Steps; ++i) ramp[i] = MixToward(first, last, static_cast<float>(i) / Steps);
    return ramp;
}

}  // namespace

bool PaintGradient(PixelGrid& pixels, const WeightGrid& selection, IntPoint from, IntPoint to, ColorQuad first,
                   ColorQuad last, GradientShape shape)
{
    const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0 || pixels.Empty()) return false;
    const auto ramp = ColourRamp(first, last);
    const double length = std::sqrt(length2);
    for (int32_t y = pixels.LowY; y <= pixels.HighY; ++y) {
        const double ry = static_cast<double>(y) - from.y;
        // Linear: the share along the drag grows by a fixed step from one pixel to the next.
        double along = ((static_cast<double>(pixels.LowX) - from.x) * dx + ry * dy) / length2;
        const double step = dx / length2;
        // The selection has a column more than the picture: its row covers the picture's.
        if (!selection.Contains(pixels.LowX, y) || !selection.Contains(pixels.HighX, y)) continue;
        const float* weight = &selection(pixels.LowX, y);
        ColorQuad* row = &pixels(pixels.LowX, y);
        for (int32_t x = pixels.LowX; x <= pixels.HighX; ++x, along += step, ++row, ++weight) {
            if (!(*weight > 0)) continue;
            const double dx = static_cast<double>(x) - from.x;
            const double t = shape == GradientShape::Linear ? along : std::sqrt(dx * dx + ry * ry) / length;
            const ColorQuad colour = ramp[static_cast<size_t>(std::clamp(t, 0.0, 1.0) * Steps + 0.5)];
            *row = MixToward(*row, colour, *weight);
        }
    }
    return true;
}
