#pragma once
#include <cstdint>
#include <string>

// An XMP packet edited as text for Save: properties are found as attributes (name="value")
// or as simple elements (<name>value</name>) under their usual prefixes; everything else is
// kept as it is.

struct XmpChanges {
    bool TurnedUpright = false;     // tiff:Orientation becomes 1
    int32_t Columns = 0, Rows = 0;  // exif:PixelXDimension, tiff:ImageWidth and their pairs follow
    bool RemoveLocation = false;    // exif:GPS* and the IPTC location properties go
};

std::string PreparedXmp(std::string packet, const XmpChanges& changes);

// The simple value of a property, or "".
std::string XmpValue(const std::string& packet, const std::string& name);
