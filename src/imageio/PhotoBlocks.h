#pragma once
#include "document/PhotoInformation.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Where a picture file keeps its photo information: a JPEG's APP1 (Exif, XMP), APP13
// (Photoshop resources with IPTC) and APP2 (the colour profile, split over several segments
// when large); a PNG's eXIf, iTXt (XMP) and iCCP; a WebP's EXIF, XMP and ICCP chunks; a
// TIFF's colour profile tag. Read from the file's bytes alone, every length checked.

// A JPEG with two Exif blocks gives the first, the one its orientation was taken from. A
// profile whose segments do not fit together is left out, and so is a CMYK profile, as the
// picture opens converted to sRGB.
PhotoInformation ReadPhotoInformation(std::span<const uint8_t> file);
// The same from a file (mapped, not read); empty when it cannot be read.
PhotoInformation ReadPhotoInformationFile(const std::string& path);

// What Save writes for a picture of width x height: only the colour profile when keeping
// is off; otherwise every block with the values that must change changed, and a block that
// cannot be read left out.
PhotoInformation InformationToWrite(const PhotoInformation& information, const PhotoKeeping& keeping, int32_t columns,
                                    int32_t rows);

// The segments a JPEG writes right after its start: marker and bytes. A block too large
// for a segment is left out, except the profile, which is split.
struct JpegSegment {
    int Marker = 0;
    std::vector<uint8_t> Bytes;
};
std::vector<JpegSegment> JpegPhotoSegments(const PhotoInformation& information);

// The chunks a PNG writes before its pixels: type and data (the profile compressed).
struct PngChunk {
    std::array<uint8_t, 5> Type{};  // with an ending zero, as the PNG library takes it
    std::vector<uint8_t> Data;
};
std::vector<PngChunk> PngPhotoChunks(const PhotoInformation& information);
