#include "edits/PictureOrientation.h"

#include <utility>

namespace {

// Rows from the top: the upright pixel (x, y) of a stored w x h picture is the stored pixel
// this gives.
std::pair<int64_t, int64_t> StoredPixel(int orientation, int64_t w, int64_t h, int64_t x, int64_t y)
{
    switch (orientation) {
    case 2: return {w - 1 - x, y};
    case 3: return {w - 1 - x, h - 1 - y};
    case 4: return {x, h - 1 - y};
    case 5: return {y, x};
    case 6: return {y, h - 1 - x};
    case 7: return {w - 1 - y, h - 1 - x};
    default: return {w - 1 - y, x};  // 8
    }
}

// Fills to (the upright picture's columns x rows) from the stored w x h pixels; rows count
// from the top in both, or from the bottom in both.
template <typename Pixel>
void Turn(const Pixel* from, Pixel* to, int64_t w, int64_t h, int orientation, bool bottomUp)
{
    const bool swaps = orientation >= 5;
    const int64_t columns = swaps ? h : w, rows = swaps ? w : h;
#pragma omp parallel for schedule(static) if (columns * rows >= (1 << 16))
    for (int64_t r = 0; r < rows; ++r) {
        const int64_t y = bottomUp ? rows - 1 - r : r;
        for (int64_t x = 0; x < columns; ++x) {
            const auto [fromX, fromY] = StoredPixel(orientation, w, h, x, y);
            const int64_t fromRow = bottomUp ? h - 1 - fromY : fromY;
            to[static_cast<size_t>(r * columns + x)] = from[static_cast<size_t>(fromRow * w + fromX)];
        }
    }
}

bool Turns(int orientation) { return orientation >= 2 && orientation <= 8; }

}  // namespace

void UprightPicture(Picture& picture, int orientation)
{
    if (!Turns(orientation) || !picture.IsWhole()) return;
    ColorBuffer turned(picture.Colors.size());
    Turn(picture.Colors.data(), turned.data(), picture.Columns, picture.Rows, orientation, false);
    picture.Colors.swap(turned);
    if (orientation >= 5) std::swap(picture.Columns, picture.Rows);
}

bool UprightGrid(PixelGrid& grid, int orientation)
{
    if (!Turns(orientation) || grid.Empty()) return true;
    const bool swaps = orientation >= 5;
    const int32_t columns = swaps ? grid.Rows : grid.Columns, rows = swaps ? grid.Columns : grid.Rows;
    PixelGrid turned;
    if (!turned.Allocate(0, columns - 1, 0, rows - 1)) return false;
    Turn(grid.Data(), turned.Data(), grid.Columns, grid.Rows, orientation, true);
    grid = std::move(turned);
    return true;
}
