#pragma once
#include <cstdint>
#include <span>

// Qt's readers fill the missing part of a cut-off BMP or JPEG with grey and report success.
// These checks catch that case from the file's own structure; a file they cannot judge
// (another layout, a damaged header) counts as whole and is left to the reader.
bool BmpDataIsWhole(std::span<const uint8_t> file);
bool JpegDataIsWhole(std::span<const uint8_t> file);
