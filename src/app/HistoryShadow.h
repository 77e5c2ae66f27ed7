#pragma once
#include "app/PixelGrid.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// A piece of a grid a step changed (one tile, or a run of tiles side by side in a band), as
// it was before the step and after it, row by row from the bottom.
template <typename Cell>
struct ChangedTile {
    int32_t Left = 0, Bottom = 0, Columns = 0, Rows = 0;
    std::vector<Cell> Before, After;
};

// A grid as it was when the last step closed, kept to find what the next step changes. A
// tile that Undo or Redo wrote is not copied here again: it stands in as a pointer into the
// step's own tiles until a step closes over it or steps are dropped (Settle). A step keeps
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

    // The tiles of a changed piece now hold what cells hold (written back by Undo or Redo).
    void StandIn(const ChangedTile<Cell>& piece, const std::vector<Cell>& cells)
    {
        for (int32_t left = piece.Left; left < piece.Left + piece.Columns; left += Side)
            StandIns[IndexOf(left, piece.Bottom)] = StandInRows{cells.data() + (left - piece.Left), piece.Columns};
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
    // pieces hold.
    std::vector<ChangedTile<Cell>> TakeChanges(const Grid<Cell>& grid, size_t& bytes)
    {
        std::vector<ChangedTile<Cell>> pieces;
        if (!Fits(grid)) return pieces;
        for (int32_t bottom = grid.LowY; bottom <= grid.HighY; bottom += Side) {
            const int32_t rows = std::min(Side, grid.HighY - bottom + 1);
            for (int32_t left = grid.LowX; left <= grid.HighX;) {
                int32_t end = left;  // one past the run of changed tiles from left
                while (end <= grid.HighX && TileDiffers(grid, end, bottom, rows)) end += Side;
                if (end == left) {
                    left += Side;
                    continue;
                }
                end = std::min(end, grid.HighX + 1);
                pieces.push_back(TakePiece(grid, left, bottom, end - left, rows));
                bytes += 2 * pieces.back().Before.size() * sizeof(Cell);
                left = end;
            }
        }
        return pieces;
    }

private:
    struct StandInRows {
        const Cell* Data = nullptr;  // row 0 of the tile (its bottom row)
        int32_t Stride = 0;          // cells from one row to the next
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
    ChangedTile<Cell> TakePiece(const Grid<Cell>& grid, int32_t left, int32_t bottom, int32_t columns, int32_t rows)
    {
        ChangedTile<Cell> piece{left, bottom, columns, rows, {}, {}};
        piece.Before.resize(size_t(columns) * rows);
        piece.After.resize(piece.Before.size());
        for (int32_t r = 0; r < rows; ++r) {
            Cell* before = &piece.Before[size_t(r) * columns];
            for (int32_t x = left; x < left + columns; x += Side)
                std::memcpy(before + (x - left), Row(x, bottom, r), size_t(std::min(Side, left + columns - x)) * sizeof(Cell));
            std::memcpy(&piece.After[size_t(r) * columns], &grid(left, bottom + r), size_t(columns) * sizeof(Cell));
            std::memcpy(&Copy(left, bottom + r), &grid(left, bottom + r), size_t(columns) * sizeof(Cell));
        }
        for (int32_t x = left; x < left + columns; x += Side) StandIns[IndexOf(x, bottom)] = StandInRows{};
        return piece;
    }

    Grid<Cell> Copy;
    std::vector<StandInRows> StandIns;  // per tile; no Data: Copy holds it
    int32_t Across = 0;
};
