#pragma once
#include "document/ColorQuad.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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
        // calloc hands out zero pages lazily: a large picture's grids cost nothing until used.
        const size_t count = static_cast<size_t>(columns * rows);
        Storage fresh(static_cast<Cell*>(std::calloc(count, sizeof(Cell))));
        if (!fresh) return false;
        AskForLargePages(fresh.get(), count * sizeof(Cell));
        Cells = std::move(fresh);
        Count = count;
        LowX = lowX; HighX = highX; LowY = lowY; HighY = highY;
        Columns = static_cast<int32_t>(columns);
        Rows = static_cast<int32_t>(rows);
        return true;
    }

    Grid() = default;
    Grid(Grid&& other) noexcept { Swap(other); }
    Grid& operator=(Grid&& other) noexcept
    {
        Grid old;
        old.Swap(*this);
        Swap(other);
        return *this;
    }
    Grid(const Grid& other) { *this = other; }
    Grid& operator=(const Grid& other)
    {
        if (this == &other) return *this;
        Grid copy;
        // A copy that silently came out empty would pass for "no picture" downstream.
        if (other.Count && !copy.Allocate(other.LowX, other.HighX, other.LowY, other.HighY)) throw std::bad_alloc();
        if (other.Count) std::memcpy(copy.Cells.get(), other.Cells.get(), other.Count * sizeof(Cell));
        return *this = std::move(copy);
    }

    void Release() { *this = Grid{}; }
    bool Empty() const { return Count == 0; }
    bool Contains(int32_t x, int32_t y) const
    {
        return Count != 0 && x >= LowX && x <= HighX && y >= LowY && y <= HighY;
    }

    Cell& operator()(int32_t x, int32_t y) { return Cells.get()[Index(x, y)]; }
    const Cell& operator()(int32_t x, int32_t y) const { return Cells.get()[Index(x, y)]; }

    // Storage starting at cell (LowX, LowY): what a drawing call is handed.
    Cell* Data() { return Cells.get(); }
    const Cell* Data() const { return Cells.get(); }
    size_t Size() const { return Count; }
    void Fill(const Cell& value) { std::fill(Cells.get(), Cells.get() + Count, value); }

    int32_t LowX = 0, HighX = -1, LowY = 0, HighY = -1;
    int32_t Columns = 0, Rows = 0;

private:
    void Swap(Grid& other) noexcept
    {
        std::swap(Cells, other.Cells);
        std::swap(Count, other.Count);
        std::swap(LowX, other.LowX);
        std::swap(HighX, other.HighX);
        std::swap(LowY, other.LowY);
        std::swap(HighY, other.HighY);
        std::swap(Columns, other.Columns);
        std::swap(Rows, other.Rows);
    }
    size_t Index(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(int64_t{y - LowY} * Columns + (x - LowX));
    }
    // A large picture is touched page by page on its first pass; in 2 MB pages instead of
    // 4 KB ones that costs hundreds of times fewer faults. Only a hint: it may be ignored.
    static void AskForLargePages([[maybe_unused]] void* start, [[maybe_unused]] size_t bytes)
    {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        constexpr uintptr_t Large = uintptr_t{1} << 21;
        if (bytes < 2 * Large) return;
        const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + Large - 1) & ~(Large - 1);
        const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(Large - 1);
        if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
    }
    static_assert(std::is_trivially_copyable_v<Cell>);
    struct FreeCells {
        void operator()(Cell* cells) const { std::free(cells); }
    };
    using Storage = std::unique_ptr<Cell, FreeCells>;
    Storage Cells;
    size_t Count = 0;
};

using PixelGrid = Grid<ColorQuad>;
using WeightGrid = Grid<float>;
