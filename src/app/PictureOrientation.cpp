/*
 * Turns a picture stored in one of orientations 2 to 8 upright, either as a top-down colour list
 * or as a bottom-up pixel grid. Both work out, for each upright pixel, which stored pixel lands
 * there through one shared mapping.
 */
#include "app/PictureOrientation.h"

#include <utility>

namespace {

// Rows from the top: the upright pixel (x, y) of a stored w x h picture is the stored pixel
// this gives.
std::pair<int64_t, int64_t> StoredPixel(int orientation, int64_t w, int64_t h, int64_t x, int64_t y)
{
    // Coordinates count rows from the top; cases 5 to 8 read x from the stored y, since width and
    // height trade places.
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

}  // namespace

void UprightPicture(Picture& picture, int orientation)
{
    // Orientation 1, unknown values and pictures whose colours do not cover their size are left as
    // they are.
    if (orientation < 2 || orientation > 8 || !picture.IsWhole()) return;
    const int64_t w = picture.Width, h = picture.Height;
    const bool swaps = orientation >= 5;
    // A stored 4 x 3 picture in orientation 6 comes out 3 x 4; upright (0, 0) reads stored (0, h -
    // 1 - 0) = (0, 2).
    const int64_t columns = swaps ? h : w, rows = swaps ? w : h;
    const auto at = [&](int64_t x, int64_t y) { return StoredPixel(orientation, w, h, x, y); };
    ColorBuffer turned(picture.Colors.size());
#pragma omp parallel for schedule(static) if (columns * rows >= (1 << 16))
    for (int64_t y = 0; y < rows; ++y)
        for (int64_t x = 0; x < columns; ++x) {
            const auto [fromX, fromY] = at(x, y);
            turned[static_cast<size_t>(y * columns + x)] = picture.Colors[static_cast<size_t>(fromY * w + fromX)];
        }
    picture.Colors.swap(turned);
    picture.Width = static_cast<int32_t>(columns);
    picture.Height = static_cast<int32_t>(rows);
}

bool UprightGrid(PixelGrid& grid, int orientation)
{
    // True also when there is nothing to do; false only when the turned grid cannot be allocated,
    // the grid then unchanged.
    if (orientation < 2 || orientation > 8 || grid.Empty()) return true;
    const int64_t w = grid.Columns, h = grid.Rows;
    const bool swaps = orientation >= 5;
    const int32_t columns = static_cast<int32_t>(swaps ? h : w), rows = static_cast<int32_t>(swaps ? w : h);
    PixelGrid turned;
    if (!turned.Allocate(0, columns - 1, 0, rows - 1)) return false;
    const ColorQuad* from = grid.Data();
    ColorQuad* to = turned.Data();
    // Both grids are bottom-up: grid row r is the picture's row (height - 1 - r) from the top.
#pragma omp parallel for schedule(static) if (int64_t{columns} * rows >= (1 << 16))
    for (int32_t r = 0; r < rows; ++r) {
        const int64_t y = rows - 1 - r;
        for (int32_t x = 0; x < columns; ++x) {
            const auto [fromX, fromY] = StoredPixel(orientation, w, h, x, y);
            // The mapping's from-top row fromY is stored as bottom-up row h - 1 - fromY.
            to[static_cast<size_t>(int64_t{r} * columns + x)] = from[static_cast<size_t>((h - 1 - fromY) * w + fromX)];
        }
    }
    grid = std::move(turned);
    return true;
}
