#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a photograph's file carries beside its pixels, kept as the blocks the file held it in
// so that Save can write them again. The document holds it from Open to Save; the core never
// looks inside (the picture files' code reads and edits the blocks).
struct PhotoInformation {
    std::vector<uint8_t> Exif;  // a TIFF structure ("II*\0" or "MM\0*" and its directories)
    std::string Xmp;            // the XMP packet
    std::vector<uint8_t> Iptc;  // Photoshop image resources, which hold the IPTC records
    std::vector<uint8_t> Icc;   // the colour profile
    // The opener turned the pixels upright as the Exif orientation said.
    bool TurnedUpright = false;

    bool Empty() const { return Exif.empty() && Xmp.empty() && Iptc.empty() && Icc.empty(); }
};

// What Save writes of it. The colour profile belongs to the pixels and is always written.
struct PhotoKeeping {
    bool KeepInformation = true;
    bool RemoveLocation = false;
};
