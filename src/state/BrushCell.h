#pragma once
#include <array>

// One cell of a brush shape: colour factors and the grey level that says how much of the
// old colour a stamp keeps (0 paints fully, 1 leaves the pixel alone).
struct BrushCell {
    float Blue = 0;
    float Green = 0;
    float Red = 0;
    float Intensity = 0;
};

inline constexpr int BrushSide = 64;
inline constexpr int BrushSlots = 16;

// Cells of one brush, indexed [x - 1][y - 1] with x from the left and y from the top.
using BrushShape = std::array<std::array<BrushCell, BrushSide>, BrushSide>;
