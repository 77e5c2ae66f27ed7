#pragma once
#include <cstdint>
#include <span>

// Qt's readers fill the missing part of a cut-off BMP or JPEG with grey and report success.
// These checks catch that case from the file's own structure; a file they cannot judge
// (another layout, a damaged header) counts as whole and is left to the reader.
bool BmpDataIsWhole(std::span<const uint8_t> file);
bool JpegDataIsWhole(std::span<const uint8_t> file);

// Whether the scans of a JPEG can fill the frame it declares, judged from its headers and
// the lengths of its coded data alone, before a decoder allocates anything for the frame
// (a file of a few hundred bytes may declare 16000 x 16000 pixels). Every component needs a
// scan; a progressive file must send each coefficient of each component down to its last
// bit; Huffman-coded data holds at least one bit for each block of each component. What
// it cannot judge (arithmetic coding, which has no such bound; another layout; damage)
// counts as filled and is left to the other checks and the reader.
bool JpegScansCanFillFrame(std::span<const uint8_t> file);

// JpegDataIsWhole and JpegScansCanFillFrame for a file open for reading, looked at through
// a mapping of it; a file that cannot be mapped (not a plain file) counts as whole.
bool JpegFileMayBeWhole(int fd);

// A JPEG whose coded data stops early but still ends with its end marker has the right
// structure, and the reader fills the rest grey without a word. Only decoding the coded
// data finds it: this runs the decoder at an eighth of the size and listens for its
// warnings that the data ended first. A file the decoder refuses without such a warning
// counts as complete and is left to the reader. A progressive JPEG cut after a whole scan
// (every scan that is there complete, the end marker put after them) is not complete either.
bool JpegScanIsComplete(std::span<const uint8_t> file);
