#pragma once
#include "imageio/GridFile.h"

#include <cstdio>
#include <vector>

// PNG through libpng, every colour type turned into the grid's BGRA rows; a picture with
// transparency is composited onto white.
GridFileRead ReadPngGrid(std::FILE* file, PixelGrid& grid, uint8_t alpha, const DecodeOptions& options,
                         std::string& error);
// The zlib level Save writes PNG at: about as small as the default level, in a fraction of its time.
inline constexpr int PngSaveLevel = 3;
bool EncodePng(const PixelGrid& grid, const EncodeOptions& options, std::vector<uint8_t>& bytes, std::string& error);
