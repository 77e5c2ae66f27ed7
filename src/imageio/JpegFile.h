#pragma once
#include "imageio/GridFile.h"

#include <cstdio>
#include <vector>

// JPEG through libjpeg-turbo's scanline interface in the grid's own byte order (BGRX). CMYK
// inks are turned into sRGB with Little CMS through the file's profile, or the default CMYK
// profile when it has none. The orientation tag is honoured.
GridFileRead ReadJpegGrid(std::FILE* file, PixelGrid& grid, uint8_t alpha, const DecodeOptions& options,
                          std::string& error);
bool EncodeJpeg(const PixelGrid& grid, const EncodeOptions& options, std::vector<uint8_t>& bytes, std::string& error);
