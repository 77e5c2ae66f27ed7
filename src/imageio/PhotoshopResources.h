#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Photoshop image resources, as a JPEG's APP13 segments carry them after "Photoshop 3.0\0":
// "8BIM" records, one of which (0x0404) holds the IPTC records. Rebuilt resource by resource
// for Save: the thumbnails go, and so do the IPTC location fields when asked (with the
// digest of the IPTC records, which would no longer match). Nothing when the resources
// cannot be read; they must then be left out.
std::optional<std::vector<uint8_t>> PreparedPhotoshopResources(std::span<const uint8_t> resources, bool removeLocation);

// The IPTC records held in the resources (record 2 dataset number with its bytes).
struct IptcRecord {
    uint8_t Record = 0, Dataset = 0;
    std::vector<uint8_t> Value;
};
std::vector<IptcRecord> ReadIptcRecords(std::span<const uint8_t> resources);
