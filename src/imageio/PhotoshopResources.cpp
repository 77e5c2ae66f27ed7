/*
 * Rewrites and reads the Photoshop image resource blocks that a JPEG carries. SplitResources cuts
 * the bytes into "8BIM" resources and keeps each one's original header, so
 * PreparedPhotoshopResources can copy that header back with a fresh size. For the IPTC resource,
 * SplitRecords cuts the data into records, and WithoutLocation writes them back without record 2's
 * location datasets. ReadIptcRecords uses the same two splitters but ignores their failures, so it
 * keeps whatever was read before a bad block.
 */
#include "imageio/PhotoshopResources.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t IptcResource = 0x0404, IptcDigest = 0x0425;
constexpr uint16_t OldThumbnail = 0x0409, Thumbnail = 0x040C;
// City, sublocation, province or state, country code and name, and the content location.
constexpr uint8_t LocationDatasets[] = {26, 27, 90, 92, 95, 100, 101};

// Returns uint32_t so that Big32 can shift the high half by 16 without overflowing a promoted int.
uint32_t Big16(std::span<const uint8_t> b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }
uint32_t Big32(std::span<const uint8_t> b, size_t at) { return Big16(b, at) << 16 | Big16(b, at + 2); }

struct Resource {
    uint16_t Id = 0;
    std::span<const uint8_t> Header;  // signature, id and name as they were
    std::span<const uint8_t> Data;
};

// The resources in order; false when one runs past the end or lacks its signature.
bool SplitResources(std::span<const uint8_t> bytes, std::vector<Resource>& resources)
{
    size_t at = 0;
    while (at < bytes.size()) {
        // Eight bytes is the smallest header that can come before the size: the signature, a
        // two-byte id and an empty name of two bytes.
        if (bytes.size() - at < 8 || std::memcmp(bytes.data() + at, "8BIM", 4) != 0) return false;
        const uint16_t id = static_cast<uint16_t>(Big16(bytes, at + 4));
        // The length byte plus its characters, rounded up to even: a length of 3 takes 4 bytes, a
        // length of 4 takes 6, and an empty name takes 2.
        const size_t nameBytes = (size_t{bytes[at + 6]} + 2) & ~size_t{1};  // a Pascal string padded to even
        const size_t sizeAt = at + 6 + nameBytes;
        if (sizeAt + 4 > bytes.size()) return false;
        const uint64_t size = Big32(bytes, sizeAt);
        const size_t dataAt = sizeAt + 4;
        if (size > bytes.size() - dataAt) return false;
        // The header span stops before the four-byte size, which PreparedPhotoshopResources writes
        // anew.
        resources.push_back({id, bytes.subspan(at, dataAt - 4 - at), bytes.subspan(dataAt, size)});
        // Data of odd length is followed by one pad byte; if a final pad byte is missing at the
        // end, the loop simply ends.
        at = dataAt + size + (size & 1);
    }
    return true;
}

// The IPTC records of a resource; false when one runs past the end or uses the extended size.
bool SplitRecords(std::span<const uint8_t> data, std::vector<IptcRecord>& records)
{
    size_t at = 0;
    while (at < data.size()) {
        // A zero where a 0x1C marker is due ends the list as padding, and the records before it
        // stand.
        if (data[at] == 0) break;  // padding
        // Each record header is five bytes: the 0x1C marker, the record number, the dataset number
        // and a two-byte big-endian size.
        if (data.size() - at < 5 || data[at] != 0x1C) return false;
        const uint32_t size = Big16(data, at + 3);
        // A set top bit marks the extended size form, which is refused rather than read.
        if (size & 0x8000) return false;
        if (size > data.size() - at - 5) return false;
        records.push_back({data[at + 1], data[at + 2], {data.begin() + at + 5, data.begin() + at + 5 + size}});
        at += 5 + size;
    }
    return true;
}

void Append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
void AppendBig(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> WithoutLocation(const std::vector<IptcRecord>& records)
{
    std::vector<uint8_t> data;
    for (const IptcRecord& r : records) {
        // Only record 2's datasets are dropped; the same dataset numbers in other records are
        // kept.
        if (r.Record == 2 && std::ranges::find(LocationDatasets, r.Dataset) != std::end(LocationDatasets)) continue;
        data.insert(data.end(), {0x1C, r.Record, r.Dataset});
        // Two size bytes suffice because SplitRecords refused every size with the top bit set, so
        // each value is under 32768 bytes.
        AppendBig(data, static_cast<uint32_t>(r.Value.size()), 2);
        Append(data, r.Value);
    }
    return data;
}

}  // namespace

std::optional<std::vector<uint8_t>> PreparedPhotoshopResources(std::span<const uint8_t> bytes, bool removeLocation)
{
    std::vector<Resource> resources;
    if (!SplitResources(bytes, resources)) return std::nullopt;
    std::vector<uint8_t> out;
    for (const Resource& r : resources) {
        // Both thumbnail resources are left out on every save.
        if (r.Id == OldThumbnail || r.Id == Thumbnail) continue;
        // The digest is dropped along with the location, since it covers the IPTC bytes that are
        // about to change.
        if (removeLocation && r.Id == IptcDigest) continue;
        std::vector<uint8_t> changed;
        std::span<const uint8_t> data = r.Data;
        // changed owns the rebuilt IPTC bytes, and data views them until they are appended below.
        if (removeLocation && r.Id == IptcResource) {
            std::vector<IptcRecord> records;
            // A damaged IPTC block fails the whole rebuild, not just this resource.
            if (!SplitRecords(r.Data, records)) return std::nullopt;
            changed = WithoutLocation(records);
            data = changed;
        }
        Append(out, r.Header);
        AppendBig(out, static_cast<uint32_t>(data.size()), 4);
        Append(out, data);
        // Each data block is padded to even length, matching the skip that SplitResources makes.
        if (data.size() & 1) out.push_back(0);
    }
    return out;
}

std::vector<IptcRecord> ReadIptcRecords(std::span<const uint8_t> bytes)
{
    std::vector<Resource> resources;
    std::vector<IptcRecord> records;
    // Failures are ignored here: resources and records split before a damaged one are still
    // returned.
    SplitResources(bytes, resources);
    for (const Resource& r : resources)
        if (r.Id == IptcResource) SplitRecords(r.Data, records);
    return records;
}
