#pragma once
#include "imageio/GridFile.h"

#include <cstdio>
#include <vector>

// PNG through libpng, every colour type turned into the grid's BGRA rows; a picture with
// transparency is composited onto white.
GridFileRead ReadPngGrid(std::FILE* file, PixelGrid& grid, uint8_t alpha, const DecodeOptions& options,
                         std::string& error);
// How Save writes PNG: zlib level 1 with the Up row filter. On photographs the file is about
// a quarter larger than at the default level 6 with every filter tried, in a tenth of the
// time, and well under the size of an unfiltered one (GridFilesBench measures them all).
inline constexpr int PngSaveLevel = 1;
inline constexpr int PngSaveFilter = 0x20;  // PNG_FILTER_UP
bool EncodePng(const PixelGrid& grid, const EncodeOptions& options, std::vector<uint8_t>& bytes, std::string& error);
