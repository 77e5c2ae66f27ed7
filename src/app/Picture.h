#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A decoded picture file as the core reads it: one 0x00BBGGRR colour per pixel,
// rows from the top, the way a picture box's point reader returns them.
struct Picture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Colors;  // Width * Height, row 0 is the top row

    // A decoded picture whose colours do not cover its size cannot be read safely.
    bool IsWhole() const
    {
        return Width > 0 && Height > 0 && Colors.size() == static_cast<size_t>(int64_t{Width} * Height);
    }

    // The point reader: -1 for any position outside the picture.
    int32_t PixelAt(int64_t x, int64_t y) const
    {
        if (x < 0 || y < 0 || x >= Width || y >= Height) return -1;
        return static_cast<int32_t>(Colors[static_cast<size_t>(y * Width + x)]);
    }
};
