#pragma once
#include <cstdint>
#include <span>

// Qt's readers fill the missing part of a cut-off BMP or JPEG with grey and report success.
// These checks catch that case from the file's own structure; a file they cannot judge
// (another layout, a damaged header) counts as whole and is left to the reader.
bool BmpDataIsWhole(std::span<const uint8_t> file);
bool JpegDataIsWhole(std::span<const uint8_t> file);

// A JPEG whose coded data stops early but still ends with its end marker has the right
// structure, and the reader fills the rest grey without a word. Only decoding the coded
// data finds it: this runs the decoder at an eighth of the size and listens for its
// warnings that the data ended first. A file the decoder refuses without such a warning
// counts as complete and is left to the reader. A progressive JPEG cut after a whole scan
// (every scan that is there complete, the end marker put after them) is not complete either.
bool JpegScanIsComplete(std::span<const uint8_t> file);
