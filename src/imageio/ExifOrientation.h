#pragma once
#include <cstdint>
#include <span>

// The orientation tag (1 to 8) of an EXIF block as a JPEG's APP1 segment carries it
// ("Exif\0\0" and a TIFF structure); 1 when there is none or the block is damaged.
int ExifOrientation(std::span<const uint8_t> app1);
