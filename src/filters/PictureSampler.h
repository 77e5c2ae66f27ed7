#pragma once
#include "document/ColorQuad.h"
#include "document/PixelGrid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// Reads a channel of the picture at any point, as redat(X, Y) and its kin do: whole
// coordinates read that pixel exactly, others mix the four pixels around bilinearly, a pixel
// outside the picture counts as 0, and a point that is not finite reads 0. The arithmetic is
// the interpreter's: in double precision, the result stored in single.
struct PictureSampler {
    const uint8_t* Origin = nullptr;  // byte 0 of pixel (0, 0)
    ptrdiff_t RowBytes = 0;
    int32_t Width = -1, Height = -1;  // the largest x and y that may be read

    // Over the pixels 0..width, 0..height of grid, as far as the grid holds them.
    static PictureSampler Over(const PixelGrid& grid, int32_t width, int32_t height)
    {
        PictureSampler s;
        if (grid.Empty() || grid.LowX > 0 || grid.LowY > 0 || grid.HighX < 0 || grid.HighY < 0) return s;
        s.Origin = reinterpret_cast<const uint8_t*>(&grid(0, 0));
        s.RowBytes = static_cast<ptrdiff_t>(grid.Columns) * static_cast<ptrdiff_t>(sizeof(ColorQuad));
        s.Width = std::min(width, grid.HighX);
        s.Height = std::min(height, grid.HighY);
        return s;
    }

    // channel: 1 alpha, 2 red, 3 green, 4 blue.
    float Sample(double x, double y, int32_t channel) const
    {
        if (!(std::isfinite(x) && std::isfinite(y)) || !Origin) return 0;
        const double left = std::floor(x), bottom = std::floor(y);
        if (left < -1 || bottom < -1 || left > Width || bottom > Height) return 0;
        const int32_t x0 = static_cast<int32_t>(left), y0 = static_cast<int32_t>(bottom);
        const double fx = x - left, fy = y - bottom;
        const ptrdiff_t byte = ChannelByte(channel);
        const auto at = [&](int32_t px, int32_t py) -> double {
            if (px < 0 || py < 0 || px > Width || py > Height) return 0;
            return Origin[py * RowBytes + px * static_cast<ptrdiff_t>(sizeof(ColorQuad)) + byte];
        };
        // A weight of 0 leaves out its pixel, so whole coordinates read exactly one.
        double sum = (1 - fx) * (1 - fy) * at(x0, y0);
        if (fx != 0) sum += fx * (1 - fy) * at(x0 + 1, y0);
        if (fy != 0) sum += (1 - fx) * fy * at(x0, y0 + 1);
        if (fx != 0 && fy != 0) sum += fx * fy * at(x0 + 1, y0 + 1);
        return static_cast<float>(sum);
    }

    static ptrdiff_t ChannelByte(int32_t channel)
    {
        switch (channel) {
        case 1: return offsetof(ColorQuad, Alpha);
        case 2: return offsetof(ColorQuad, Red);
        case 3: return offsetof(ColorQuad, Green);
        default: return offsetof(ColorQuad, Blue);
        }
    }
};
