#include "tools/MagicWand.h"

#include "document/Rounding.h"

#include <algorithm>
#include <vector>

int32_t ToleranceLevel(int32_t percent) { return RoundToInt(std::clamp(percent, 0, 100) * 255.0 / 100.0); }

ShapeWeights WandWeights(const PixelGrid& image, const PixelRect& picture, int32_t x, int32_t y,
                         int32_t tolerancePercent, bool contiguous)
{
    ShapeWeights shape;
    if (picture.Empty() || x < picture.Left || x > picture.Right || y < picture.Bottom || y > picture.Top ||
        !image.Contains(picture.Left, picture.Bottom) || !image.Contains(picture.Right, picture.Top))
        return shape;
    shape.Area = picture;
    shape.Weights.assign(static_cast<size_t>(picture.Count()), 0.0f);
    const ColorQuad seed = image(x, y);
    const int32_t level = ToleranceLevel(tolerancePercent);
    const auto matches = [&](int32_t px, int32_t py) { return ColoursMatch(image(px, py), seed, level); };
    if (!contiguous) {
        for (int32_t row = picture.Bottom; row <= picture.Top; ++row) {
            const ColorQuad* pixels = &image(picture.Left, row);
            float* weights = &shape.At(picture.Left, row);
            for (int64_t i = 0; i < picture.Columns(); ++i) weights[i] = ColoursMatch(pixels[i], seed, level) ? 1.0f : 0.0f;
        }
        return shape;
    }
    // Scanline fill: each seed grows into its whole matching span, and each run of matching,
    // unfilled pixels above and below that span gets one seed of its own.
    struct Seed {
        int32_t X, Y;
    };
    std::vector<Seed> seeds{{x, y}};
    while (!seeds.empty()) {
        const Seed s = seeds.back();
        seeds.pop_back();
        if (shape.At(s.X, s.Y) != 0.0f || !matches(s.X, s.Y)) continue;
        int32_t left = s.X, right = s.X;
        while (left > picture.Left && shape.At(left - 1, s.Y) == 0.0f && matches(left - 1, s.Y)) --left;
        while (right < picture.Right && shape.At(right + 1, s.Y) == 0.0f && matches(right + 1, s.Y)) ++right;
        std::fill(&shape.At(left, s.Y), &shape.At(right, s.Y) + 1, 1.0f);
        for (const int32_t row : {s.Y - 1, s.Y + 1}) {
            if (row < picture.Bottom || row > picture.Top) continue;
            bool inRun = false;
            for (int32_t px = left; px <= right; ++px) {
                const bool open = shape.At(px, row) == 0.0f && matches(px, row);
                if (open && !inRun) seeds.push_back({px, row});
                inRun = open;
            }
        }
    }
    return shape;
}
