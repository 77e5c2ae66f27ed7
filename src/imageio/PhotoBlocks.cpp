/*
 * Pulls the Exif, XMP, Photoshop/IPTC and colour-profile blocks out of JPEG, PNG, WebP and TIFF
 * bytes, and builds the JPEG segments and PNG chunks that write them back. ReadPhotoInformation
 * picks a reader from the file's leading bytes. Each reader walks its container's length-prefixed
 * records and checks every length against what is left before slicing. InformationToWrite filters
 * and adjusts what was read. Its result goes to JpegPhotoSegments or PngPhotoChunks, which split
 * or compress blocks to fit their container's limits.
 */
#include "imageio/PhotoBlocks.h"

#include "imageio/ExifBlock.h"
#include "imageio/PhotoshopResources.h"
#include "imageio/XmpPacket.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Each lead is the identifier that opens a block's payload, with its terminating zeros counted in
// the view's size so that comparisons and skips include them.
constexpr std::string_view ExifLead{"Exif\0\0", 6};
constexpr std::string_view XmpLead{"http://ns.adobe.com/xap/1.0/\0", 29};
constexpr std::string_view PhotoshopLead{"Photoshop 3.0\0", 14};
constexpr std::string_view IccLead{"ICC_PROFILE\0", 12};
constexpr std::string_view XmpKeyword{"XML:com.adobe.xmp"};
// A profile larger than this is no profile a picture needs; a compressed chunk that claims
// more is a trap.
constexpr size_t LargestProfile = 16u << 20;
// 65533 is the 16-bit length field's 65535 less the two bytes the field itself takes.
constexpr size_t LargestSegment = 65533;  // a JPEG segment's bytes after its length

// False for input shorter than the lead, so callers may slice past the lead without another check.
bool StartsWith(std::span<const uint8_t> bytes, std::string_view lead)
{
    return bytes.size() >= lead.size() && std::memcmp(bytes.data(), lead.data(), lead.size()) == 0;
}

// Big-endian readers for JPEG and PNG lengths, little-endian for WebP; each caller has already
// checked that the bytes read lie inside the file.
uint32_t Big16(std::span<const uint8_t> b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }
uint32_t Big32(std::span<const uint8_t> b, size_t at) { return Big16(b, at) << 16 | Big16(b, at + 2); }
uint32_t Little32(std::span<const uint8_t> b, size_t at)
{
    return b[at] | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

std::vector<uint8_t> Bytes(std::span<const uint8_t> span) { return {span.begin(), span.end()}; }

// Walks the segments until the scan data or end marker, keeping the first Exif and the first XMP
// block, appending every Photoshop block, and gathering numbered profile pieces. Pieces go into a
// map keyed by sequence number, so pieces stored as 2 then 1 still join as 1, 2.
PhotoInformation ReadJpeg(std::span<const uint8_t> file)
{
    PhotoInformation info;
    bool exifSeen = false;
    std::map<int, std::vector<uint8_t>> profileParts;
    int profileCount = 0;
    bool profileBroken = false;
    // Skips the two-byte start-of-image marker that ReadPhotoInformation has already matched.
    size_t at = 2;
    while (at + 4 <= file.size()) {
        // A byte other than 0xFF where a marker should be ends the walk with whatever was gathered
        // so far.
        if (file[at] != 0xFF) break;
        const uint8_t marker = file[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill bytes
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) break;  // the picture's data begins: no more segments
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const size_t length = Big16(file, at + 2);
        // The length counts its own two bytes; a length under 2, or one running past the file's
        // end, stops the walk instead of reading out of bounds.
        if (length < 2 || length > file.size() - at - 2) break;
        const std::span<const uint8_t> bytes = file.subspan(at + 4, length - 2);
        if (marker == 0xE1 && StartsWith(bytes, ExifLead)) {
            // exifSeen, not an empty check, keeps later Exif blocks out even when the first had
            // nothing after its lead.
            if (!exifSeen) info.Exif = Bytes(bytes.subspan(ExifLead.size()));
            exifSeen = true;
        } else if (marker == 0xE1 && StartsWith(bytes, XmpLead) && info.Xmp.empty()) {
            info.Xmp.assign(bytes.begin() + XmpLead.size(), bytes.end());
        } else if (marker == 0xED && StartsWith(bytes, PhotoshopLead)) {
            const auto rest = bytes.subspan(PhotoshopLead.size());
            info.Iptc.insert(info.Iptc.end(), rest.begin(), rest.end());
        } else if (marker == 0xE2 && StartsWith(bytes, IccLead) && bytes.size() >= IccLead.size() + 2) {
            // After the lead, each profile piece carries its one-based sequence number and the
            // total count; the first piece seen sets the count that all the others must repeat.
            const int sequence = bytes[IccLead.size()], count = bytes[IccLead.size() + 1];
            if (profileCount == 0) profileCount = count;
            // A count mismatch, an out-of-range number or a repeated number marks the whole
            // profile broken, so no partial profile is assembled.
            if (count != profileCount || sequence < 1 || sequence > count || profileParts.contains(sequence))
                profileBroken = true;
            else
                profileParts[sequence] = Bytes(bytes.subspan(IccLead.size() + 2));
        }
        at += 2 + length;
    }
    // The pieces are joined only when every number from 1 to the count arrived exactly once.
    if (!profileBroken && profileCount > 0 && static_cast<int>(profileParts.size()) == profileCount)
        for (const auto& [sequence, part] : profileParts) info.Icc.insert(info.Icc.end(), part.begin(), part.end());
    // TurnedUpright is set only for orientation values 2 to 8; the value 1, a missing tag or any
    // other value leaves it false.
    if (const auto orientation = info.Exif.empty() ? std::nullopt : ReadExifEntries(info.Exif))
        if (const auto tag = orientation->Number(ExifDirectory::Main, 0x0112); tag && *tag >= 2 && *tag <= 8)
            info.TurnedUpright = true;
    return info;
}

// zlib data inflated, refused past limit bytes.
bool Inflate(std::span<const uint8_t> data, size_t limit, std::vector<uint8_t>& out)
{
    // Zero-initialising leaves zalloc, zfree and opaque null, which makes zlib use its default
    // allocator.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    // Output passes through a 64 KB buffer and is appended only while the total stays within
    // limit. Crossing the limit turns the status into an error, which ends the loop and fails the
    // call, with out holding only the data before the block that crossed.
    std::vector<uint8_t> buffer(64 * 1024);
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const size_t got = buffer.size() - stream.avail_out;
        if (out.size() + got > limit) status = Z_MEM_ERROR;
        else out.insert(out.end(), buffer.begin(), buffer.begin() + got);
        if (status == Z_OK && got == 0 && stream.avail_in == 0) status = Z_DATA_ERROR;  // cut short
    }
    inflateEnd(&stream);
    // Only a complete stream counts; a buffer error, a data error or the limit all return false,
    // and out may keep partial data, which callers clear or discard.
    return status == Z_STREAM_END;
}

// An iTXt chunk's text when its keyword is the one asked for.
bool ReadInternationalText(std::span<const uint8_t> data, std::string_view keyword, std::string& text)
{
    // The keyword must match exactly and end at the chunk's first zero.
    const auto zero = std::ranges::find(data, 0);
    if (static_cast<size_t>(zero - data.begin()) != keyword.size() || !StartsWith(data, keyword)) return false;
    // Past the keyword's zero come a compression flag byte and a method byte. For
    // "XML:com.adobe.xmp", with 17 characters, the flag is at 18, the method at 19 and the
    // language tag starts at 20.
    size_t at = keyword.size() + 1;
    if (at + 2 > data.size()) return false;
    const bool compressed = data[at] != 0;
    at += 2;
    for (int skip = 0; skip < 2; ++skip) {  // the language tag and the translated keyword
        // Each of the two texts must end with a zero; a missing zero rejects the chunk.
        const auto end = std::find(data.begin() + static_cast<std::ptrdiff_t>(at), data.end(), 0);
        if (end == data.end()) return false;
        at = static_cast<size_t>(end - data.begin()) + 1;
    }
    const auto rest = data.subspan(at);
    if (!compressed) {
        text.assign(rest.begin(), rest.end());
        return true;
    }
    std::vector<uint8_t> inflated;
    // Compressed text gets the same 16 MB cap as profiles.
    if (!Inflate(rest, LargestProfile, inflated)) return false;
    text.assign(inflated.begin(), inflated.end());
    return true;
}

// Chunks start after the 8-byte signature. Each is a 4-byte length, a 4-byte type, the data and a
// 4-byte CRC, so the next chunk starts 12 plus the length further on. The CRC is not checked.
PhotoInformation ReadPng(std::span<const uint8_t> file)
{
    PhotoInformation info;
    size_t at = 8;
    while (at + 12 <= file.size()) {
        const uint32_t length = Big32(file, at);
        if (length > file.size() - at - 12) break;
        const std::string_view type(reinterpret_cast<const char*>(file.data() + at + 4), 4);
        const auto data = file.subspan(at + 8, length);
        if (type == "eXIf" && info.Exif.empty()) {
            info.Exif = Bytes(data);
        } else if (type == "iTXt" && info.Xmp.empty()) {
            // A chunk with another keyword, or one that fails, leaves Xmp empty, so a later iTXt
            // is still tried.
            ReadInternationalText(data, XmpKeyword, info.Xmp);
        } else if (type == "iCCP" && info.Icc.empty()) {
            const auto zero = std::ranges::find(data, 0);
            const size_t name = static_cast<size_t>(zero - data.begin());
            // iCCP data is a profile name, its zero and a compression-method byte that must be 0,
            // followed by the zlib stream. The stream is inflated straight into Icc, which is
            // cleared on failure so that a later iCCP chunk can still be read.
            if (zero != data.end() && name + 2 <= data.size() && data[name + 1] == 0)
                if (!Inflate(data.subspan(name + 2), LargestProfile, info.Icc)) info.Icc.clear();
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    return info;
}

// WebP chunks follow the 12-byte RIFF header as a 4-byte type, a little-endian length and data
// padded to an even size: a 5-byte chunk advances 8 + 5 + 1 = 14. Unlike the other readers, a
// later chunk of the same kind replaces an earlier one.
PhotoInformation ReadWebp(std::span<const uint8_t> file)
{
    PhotoInformation info;
    size_t at = 12;
    while (at + 8 <= file.size()) {
        const uint32_t length = Little32(file, at + 4);
        if (length > file.size() - at - 8) break;
        const std::string_view type(reinterpret_cast<const char*>(file.data() + at), 4);
        const auto data = file.subspan(at + 8, length);
        if (type == "ICCP") info.Icc = Bytes(data);
        else if (type == "EXIF") info.Exif = Bytes(StartsWith(data, ExifLead) ? data.subspan(ExifLead.size()) : data);
        else if (type == "XMP ") info.Xmp.assign(data.begin(), data.end());
        at += 8 + length + (length & 1);
    }
    return info;
}

// A TIFF's profile tag (34675) in its first directory.
PhotoInformation ReadTiff(std::span<const uint8_t> file)
{
    PhotoInformation info;
    // A TIFF has the header and directory layout the Exif reader parses, so the whole file is read
    // as Exif entries. The profile is taken only when its type is 7, raw bytes.
    const std::optional<ExifEntries> entries = ReadExifEntries(file);
    if (!entries) return info;
    if (const ExifEntry* profile = entries->Find(ExifDirectory::Main, 34675); profile && profile->Type == 7)
        info.Icc = profile->Value;
    return info;
}

void AppendSegment(std::vector<JpegSegment>& segments, int marker, std::string_view lead, std::span<const uint8_t> bytes)
{
    // An empty block writes nothing, and a block whose lead plus bytes exceeds a segment is
    // dropped whole rather than cut.
    if (bytes.empty() || lead.size() + bytes.size() > LargestSegment) return;
    JpegSegment segment{marker, {lead.begin(), lead.end()}};
    segment.Bytes.insert(segment.Bytes.end(), bytes.begin(), bytes.end());
    segments.push_back(std::move(segment));
}

PngChunk Chunk(const char (&type)[5], std::vector<uint8_t> data)
{
    PngChunk chunk;
    // Copies all five bytes of the literal, the four letters and the ending zero.
    std::memcpy(chunk.Type.data(), type, 5);
    chunk.Data = std::move(data);
    return chunk;
}

std::span<const uint8_t> AsBytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

PhotoInformation ReadPhotoInformation(std::span<const uint8_t> file)
{
    // JPEG is recognised by FF D8 followed by the next marker's FF.
    if (file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF) {
        PhotoInformation info = ReadJpeg(file);
        // A CMYK picture opens as sRGB: its inks' profile no longer describes the pixels.
        if (info.Icc.size() >= 20 && std::memcmp(info.Icc.data() + 16, "CMYK", 4) == 0) info.Icc.clear();
        return info;
    }
    static const uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (file.size() >= 8 && std::memcmp(file.data(), PngSignature, 8) == 0) return ReadPng(file);
    if (file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 && std::memcmp(file.data() + 8, "WEBP", 4) == 0)
        return ReadWebp(file);
    if (file.size() >= 8 && (std::memcmp(file.data(), "II*\0", 4) == 0 || std::memcmp(file.data(), "MM\0*", 4) == 0))
        return ReadTiff(file);
    // Any other format gives empty information.
    return {};
}

PhotoInformation ReadPhotoInformationFile(const std::string& path)
{
    // O_CLOEXEC keeps the descriptor out of any process started with exec.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat status {};
    PhotoInformation info;
    // Only regular, non-empty files are mapped: mmap refuses a zero length, and a pipe or device
    // has no size to map.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        const auto size = static_cast<size_t>(status.st_size);
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            // The readers copy every block into vectors and strings, so unmapping right after
            // leaves info intact.
            info = ReadPhotoInformation(std::span(static_cast<const uint8_t*>(mapped), size));
            ::munmap(mapped, size);
        }
    }
    ::close(fd);
    return info;
}

PhotoInformation InformationToWrite(const PhotoInformation& information, const PhotoKeeping& keeping, int32_t columns,
                                    int32_t rows)
{
    // The profile is kept whatever keeping says; everything else is copied only when
    // KeepInformation is set.
    PhotoInformation out;
    out.Icc = information.Icc;
    if (!keeping.KeepInformation) return out;
    out.Exif = information.Exif;
    // PrepareExifBlock is given the uprighting flag, the new size and the location choice. When it
    // fails, the Exif block is dropped rather than written unchanged.
    if (!out.Exif.empty() &&
        !PrepareExifBlock(out.Exif, {information.TurnedUpright, columns, rows, keeping.RemoveLocation}))
        out.Exif.clear();
    if (!information.Xmp.empty())
        out.Xmp = PreparedXmp(information.Xmp, {information.TurnedUpright, columns, rows, keeping.RemoveLocation});
    // Photoshop resources are written only when PreparedPhotoshopResources returns a value.
    if (!information.Iptc.empty())
        if (auto resources = PreparedPhotoshopResources(information.Iptc, keeping.RemoveLocation))
            out.Iptc = std::move(*resources);
    return out;
}

std::vector<JpegSegment> JpegPhotoSegments(const PhotoInformation& information)
{
    std::vector<JpegSegment> segments;
    AppendSegment(segments, 0xE1, ExifLead, information.Exif);
    AppendSegment(segments, 0xE1, XmpLead, AsBytes(information.Xmp));
    AppendSegment(segments, 0xED, PhotoshopLead, information.Iptc);
    // Each profile piece carries the 12-byte lead and two number bytes, leaving 65519 bytes of
    // profile. A 140000-byte profile gives (140000 + 65518) / 65519 = 3 pieces of 65519, 65519 and
    // 8962 bytes, and an empty profile gives none.
    constexpr size_t Part = LargestSegment - IccLead.size() - 2;
    const size_t parts = (information.Icc.size() + Part - 1) / Part;
    // The count must fit in one byte, so a profile needing more than 255 pieces is left out while
    // the other segments stay.
    if (parts > 255) return segments;
    for (size_t i = 0; i < parts; ++i) {
        JpegSegment segment{0xE2, {IccLead.begin(), IccLead.end()}};
        segment.Bytes.push_back(static_cast<uint8_t>(i + 1));
        segment.Bytes.push_back(static_cast<uint8_t>(parts));
        // The last piece takes only what remains.
        const auto part = std::span(information.Icc).subspan(i * Part, std::min(Part, information.Icc.size() - i * Part));
        segment.Bytes.insert(segment.Bytes.end(), part.begin(), part.end());
        segments.push_back(std::move(segment));
    }
    return segments;
}

std::vector<PngChunk> PngPhotoChunks(const PhotoInformation& information)
{
    std::vector<PngChunk> chunks;
    if (!information.Icc.empty()) {
        // iCCP data: the name "ICC Profile", its zero and compression method 0, followed by the
        // zlib stream.
        std::vector<uint8_t> data = {'I', 'C', 'C', ' ', 'P', 'r', 'o', 'f', 'i', 'l', 'e', 0, 0};
        // compressBound sizes the buffer for the worst case; compress2 writes the real size back
        // into size, and the data is cut to it. When compression fails, no iCCP chunk is written.
        uLongf size = compressBound(static_cast<uLong>(information.Icc.size()));
        const size_t lead = data.size();
        data.resize(lead + size);
        if (compress2(data.data() + lead, &size, information.Icc.data(), static_cast<uLong>(information.Icc.size()),
                      Z_BEST_COMPRESSION) == Z_OK) {
            data.resize(lead + size);
            chunks.push_back(Chunk("iCCP", std::move(data)));
        }
    }
    if (!information.Exif.empty()) chunks.push_back(Chunk("eXIf", information.Exif));
    if (!information.Xmp.empty()) {
        std::vector<uint8_t> data(XmpKeyword.begin(), XmpKeyword.end());
        data.insert(data.end(), {0, 0, 0, 0, 0});  // uncompressed, no language, no translated keyword
        data.insert(data.end(), information.Xmp.begin(), information.Xmp.end());
        chunks.push_back(Chunk("iTXt", std::move(data)));
    }
    return chunks;
}
