#pragma once
#include "document/PixelGrid.h"
#include "document/PixelRect.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Storage for cells that are written whole right after it is made: not cleared first. A
// large block comes from the system with its pages already in place: one call instead of a
// fault for every page when the cells are first written.
template <typename Cell>
struct UnclearedAllocator : std::allocator<Cell> {
    static constexpr size_t PopulatedFrom = size_t{256} << 10;
    Cell* allocate(size_t n)
    {
#if defined(__linux__) && defined(MAP_POPULATE)
        if (n * sizeof(Cell) >= PopulatedFrom) {
            void* block = ::mmap(nullptr, n * sizeof(Cell), PROT_READ | PROT_WRITE,
                                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            if (block == MAP_FAILED) throw std::bad_alloc();
            return static_cast<Cell*>(block);
        }
#endif
        return std::allocator<Cell>::allocate(n);
    }
    void deallocate(Cell* p, size_t n) noexcept
    {
#if defined(__linux__) && defined(MAP_POPULATE)
        if (n * sizeof(Cell) >= PopulatedFrom) {
            ::munmap(p, n * sizeof(Cell));
            return;
        }
#endif
        std::allocator<Cell>::deallocate(p, n);
    }
    template <typename U>
    struct rebind {
        using other = UnclearedAllocator<U>;
    };
    UnclearedAllocator() = default;
    template <typename U>
    UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
    // Cells that are plain bytes are left as they are, even where their type gives its
    // members starting values (a pixel's zero channels): they are written whole next.
    template <typename U>
    void construct(U* p) noexcept
    {
        if constexpr (!(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>))
            ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
template <typename Cell>
using TileCells = std::vector<Cell, UnclearedAllocator<Cell>>;
// Cells held by a step, and shared with the next step when its piece is the same piece:
// what one step leaves is what the next one started from.
template <typename Cell>
using SharedCells = std::shared_ptr<const TileCells<Cell>>;

// A piece of a grid a step changed (one tile, or a run of tiles side by side in a band), as
// it was before the step and after it, row by row from the bottom.
// A side whose rows are all alike keeps one row (OneRow).
template <typename Cell>
struct ChangedTile {
    int32_t Left = 0, Bottom = 0, Columns = 0, Rows = 0;
    SharedCells<Cell> Before, After;
    bool BeforeOneRow = false, AfterOneRow = false;

    const SharedCells<Cell>& CellsOf(bool after) const { return after ? After : Before; }
    bool OneRow(bool after) const { return after ? AfterOneRow : BeforeOneRow; }
    // Row r (from the bottom) of one side.
    const Cell* Row(bool after, int32_t r) const
    {
        return CellsOf(after)->data() + (OneRow(after) ? 0 : size_t(r) * size_t(Columns));
    }
};

// A grid as it was when the last step closed, kept to find what the next step changes. A
// tile that a step closed over, or that Undo or Redo wrote, is not copied here again: the
// step's own cells stand in for it until steps are dropped (Settle), and a next step over
// the same piece keeps them as its before-cells instead of copying them. A step keeps
// each run of changed tiles side by side in a band as one piece, so writing it back is a
// copy of whole runs of rows.
template <typename Cell>
class HistoryShadow {
public:
    static constexpr int32_t Side = 64;

    bool Take(const Grid<Cell>& grid)
    {
        StandIns.clear();
        if (grid.Empty()) {
            Copy.Release();
            return true;
        }
        if (!Fits(grid) && !Copy.Allocate(grid.LowX, grid.HighX, grid.LowY, grid.HighY)) return false;
        std::memcpy(Copy.Data(), grid.Data(), grid.Size() * sizeof(Cell));
        Across = (grid.Columns + Side - 1) / Side;
        StandIns.assign(size_t(Across) * size_t((grid.Rows + Side - 1) / Side), StandInRows{});
        return true;
    }
    void Release()
    {
        Copy.Release();
        StandIns.clear();
    }
    bool Fits(const Grid<Cell>& grid) const
    {
        return !Copy.Empty() && Copy.LowX == grid.LowX && Copy.HighX == grid.HighX && Copy.LowY == grid.LowY &&
               Copy.HighY == grid.HighY;
    }

    // The tiles of a changed piece now hold one side of it (written back by Undo or Redo).
    void StandIn(const ChangedTile<Cell>& piece, bool after)
    {
        const SharedCells<Cell>& cells = piece.CellsOf(after);
        const bool oneRow = piece.OneRow(after);
        for (int32_t left = piece.Left; left < piece.Left + piece.Columns; left += Side)
            StandIns[IndexOf(left, piece.Bottom)] = StandInRows{cells->data() + (left - piece.Left), oneRow ? 0 : piece.Columns,
                                                                cells, piece.Left, piece.Columns, oneRow};
    }

    // Copies every stand-in into place, before the steps they point into may go.
    void Settle()
    {
        for (int32_t bottom = Copy.LowY; bottom <= Copy.HighY && !Copy.Empty(); bottom += Side)
            for (int32_t left = Copy.LowX; left <= Copy.HighX; left += Side) {
                StandInRows& standIn = StandIns[IndexOf(left, bottom)];
                if (!standIn.Data) continue;
                const int32_t columns = std::min(Side, Copy.HighX - left + 1), rows = std::min(Side, Copy.HighY - bottom + 1);
                for (int32_t r = 0; r < rows; ++r)
                    std::memcpy(&Copy(left, bottom + r), standIn.Data + size_t(r) * standIn.Stride, size_t(columns) * sizeof(Cell));
                standIn = StandInRows{};
            }
    }

    // The pieces where grid differs from this shadow (runs of changed tiles in a band), as
    // they were and as they are; the shadow then holds the grid. Bytes grows by what the
    // pieces hold. With within, the grid is known to differ nowhere else: only the tiles
    // that meet it are compared.
    std::vector<ChangedTile<Cell>> TakeChanges(const Grid<Cell>& grid, size_t& bytes, const PixelRect* within = nullptr)
    {
        std::vector<ChangedTile<Cell>> pieces;
        if (!Fits(grid)) return pieces;
        PixelRect area{grid.LowX, grid.LowY, grid.HighX, grid.HighY};
        if (within) {
            area.Left = std::max(area.Left, within->Left), area.Right = std::min(area.Right, within->Right);
            area.Bottom = std::max(area.Bottom, within->Bottom), area.Top = std::min(area.Top, within->Top);
            if (area.Empty()) return pieces;
        }
        // Bands are independent (each its own tiles, rows and stand-ins): a change over the
        // whole picture is compared and copied on every core.
        const int32_t firstBand = (area.Bottom - grid.LowY) / Side, bands = (area.Top - grid.LowY) / Side + 1 - firstBand;
        const int32_t firstLeft = grid.LowX + (area.Left - grid.LowX) / Side * Side;
        std::vector<std::vector<ChangedTile<Cell>>> found(static_cast<size_t>(bands));
        bool outOfMemory = false;
#pragma omp parallel for schedule(dynamic, 1) if (area.Count() >= (int64_t{1} << 20))
        for (int32_t band = 0; band < bands; ++band) {
            try {
                found[static_cast<size_t>(band)] = TakeBand(grid, grid.LowY + (firstBand + band) * Side, firstLeft, area.Right);
            } catch (const std::bad_alloc&) {
#pragma omp atomic write
                outOfMemory = true;
            }
        }
        if (outOfMemory) throw std::bad_alloc();
        for (std::vector<ChangedTile<Cell>>& band : found)
            for (ChangedTile<Cell>& piece : band) {
                bytes += (piece.Before->size() + piece.After->size()) * sizeof(Cell);
                pieces.push_back(std::move(piece));
            }
        return pieces;
    }

private:
    // The runs of changed tiles of one band, from the tile at firstLeft to the one holding
    // column lastColumn.
    std::vector<ChangedTile<Cell>> TakeBand(const Grid<Cell>& grid, int32_t bottom, int32_t firstLeft, int32_t lastColumn)
    {
        std::vector<ChangedTile<Cell>> pieces;
        const int32_t rows = std::min(Side, grid.HighY - bottom + 1);
        for (int32_t left = firstLeft; left <= lastColumn;) {
            int32_t end = left;  // one past the run of changed tiles from left
            while (end <= lastColumn && TileDiffers(grid, end, bottom, rows)) end += Side;
            if (end == left) {
                left += Side;
                continue;
            }
            end = std::min(end, grid.HighX + 1);
            pieces.push_back(TakePiece(grid, left, bottom, end - left, rows));
            left = end;
        }
        return pieces;
    }

    // Weights come in long runs of rows alike (the inside and the outside of a selection),
    // so a side of a piece of weights whose rows are all alike keeps one row. Pictures
    // rarely have them, and their pieces are kept whole.
    static constexpr bool KeepsAlikeRowsOnce = std::is_same_v<Cell, float>;

    struct StandInRows {
        const Cell* Data = nullptr;  // row 0 of the tile (its bottom row)
        int32_t Stride = 0;          // cells from one row to the next: the piece's columns, or 0 for one row
        SharedCells<Cell> Cells;     // the piece's cells, which Data points into
        int32_t PieceLeft = 0, PieceColumns = 0;
        bool OneRow = false;
    };

    size_t IndexOf(int32_t left, int32_t bottom) const
    {
        return size_t((bottom - Copy.LowY) / Side) * size_t(Across) + size_t((left - Copy.LowX) / Side);
    }
    const Cell* Row(int32_t left, int32_t bottom, int32_t r) const
    {
        const StandInRows& standIn = StandIns[IndexOf(left, bottom)];
        return standIn.Data ? standIn.Data + size_t(r) * standIn.Stride : &Copy(left, bottom + r);
    }
    bool TileDiffers(const Grid<Cell>& grid, int32_t left, int32_t bottom, int32_t rows) const
    {
        const size_t rowBytes = size_t(std::min(Side, grid.HighX - left + 1)) * sizeof(Cell);
        for (int32_t r = 0; r < rows; ++r)
            if (std::memcmp(&grid(left, bottom + r), Row(left, bottom, r), rowBytes) != 0) return true;
        return false;
    }
    // The one piece of the last step that stands in for all of this run, if there is one.
    const StandInRows* SamePiece(int32_t left, int32_t columns, int32_t bottom) const
    {
        const StandInRows& first = StandIns[IndexOf(left, bottom)];
        if (!first.Cells || first.PieceLeft != left || first.PieceColumns != columns) return nullptr;
        for (int32_t x = left + Side; x < left + columns; x += Side)
            if (StandIns[IndexOf(x, bottom)].Cells != first.Cells) return nullptr;
        return &first;
    }
    // Whether rows 1.. of the run from left (columns wide) in the shadow are all row 0.
    bool ShadowRowsAlike(int32_t left, int32_t bottom, int32_t columns, int32_t rows) const
    {
        for (int32_t x = left; x < left + columns; x += Side) {
            const size_t bytes = size_t(std::min(Side, left + columns - x)) * sizeof(Cell);
            const Cell* first = Row(x, bottom, 0);
            for (int32_t r = 1; r < rows; ++r)
                if (std::memcmp(Row(x, bottom, r), first, bytes) != 0) return false;
        }
        return true;
    }
    static bool GridRowsAlike(const Grid<Cell>& grid, int32_t left, int32_t bottom, int32_t columns, int32_t rows)
    {
        for (int32_t r = 1; r < rows; ++r)
            if (std::memcmp(&grid(left, bottom + r), &grid(left, bottom), size_t(columns) * sizeof(Cell)) != 0) return false;
        return true;
    }
    ChangedTile<Cell> TakePiece(const Grid<Cell>& grid, int32_t left, int32_t bottom, int32_t columns, int32_t rows)
    {
        ChangedTile<Cell> piece{left, bottom, columns, rows, {}, {}};
        if (const StandInRows* same = SamePiece(left, columns, bottom)) {
            piece.Before = same->Cells;
            piece.BeforeOneRow = same->OneRow;
        } else {
            piece.BeforeOneRow = KeepsAlikeRowsOnce && ShadowRowsAlike(left, bottom, columns, rows);
            const int32_t kept = piece.BeforeOneRow ? 1 : rows;
            auto before = std::make_shared<TileCells<Cell>>(size_t(columns) * kept);
            for (int32_t r = 0; r < kept; ++r)
                for (int32_t x = left; x < left + columns; x += Side)
                    std::memcpy(&(*before)[size_t(r) * columns + size_t(x - left)], Row(x, bottom, r),
                                size_t(std::min(Side, left + columns - x)) * sizeof(Cell));
            piece.Before = std::move(before);
        }
        piece.AfterOneRow = KeepsAlikeRowsOnce && GridRowsAlike(grid, left, bottom, columns, rows);
        const int32_t kept = piece.AfterOneRow ? 1 : rows;
        auto after = std::make_shared<TileCells<Cell>>(size_t(columns) * kept);
        for (int32_t r = 0; r < kept; ++r)
            std::memcpy(&(*after)[size_t(r) * columns], &grid(left, bottom + r), size_t(columns) * sizeof(Cell));
        piece.After = std::move(after);
        // The step's own after-cells stand in for the shadow: a third copy of a large change
        // would cost as much as the other two.
        StandIn(piece, true);
        return piece;
    }

    Grid<Cell> Copy;
    std::vector<StandInRows> StandIns;  // per tile; no Data: Copy holds it
    int32_t Across = 0;
};
