#include "tools/FloodFill.h"

#include "document/Rounding.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

int ColorDistance(ColorQuad a, ColorQuad b)
{
    return std::max({std::abs(a.Red - b.Red), std::abs(a.Green - b.Green), std::abs(a.Blue - b.Blue)});
}

int ToleranceLimit(int32_t percent) { return RoundToInt(std::clamp(percent, 0, 100) * 255.0 / 100.0); }

CoverageMask MatchingPixels(const PixelGrid& pixels, IntPoint seed, int32_t tolerancePercent, FillReach reach)
{
    CoverageMask mask;
    if (!pixels.Contains(seed.x, seed.y)) return mask;
    mask.Reset(PixelRect{pixels.LowX, pixels.LowY, pixels.HighX, pixels.HighY});
    const ColorQuad target = pixels(seed.x, seed.y);
    const int limit = ToleranceLimit(tolerancePercent);
    const auto matches = [&](int32_t x, int32_t y) { return ColorDistance(pixels(x, y), target) <= limit; };

    if (reach == FillReach::WholePicture) {
        for (int32_t y = pixels.LowY; y <= pixels.HighY; ++y)
            for (int32_t x = pixels.LowX; x <= pixels.HighX; ++x)
                if (matches(x, y)) mask.Cover[mask.Index(x, y)] = 255;
        return mask;
    }

    const int64_t columns = mask.Area.Columns();
    const auto open = [&](int32_t x, int32_t y) {
        return mask.Cover[static_cast<size_t>((int64_t{y} - pixels.LowY) * columns + (x - pixels.LowX))] == 0 &&
               matches(x, y);
    };
    std::vector<IntPoint> pending{seed};
    while (!pending.empty()) {
        const IntPoint at = pending.back();
        pending.pop_back();
        if (!open(at.x, at.y)) continue;
        // The whole matching run of this row through the point, then one seed for every
        // run of open pixels beside it in the rows above and below.
        int32_t left = at.x, right = at.x;
        while (left > pixels.LowX && open(left - 1, at.y)) --left;
        while (right < pixels.HighX && open(right + 1, at.y)) ++right;
        std::fill_n(&mask.Cover[mask.Index(left, at.y)], right - left + 1, uint8_t{255});
        for (const int32_t y : {at.y - 1, at.y + 1}) {
            if (y < pixels.LowY || y > pixels.HighY) continue;
            bool inRun = false;
            for (int32_t x = left; x <= right; ++x) {
                const bool here = open(x, y);
                if (here && !inRun) pending.push_back(IntPoint{x, y});
                inRun = here;
            }
        }
    }
    return mask;
}
