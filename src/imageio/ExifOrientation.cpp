/*
 * Finds the orientation tag in the first directory of an APP1 payload, doing its own bounds checks
 * and byte-order reading.
 */
#include "imageio/ExifOrientation.h"

#include <cstring>

std::optional<int> ExifOrientation(std::span<const uint8_t> app1)
{
    constexpr size_t Lead = 6;  // "Exif\0\0"
    // Nothing is returned only when the six-byte lead is missing; any damage after it gives 1.
    if (app1.size() < Lead || std::memcmp(app1.data(), "Exif\0\0", Lead) != 0) return std::nullopt;
    // The lead plus 8 bytes makes the header's byte order, 42 and directory offset readable.
    if (app1.size() < Lead + 8) return 1;
    const std::span<const uint8_t> tiff = app1.subspan(Lead);
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
    const auto u16 = [&](size_t at) -> uint32_t {
        return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
    };
    const auto u32 = [&](size_t at) -> uint64_t { return little ? u16(at) | uint64_t(u16(at + 2)) << 16 : uint64_t(u16(at)) << 16 | u16(at + 2); };
    if (u16(2) != 42) return 1;
    const uint64_t ifd = u32(4);
    // ifd is 64 bits, so ifd + 2 cannot wrap.
    if (ifd + 2 > tiff.size()) return 1;
    const uint32_t entries = u16(ifd);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint64_t entry = ifd + 2 + uint64_t{i} * 12;
        // Each entry must fit whole before its type and value are read.
        if (entry + 12 > tiff.size()) return 1;
        if (u16(entry) != 0x0112) continue;
        const uint32_t type = u16(entry + 2);
        if (type != 3 && type != 4) return 1;  // a SHORT as the tag is defined, or a LONG
        const uint64_t value = type == 3 ? u16(entry + 8) : u32(entry + 8);
        // A value outside 1..8 is treated as 1.
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}
