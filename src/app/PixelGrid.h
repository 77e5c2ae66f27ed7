#pragma once
#include "app/ColorQuad.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// A 2-D array with inclusive bounds given per grid, stored as one block, x fastest.
// Row LowY is the bottom row: the block is a bottom-up bitmap.
template <typename Cell>
class Grid {
public:
    // Pictures beyond this many cells are refused rather than risking 32-bit overflow
    // in the bitmap description and exhausting memory.
    static constexpr int64_t MaxCells = int64_t{1} << 28;

    // Allocates zero-filled storage; on failure the grid is left exactly as it was.
    bool Allocate(int32_t lowX, int32_t highX, int32_t lowY, int32_t highY)
    {
        if (highX < lowX || highY < lowY) return false;
        const int64_t columns = int64_t{highX} - lowX + 1;
        const int64_t rows = int64_t{highY} - lowY + 1;
        if (columns * rows > MaxCells) return false;
        std::vector<Cell> fresh;
        try {
            fresh.assign(static_cast<size_t>(columns * rows), Cell{});
        } catch (const std::bad_alloc&) {
            return false;
        }
        Cells.swap(fresh);
        LowX = lowX; HighX = highX; LowY = lowY; HighY = highY;
        Columns = static_cast<int32_t>(columns);
        Rows = static_cast<int32_t>(rows);
        return true;
    }

    void Release() { *this = Grid{}; }
    bool Empty() const { return Cells.empty(); }
    bool Contains(int32_t x, int32_t y) const
    {
        return !Cells.empty() && x >= LowX && x <= HighX && y >= LowY && y <= HighY;
    }

    Cell& operator()(int32_t x, int32_t y) { return Cells[Index(x, y)]; }
    const Cell& operator()(int32_t x, int32_t y) const { return Cells[Index(x, y)]; }

    // Storage starting at cell (LowX, LowY): what a drawing call is handed.
    Cell* Data() { return Cells.data(); }
    const Cell* Data() const { return Cells.data(); }
    size_t Size() const { return Cells.size(); }
    void Fill(const Cell& value) { std::fill(Cells.begin(), Cells.end(), value); }

    int32_t LowX = 0, HighX = -1, LowY = 0, HighY = -1;
    int32_t Columns = 0, Rows = 0;

private:
    size_t Index(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(int64_t{y - LowY} * Columns + (x - LowX));
    }
    std::vector<Cell> Cells;
};

using PixelGrid = Grid<ColorQuad>;
using WeightGrid = Grid<float>;
