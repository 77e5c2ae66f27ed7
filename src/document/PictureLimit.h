#pragma once
#include "document/PixelGrid.h"

#include <cstdint>
#include <string>

// The largest picture a document holds. Filters read their pixels from a copy with a border
// of 9 pixels on every side, and that copy is the largest grid: a width x height picture
// opens when (width + 18) x (height + 18) cells fit the grid limit. Decoders judge a file by
// this before they allocate anything.
inline constexpr int64_t SourceBorder = 9;

inline bool PictureFitsDocument(int64_t columns, int64_t rows)
{
    return columns > 0 && rows > 0 && (columns + 2 * SourceBorder) * (rows + 2 * SourceBorder) <= PixelGrid::MaxCells;
}

// The longest side a picture may have (its other side 1).
inline constexpr int32_t LargestPictureSide()
{
    return static_cast<int32_t>(PixelGrid::MaxCells / (1 + 2 * SourceBorder) - 2 * SourceBorder);
}

// The most bytes one 32-bit picture of a size that fits takes (the square one), rounded up
// to whole megabytes: the allocation limit a decoding library is given.
inline constexpr int64_t LargestPictureMegabytes()
{
    int64_t side = 1;
    while ((side + 1 + 2 * SourceBorder) * (side + 1 + 2 * SourceBorder) <= PixelGrid::MaxCells) ++side;
    return (side * side * 4 + (int64_t{1} << 20) - 1) >> 20;
}

// "The picture is too large to open (W x H pixels; ...)", saying the limit as it is applied.
std::string PictureTooLargeText(int64_t columns, int64_t rows);
