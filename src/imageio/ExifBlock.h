#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// An Exif block as a TIFF structure (the bytes after a JPEG APP1's "Exif\0\0", or a PNG's
// eXIf chunk): read entry by entry, and edited in place for Save. Every offset is checked
// against the block, and only the few directories Exif defines are visited, so a damaged
// block ends the reading rather than the program.

enum class ExifDirectory { Main, Exif, Gps, Interoperability, Thumbnail };

struct ExifEntry {
    ExifDirectory Directory = ExifDirectory::Main;
    uint16_t Tag = 0;
    uint16_t Type = 0;
    uint32_t Count = 0;
    std::vector<uint8_t> Value;  // in the block's byte order
};

struct ExifEntries {
    bool LittleEndian = false;
    std::vector<ExifEntry> Entries;

    const ExifEntry* Find(ExifDirectory directory, uint16_t tag) const;
    // An ASCII entry's text without its ending zeros; "" when there is none.
    std::string Text(ExifDirectory directory, uint16_t tag) const;
    // The value at index of a SHORT, LONG, RATIONAL (as a quotient) or SRATIONAL entry.
    std::optional<double> Number(ExifDirectory directory, uint16_t tag, uint32_t index = 0) const;
};

// Nothing when the block's header or its main directory cannot be read.
std::optional<ExifEntries> ReadExifEntries(std::span<const uint8_t> tiff);

struct ExifChanges {
    bool TurnedUpright = false;     // the orientation becomes 1
    int32_t Columns = 0, Rows = 0;  // the pixel size tags follow the picture
    bool RemoveLocation = false;    // the GPS directory goes
};

// Changes the block in place as Save needs it: the orientation, the pixel size tags, the
// thumbnail dropped (unlinked, its bytes cleared or cut off the end) and, when asked, the GPS
// directory removed and cleared. False when the block cannot be read; it must then be left out.
bool PrepareExifBlock(std::vector<uint8_t>& tiff, const ExifChanges& changes);
