#pragma once
#include <cstdint>

// A rectangle of picture pixels, bounds included, y counted from the bottom row as in every
// grid; Right < Left or Top < Bottom means none.
struct PixelRect {
    int32_t Left = 0, Bottom = 0, Right = -1, Top = -1;
    bool Empty() const { return Right < Left || Top < Bottom; }
    int64_t Columns() const { return Right < Left ? 0 : int64_t{Right} - Left + 1; }
    int64_t Rows() const { return Top < Bottom ? 0 : int64_t{Top} - Bottom + 1; }
    int64_t Count() const { return Columns() * Rows(); }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
