#pragma once
#include "app/PixelGrid.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// One square of a grid a step changed, as it was before the step and after it.
template <typename Cell>
struct ChangedTile {
    int32_t Left = 0, Bottom = 0, Columns = 0, Rows = 0;
    std::vector<Cell> Before, After;
};

// A grid as it was when the last step closed, kept to find what the next step changes. A
// tile that Undo or Redo wrote is not copied here again: it stands in as a pointer to the
// step's own tile until a step closes over it or steps are dropped (Settle).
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
        StandIns.assign(size_t(Across) * size_t((grid.Rows + Side - 1) / Side), nullptr);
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

    // The tile now holds what cells hold (a step's tile written back by Undo or Redo).
    void StandIn(const ChangedTile<Cell>& tile, const std::vector<Cell>& cells) { StandIns[IndexOf(tile)] = cells.data(); }

    // Copies every stand-in into place, before the steps they point into may go.
    void Settle()
    {
        for (int32_t bottom = Copy.LowY; bottom <= Copy.HighY && !Copy.Empty(); bottom += Side)
            for (int32_t left = Copy.LowX; left <= Copy.HighX; left += Side) {
                const ChangedTile<Cell> tile = TileAt(left, bottom);
                const Cell*& standIn = StandIns[IndexOf(tile)];
                if (!standIn) continue;
                for (int32_t r = 0; r < tile.Rows; ++r)
                    std::memcpy(&Copy(left, bottom + r), standIn + size_t(r) * tile.Columns, size_t(tile.Columns) * sizeof(Cell));
                standIn = nullptr;
            }
    }

    // The tiles where grid differs from this shadow, as they were and as they are; the
    // shadow then holds the grid. Bytes grows by what the tiles hold.
    std::vector<ChangedTile<Cell>> TakeChanges(const Grid<Cell>& grid, size_t& bytes)
    {
        std::vector<ChangedTile<Cell>> tiles;
        if (!Fits(grid)) return tiles;
        for (int32_t bottom = grid.LowY; bottom <= grid.HighY; bottom += Side)
            for (int32_t left = grid.LowX; left <= grid.HighX; left += Side) {
                ChangedTile<Cell> tile = TileAt(left, bottom);
                const size_t rowBytes = size_t(tile.Columns) * sizeof(Cell);
                bool differs = false;
                for (int32_t r = 0; r < tile.Rows && !differs; ++r)
                    differs = std::memcmp(&grid(left, bottom + r), Row(tile, r), rowBytes) != 0;
                if (!differs) continue;
                tile.Before.resize(size_t(tile.Columns) * tile.Rows);
                tile.After.resize(tile.Before.size());
                for (int32_t r = 0; r < tile.Rows; ++r) {
                    std::memcpy(&tile.Before[size_t(r) * tile.Columns], Row(tile, r), rowBytes);
                    std::memcpy(&tile.After[size_t(r) * tile.Columns], &grid(left, bottom + r), rowBytes);
                    std::memcpy(&Copy(left, bottom + r), &grid(left, bottom + r), rowBytes);
                }
                StandIns[IndexOf(tile)] = nullptr;
                bytes += 2 * tile.Before.size() * sizeof(Cell);
                tiles.push_back(std::move(tile));
            }
        return tiles;
    }

private:
    ChangedTile<Cell> TileAt(int32_t left, int32_t bottom) const
    {
        return ChangedTile<Cell>{left, bottom, std::min(Side, Copy.HighX - left + 1), std::min(Side, Copy.HighY - bottom + 1), {}, {}};
    }
    size_t IndexOf(const ChangedTile<Cell>& tile) const
    {
        return size_t((tile.Bottom - Copy.LowY) / Side) * size_t(Across) + size_t((tile.Left - Copy.LowX) / Side);
    }
    const Cell* Row(const ChangedTile<Cell>& tile, int32_t r) const
    {
        const Cell* standIn = StandIns[IndexOf(tile)];
        return standIn ? standIn + size_t(r) * tile.Columns : &Copy(tile.Left, tile.Bottom + r);
    }

    Grid<Cell> Copy;
    std::vector<const Cell*> StandIns;  // per tile, row by row from the bottom; nullptr: Copy holds it
    int32_t Across = 0;
};
