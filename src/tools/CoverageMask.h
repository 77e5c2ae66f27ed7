#pragma once
#include "document/HistoryShadow.h"
#include "document/PixelRect.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// How much of each pixel of an area a drawing covers, 0 (none) to 255 (whole); rows from
// the bottom as in the picture's grids, x fastest. Shapes, strokes, fills and text all
// hand the painting rule one of these.
// The cells need not be cleared first where every one is written next (a large area's
// clearing costs as much as its filling).
struct CoverageMask {
    PixelRect Area;
    TileCells<uint8_t> Cover;

    void Reset(const PixelRect& area)
    {
        Area = area;
        Cover.assign(static_cast<size_t>(area.Count()), 0);
    }
    bool Contains(int32_t x, int32_t y) const
    {
        return x >= Area.Left && x <= Area.Right && y >= Area.Bottom && y <= Area.Top;
    }
    size_t Index(int32_t x, int32_t y) const
    {
        return static_cast<size_t>((int64_t{y} - Area.Bottom) * Area.Columns() + (int64_t{x} - Area.Left));
    }
    uint8_t At(int32_t x, int32_t y) const { return Contains(x, y) ? Cover[Index(x, y)] : 0; }
    // Overlapping parts of one drawing cover a pixel once, as much as the most of them.
    void Raise(int32_t x, int32_t y, uint8_t cover)
    {
        if (!Contains(x, y)) return;
        uint8_t& cell = Cover[Index(x, y)];
        cell = std::max(cell, cover);
    }
};

// The part of a that lies in b.
inline PixelRect Intersection(const PixelRect& a, const PixelRect& b)
{
    return PixelRect{std::max(a.Left, b.Left), std::max(a.Bottom, b.Bottom), std::min(a.Right, b.Right),
                     std::min(a.Top, b.Top)};
}
