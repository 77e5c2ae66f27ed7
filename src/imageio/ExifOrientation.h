#pragma once
#include <cstdint>
#include <optional>
#include <span>

// The orientation tag (1 to 8) of an EXIF block as a JPEG's APP1 segment carries it
// ("Exif\0\0" and a TIFF structure); 1 when the block has none or is damaged. Nothing when
// the segment is not an EXIF block at all (XMP and others share APP1). The tag is a SHORT
// as defined; one written as a LONG is read too, as other readers do.
std::optional<int> ExifOrientation(std::span<const uint8_t> app1);
