#include "tools/FloodFill.h"

#include "document/Rounding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

int ColorDistance(ColorQuad a, ColorQuad b)
{
    return std::max({std::abs(a.Red - b.Red), std::abs(a.Green - b.Green), std::abs(a.Blue - b.Blue)});
}

int ToleranceLimit(int32_t percent) { return RoundToInt(std::clamp(percent, 0, 100) * 255.0 / 100.0); }

namespace {

// Marks in cover every pixel that matches target (Open), row by row on every core.
constexpr uint8_t Open = 1, Filled = 255;

void MarkMatching(const PixelGrid& pixels, ColorQuad target, int limit, CoverageMask& mask)
{
    const int64_t columns = mask.Area.Columns();
#pragma omp parallel for schedule(static) if (mask.Area.Count() >= (int64_t{1} << 20))
    for (int32_t y = pixels.LowY; y <= pixels.HighY; ++y) {
        const ColorQuad* row = &pixels(pixels.LowX, y);
        uint8_t* cover = &mask.Cover[mask.Index(pixels.LowX, y)];
        for (int64_t x = 0; x < columns; ++x) cover[x] = ColorDistance(row[x], target) <= limit ? Open : 0;
    }
}

}  // namespace

CoverageMask MatchingPixels(const PixelGrid& pixels, IntPoint seed, int32_t tolerancePercent, FillReach reach)
{
    CoverageMask mask;
    if (!pixels.Contains(seed.x, seed.y)) return mask;
    mask.Area = PixelRect{pixels.LowX, pixels.LowY, pixels.HighX, pixels.HighY};
    mask.Cover.resize(static_cast<size_t>(mask.Area.Count()));
    // Every matching pixel first, a pass that runs many pixels at once; the search then
    // works on these marks alone.
    MarkMatching(pixels, pixels(seed.x, seed.y), ToleranceLimit(tolerancePercent), mask);
    if (reach == FillReach::WholePicture) {
        for (uint8_t& cover : mask.Cover) cover = cover == Open ? Filled : 0;
        return mask;
    }

    const int64_t columns = mask.Area.Columns();
    const auto row = [&](int32_t y) { return &mask.Cover[mask.Index(pixels.LowX, y)]; };
    std::vector<IntPoint> pending{seed};
    while (!pending.empty()) {
        const IntPoint at = pending.back();
        pending.pop_back();
        uint8_t* cover = row(at.y);
        const int64_t x = at.x - pixels.LowX;
        if (cover[x] != Open) continue;
        // The whole matching run of this row through the point, then one seed for every
        // run of open pixels beside it in the rows above and below.
        int64_t left = x, right = x;
        while (left > 0 && cover[left - 1] == Open) --left;
        while (right + 1 < columns && cover[right + 1] == Open) ++right;
        std::fill(cover + left, cover + right + 1, Filled);
        for (const int32_t y : {at.y - 1, at.y + 1}) {
            if (y < pixels.LowY || y > pixels.HighY) continue;
            const uint8_t* beside = row(y);
            for (int64_t from = left; from <= right;) {
                const void* open = std::memchr(beside + from, Open, static_cast<size_t>(right + 1 - from));
                if (!open) break;
                const int64_t start = static_cast<const uint8_t*>(open) - beside;
                pending.push_back(IntPoint{static_cast<int32_t>(start + pixels.LowX), y});
                from = start + 1;
                while (from <= right && beside[from] == Open) ++from;
            }
        }
    }
    // What was never reached is no part of the area.
    for (uint8_t& cover : mask.Cover) cover = cover == Filled ? Filled : 0;
    return mask;
}
