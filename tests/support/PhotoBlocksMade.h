#pragma once
// Photo information made by the tests: an Exif block with camera data, a location and a
// thumbnail, an XMP packet, Photoshop resources with IPTC records and a thumbnail, and colour
// profiles made with Little CMS. Plain C++, so the fuzz seeds are made from them too.
#include "document/PhotoInformation.h"
#include "imageio/PhotoBlocks.h"

#include <lcms2.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace photo {

// A TIFF structure written entry by entry; values longer than four bytes go after all the
// directories, as cameras lay them out.
class TiffWriter {
public:
    explicit TiffWriter(bool little) : Little(little) {}

    struct Entry {
        uint16_t Tag, Type;
        uint32_t Count;
        std::vector<uint8_t> Value;  // already in the block's order
        int Points = -1;             // the index of a directory this entry points to
    };
    struct Directory {
        std::vector<Entry> Entries;
        int Next = -1;  // the directory linked after this one
    };
    std::vector<Directory> Directories;
    std::vector<uint8_t> Tail;  // bytes after everything (a thumbnail)

    std::vector<uint8_t> U16(uint32_t v) const
    {
        return Little ? std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)} : std::vector<uint8_t>{uint8_t(v >> 8), uint8_t(v)};
    }
    std::vector<uint8_t> U32(uint32_t v) const
    {
        std::vector<uint8_t> a = U16(Little ? v & 0xFFFF : v >> 16), b = U16(Little ? v >> 16 : v & 0xFFFF);
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    Entry Ascii(uint16_t tag, const std::string& text) const
    {
        std::vector<uint8_t> v(text.begin(), text.end());
        v.push_back(0);
        return {tag, 2, static_cast<uint32_t>(v.size()), v};
    }
    Entry Short(uint16_t tag, uint32_t value) const { return {tag, 3, 1, U16(value)}; }
    Entry Long(uint16_t tag, uint32_t value) const { return {tag, 4, 1, U32(value)}; }
    Entry Rationals(uint16_t tag, const std::vector<std::pair<uint32_t, uint32_t>>& values) const
    {
        std::vector<uint8_t> v;
        for (const auto& [n, d] : values) {
            const auto a = U32(n), b = U32(d);
            v.insert(v.end(), a.begin(), a.end());
            v.insert(v.end(), b.begin(), b.end());
        }
        return {tag, 5, static_cast<uint32_t>(values.size()), v};
    }
    Entry Pointer(uint16_t tag, int directory) const { return {tag, 4, 1, U32(0), directory}; }

    // The block; thumbnailOffsetTag's value (if any entry has it) becomes the tail's offset.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint32_t> offsets;
        uint32_t at = 8;
        for (const Directory& d : Directories) {
            offsets.push_back(at);
            at += 2 + 12 * static_cast<uint32_t>(d.Entries.size()) + 4;
        }
        uint32_t valuesAt = at;
        std::vector<uint8_t> values;
        std::vector<uint8_t> out = {uint8_t(Little ? 'I' : 'M'), uint8_t(Little ? 'I' : 'M')};
        append(out, U16(42));
        append(out, U32(8));
        uint32_t valuesSize = 0;
        for (const Directory& d : Directories)
            for (const Entry& e : d.Entries)
                if (e.Value.size() > 4) valuesSize += static_cast<uint32_t>(e.Value.size() + (e.Value.size() & 1));
        const uint32_t tailAt = valuesAt + valuesSize;
        for (size_t i = 0; i < Directories.size(); ++i) {
            const Directory& d = Directories[i];
            append(out, U16(static_cast<uint32_t>(d.Entries.size())));
            for (const Entry& e : d.Entries) {
                append(out, U16(e.Tag));
                append(out, U16(e.Type));
                append(out, U32(e.Count));
                std::vector<uint8_t> value = e.Value;
                if (e.Points >= 0) value = U32(offsets[e.Points]);
                if (e.Tag == 0x0201) value = U32(tailAt);
                if (value.size() > 4) {
                    append(out, U32(valuesAt + static_cast<uint32_t>(values.size())));
                    append(values, value);
                    if (value.size() & 1) values.push_back(0);
                } else {
                    value.resize(4, 0);
                    append(out, value);
                }
            }
            append(out, U32(d.Next >= 0 ? offsets[d.Next] : 0));
        }
        append(out, values);
        append(out, Tail);
        return out;
    }

private:
    bool Little;
    static void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); }
};

inline constexpr int ThumbnailBytes = 300;

// The Exif block of a camera photograph: orientation as given, pixel size tags of the stored
// picture, the camera, exposure, a GPS position and a thumbnail.
inline std::vector<uint8_t> CameraExif(bool little, int orientation, uint32_t width, uint32_t height)
{
    TiffWriter t(little);
    t.Directories.resize(4);  // main, Exif, GPS, thumbnail
    t.Directories[0].Entries = {t.Ascii(0x010F, "Pictacam"), t.Ascii(0x0110, "Model Seven"), t.Short(0x0112, orientation),
                                t.Ascii(0x013B, "A. Photographer"), t.Ascii(0x8298, "(c) A. Photographer"),
                                t.Pointer(0x8769, 1), t.Pointer(0x8825, 2)};
    t.Directories[0].Next = 3;
    t.Directories[1].Entries = {t.Rationals(0x829A, {{1, 250}}), t.Rationals(0x829D, {{28, 10}}),
                                t.Ascii(0x9003, "2024:05:17 10:42:07"), t.Rationals(0x920A, {{50, 1}}),
                                t.Short(0xA002, width), t.Short(0xA003, height), t.Ascii(0xA434, "Pictalens 50mm")};
    t.Directories[2].Entries = {t.Ascii(0x0001, "N"), t.Rationals(0x0002, {{48, 1}, {51, 1}, {2400, 100}}),
                                t.Ascii(0x0003, "E"), t.Rationals(0x0004, {{2, 1}, {17, 1}, {4000, 100}})};
    t.Directories[3].Entries = {t.Long(0x0201, 0), t.Long(0x0202, ThumbnailBytes)};
    t.Tail.assign(ThumbnailBytes, 0xD8);
    return t.Bytes();
}

inline std::string CameraXmp(int orientation, uint32_t width, uint32_t height)
{
    return "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
           "<rdf:Description rdf:about='' xmlns:tiff='http://ns.adobe.com/tiff/1.0/' "
           "xmlns:exif='http://ns.adobe.com/exif/1.0/' xmlns:dc='http://purl.org/dc/elements/1.1/' "
           "xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/' tiff:Orientation='" +
           std::to_string(orientation) + "' exif:GPSLatitude='48,51.4N' photoshop:City='Paris'>\n"
           "<exif:PixelXDimension>" + std::to_string(width) + "</exif:PixelXDimension>\n"
           "<exif:PixelYDimension>" + std::to_string(height) + "</exif:PixelYDimension>\n"
           "<exif:GPSLongitude>2,17.6667E</exif:GPSLongitude>\n"
           "<dc:creator><rdf:Seq><rdf:li>A. Photographer</rdf:li></rdf:Seq></dc:creator>\n"
           "</rdf:Description></rdf:RDF></x:xmpmeta>\n" +
           std::string(200, ' ') + "\n<?xpacket end='w'?>";
}

inline void AppendResource(std::vector<uint8_t>& out, uint16_t id, const std::vector<uint8_t>& data)
{
    out.insert(out.end(), {'8', 'B', 'I', 'M', uint8_t(id >> 8), uint8_t(id), 0, 0});
    const auto size = static_cast<uint32_t>(data.size());
    out.insert(out.end(), {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)});
    out.insert(out.end(), data.begin(), data.end());
    if (size & 1) out.push_back(0);
}

inline std::vector<uint8_t> IptcDataset(uint8_t dataset, const std::string& value)
{
    std::vector<uint8_t> r(5 + value.size());
    r[0] = 0x1C;
    r[1] = 2;
    r[2] = dataset;
    r[3] = uint8_t(value.size() >> 8);
    r[4] = uint8_t(value.size());
    std::copy(value.begin(), value.end(), r.begin() + 5);
    return r;
}

// Photoshop resources: IPTC by-line, caption, city and country, their digest and a thumbnail.
inline std::vector<uint8_t> CameraIptc()
{
    std::vector<uint8_t> records;
    for (const auto& r : {IptcDataset(80, "A. Photographer"), IptcDataset(120, "A bridge at dawn"), IptcDataset(90, "Paris"),
                          IptcDataset(101, "France"), IptcDataset(116, "(c) A. Photographer")})
        records.insert(records.end(), r.begin(), r.end());
    std::vector<uint8_t> out;
    AppendResource(out, 0x0404, records);
    AppendResource(out, 0x0425, std::vector<uint8_t>(16, 0xAB));
    AppendResource(out, 0x040C, std::vector<uint8_t>(64, 0xD8));
    return out;
}

inline std::vector<uint8_t> SavedProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// A wide-gamut profile from known primaries (Adobe RGB's, gamma 2.2); with large set, its
// curves are tabulated finely enough that the profile needs several JPEG segments.
inline std::vector<uint8_t> WideGamutProfile(bool large = false)
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* curve = nullptr;
    if (large) {
        std::vector<cmsUInt16Number> table(40000);
        for (size_t i = 0; i < table.size(); ++i) {
            const double x = double(i) / double(table.size() - 1);
            table[i] = static_cast<cmsUInt16Number>(65535.0 * std::pow(x, 2.2) + 0.5);
        }
        curve = cmsBuildTabulatedToneCurve16(nullptr, static_cast<cmsUInt32Number>(table.size()), table.data());
    } else {
        curve = cmsBuildGamma(nullptr, 2.2);
    }
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return SavedProfile(profile);
}

inline std::vector<uint8_t> SrgbProfile() { return SavedProfile(cmsCreate_sRGBProfile()); }

// Every block a camera and an editor leave, with the profile given.
inline PhotoInformation CameraInformation(bool little, int orientation, std::vector<uint8_t> profile)
{
    PhotoInformation info;
    info.Exif = CameraExif(little, orientation, 24, 16);
    info.Xmp = CameraXmp(orientation, 24, 16);
    info.Iptc = CameraIptc();
    info.Icc = std::move(profile);
    return info;
}

// A JPEG's or PNG's bytes with the blocks put in as they are (nothing changed, the thumbnails
// kept), right after the start (JPEG) or the header (PNG).
inline std::vector<uint8_t> WithBlocks(std::vector<uint8_t> bytes, const PhotoInformation& information)
{
    std::vector<uint8_t> inserted;
    if (bytes.size() > 3 && bytes[0] == 0xFF) {
        for (const JpegSegment& s : JpegPhotoSegments(information)) {
            const size_t length = s.Bytes.size() + 2;
            inserted.insert(inserted.end(), {0xFF, uint8_t(s.Marker), uint8_t(length >> 8), uint8_t(length)});
            inserted.insert(inserted.end(), s.Bytes.begin(), s.Bytes.end());
        }
        bytes.insert(bytes.begin() + 2, inserted.begin(), inserted.end());
        return bytes;
    }
    for (const PngChunk& c : PngPhotoChunks(information)) {
        const auto size = static_cast<uint32_t>(c.Data.size());
        std::vector<uint8_t> chunk = {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)};
        chunk.insert(chunk.end(), c.Type.begin(), c.Type.begin() + 4);
        chunk.insert(chunk.end(), c.Data.begin(), c.Data.end());
        const auto crc = static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), chunk.data() + 4, static_cast<uInt>(chunk.size() - 4)));
        chunk.insert(chunk.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
        inserted.insert(inserted.end(), chunk.begin(), chunk.end());
    }
    bytes.insert(bytes.begin() + 33, inserted.begin(), inserted.end());  // after the signature and IHDR
    return bytes;
}

}  // namespace photo
