#pragma once
#include "imageio/GridFile.h"

#include <cstdio>
#include <vector>

// JPEG through libjpeg-turbo's scanline interface in the grid's own byte order (BGRX).
// NotThisKind for colour spaces it does not turn into that order (CMYK), left to the
// general decoder. The orientation tag is honoured.
GridFileRead ReadJpegGrid(std::FILE* file, PixelGrid& grid, uint8_t alpha, const DecodeOptions& options,
                          std::string& error);
bool EncodeJpeg(const PixelGrid& grid, const EncodeOptions& options, std::vector<uint8_t>& bytes, std::string& error);
