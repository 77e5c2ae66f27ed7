#pragma once
#include "document/PhotoInformation.h"

#include <cstdint>
#include <string>
#include <vector>

// What Image > Properties shows of the picture and its photo information: one row per fact,
// named as the dialog names it. The size, format, file size and colour profile are always
// there; the camera, lens, date taken, exposure, focal length and location only when the
// file holds them (in Exif first, else in XMP).
struct PropertyRow {
    std::string Name;
    std::string Value;
    bool operator==(const PropertyRow&) const = default;
};

// path is the picture's file ("" for a picture never saved), read for its format and size.
std::vector<PropertyRow> PhotoPropertyRows(const PhotoInformation& information, int32_t width, int32_t height,
                                           const std::string& path);

// The name a colour profile gives itself; "" when it cannot be read.
std::string ProfileName(const std::vector<uint8_t>& profile);
