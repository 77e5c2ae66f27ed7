#pragma once
#include "document/PixelGrid.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Uncompressed 24-bit BMPs stored bottom-up: the kind this program writes and the commonest
// kind it is given. Their rows lie in the file in the order of a bottom-up grid's rows, so
// they go straight between file and grid, a band of rows at a time, with no decoded picture
// and no encoded file held in memory as well.

struct PlainBitmap {
    int32_t Columns = 0;
    int32_t Rows = 0;
    uint64_t PixelOffset = 0;  // where the bottom row starts in the file
};

// The plain layout the file's first bytes declare, if they declare exactly that and the file
// (fileSize bytes) holds every row. Anything else (another depth, compression, top-down rows,
// an OS/2 header, a size beyond the grid limit) is left to the general decoder.
std::optional<PlainBitmap> PlainBitmapLayout(std::span<const uint8_t> head, uint64_t fileSize);
std::optional<PlainBitmap> PlainBitmapLayoutOf(const std::string& path);

// Reads the rows into grid, which must be layout.Columns x layout.Rows; every pixel gets the
// alpha given. False with a reason when the file cannot be read to its end.
bool ReadPlainBitmap(const std::string& path, const PlainBitmap& layout, PixelGrid& grid, uint8_t alpha,
                     std::string& error);

// Writes grid as a 24-bit BMP through the checked writer (whole or not at all); alpha is
// dropped.
bool WritePlainBitmap(const PixelGrid& grid, const std::string& path, std::string& error);
