/*
 * Converts between decoded pictures, stored top row first as 0x00BBGGRR words, and bottom-up
 * PixelGrids, in both directions. Picture row y is grid row rows - 1 - y. Pictures of 65536 pixels
 * or more split their rows over OpenMP threads, each row written by one thread.
 */
#include "document/PictureGrid.h"

bool GridFromPicture(const Picture& picture, PixelGrid& grid)
{
    // IsWhole guarantees Colors holds exactly Columns * Rows words, so the row pointers below stay
    // inside it.
    if (!picture.IsWhole()) return false;
    PixelGrid made;
    // Grid indexes are inclusive: a 640-column picture becomes columns 0..639.
    if (!made.Allocate(0, picture.Columns - 1, 0, picture.Rows - 1)) return false;
    const int32_t columns = picture.Columns, rows = picture.Rows;
#pragma omp parallel for schedule(static) if (int64_t{columns} * rows >= (1 << 16))
    for (int32_t y = 0; y < rows; ++y) {
        const uint32_t* from = picture.Colors.data() + int64_t{y} * columns;
        // With 480 rows, picture row 0, the top, lands in grid row 479.
        ColorQuad* to = made.Data() + int64_t{rows - 1 - y} * columns;
        for (int32_t x = 0; x < columns; ++x)
            to[x] = ColorQuad{static_cast<uint8_t>(from[x] >> 16), static_cast<uint8_t>(from[x] >> 8),
                              static_cast<uint8_t>(from[x]), OpenedAlpha};
    }
    // The caller's grid changes only after the whole conversion succeeded.
    grid = std::move(made);
    return true;
}

Picture PictureFromGrid(const PixelGrid& grid)
{
    Picture picture;
    picture.Columns = grid.Columns;
    picture.Rows = grid.Rows;
    picture.Colors.resize(grid.Size());
    const int32_t columns = grid.Columns, rows = grid.Rows;
#pragma omp parallel for schedule(static) if (int64_t{columns} * rows >= (1 << 16))
    for (int32_t y = 0; y < rows; ++y) {
        const ColorQuad* from = grid.Data() + int64_t{rows - 1 - y} * columns;
        uint32_t* to = picture.Colors.data() + int64_t{y} * columns;
        for (int32_t x = 0; x < columns; ++x)
            to[x] = uint32_t(from[x].Red) | uint32_t(from[x].Green) << 8 | uint32_t(from[x].Blue) << 16;
    }
    return picture;
}
