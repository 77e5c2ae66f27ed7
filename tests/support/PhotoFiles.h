#pragma once
// Photographs made by the tests: the blocks of PhotoBlocksMade.h put into JPEG and PNG files
// as a camera or an editor would, and what a saved file must hold of them.
#include "document/PhotoInformation.h"
#include "document/PixelGrid.h"
#include "imageio/ExifBlock.h"
#include "imageio/PhotoBlocks.h"
#include "imageio/PhotoshopResources.h"
#include "imageio/PictureCodec.h"
#include "imageio/XmpPacket.h"
#include "support/PhotoBlocksMade.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace photo {

// A grid of the size with a gradient, bottom-up as documents hold pictures.
inline PixelGrid Gradient(int32_t width, int32_t height)
{
    PixelGrid grid;
    grid.Allocate(0, width - 1, 0, height - 1);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            grid(x, y) = ColorQuad{uint8_t(x * 7), uint8_t(y * 11), uint8_t(x + y), 255};
    return grid;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The grid written as the path's type without information, then the blocks put in as they
// are (WithBlocks).
inline bool WritePhoto(const std::string& path, const PixelGrid& grid, const PhotoInformation& information)
{
    std::string error;
    return EncodePictureFile(grid, path, error) && WriteBytes(path, WithBlocks(ReadBytes(path), information));
}

// What the saved file must hold of the opened one's information.
struct Carried {
    int32_t Columns = 0, Rows = 0;  // the saved picture's
    int Orientation = 1;            // the saved orientation tag
    bool Iptc = true;               // the target format holds the Photoshop resources
};

// Every Exif entry kept byte for byte except the orientation and pixel sizes, which say
// what they must, and the thumbnail, which is gone; the XMP's properties likewise; the IPTC
// records kept with the thumbnail resource gone; the profile byte for byte.
inline void ExpectCarriedOver(const PhotoInformation& in, const PhotoInformation& out, const Carried& expected)
{
    EXPECT_EQ(out.Icc, in.Icc) << "the profile";
    const auto before = ReadExifEntries(in.Exif), after = ReadExifEntries(out.Exif);
    ASSERT_TRUE(before && after) << "the Exif block";
    EXPECT_EQ(after->LittleEndian, before->LittleEndian);
    size_t compared = 0;
    for (const ExifEntry& e : before->Entries) {
        if (e.Directory == ExifDirectory::Thumbnail) continue;
        const ExifEntry* kept = after->Find(e.Directory, e.Tag);
        ASSERT_NE(kept, nullptr) << "tag " << std::hex << e.Tag;
        if (e.Tag == 0x0112 || e.Tag == 0xA002 || e.Tag == 0xA003) continue;
        if (e.Directory == ExifDirectory::Main && (e.Tag == 0x8769 || e.Tag == 0x8825)) continue;  // offsets
        EXPECT_EQ(kept->Value, e.Value) << "tag " << std::hex << e.Tag;
        ++compared;
    }
    EXPECT_GE(compared, 12u);
    EXPECT_EQ(after->Number(ExifDirectory::Main, 0x0112), expected.Orientation);
    EXPECT_EQ(after->Number(ExifDirectory::Exif, 0xA002), expected.Columns);
    EXPECT_EQ(after->Number(ExifDirectory::Exif, 0xA003), expected.Rows);
    for (const ExifEntry& e : after->Entries) EXPECT_NE(e.Directory, ExifDirectory::Thumbnail) << "a thumbnail";

    EXPECT_EQ(XmpValue(out.Xmp, "tiff:Orientation"), std::to_string(expected.Orientation));
    EXPECT_EQ(XmpValue(out.Xmp, "exif:PixelXDimension"), std::to_string(expected.Columns));
    EXPECT_EQ(XmpValue(out.Xmp, "exif:PixelYDimension"), std::to_string(expected.Rows));
    for (const char* name : {"exif:GPSLatitude", "exif:GPSLongitude", "photoshop:City"})
        EXPECT_EQ(XmpValue(out.Xmp, name), XmpValue(in.Xmp, name)) << name;
    EXPECT_NE(out.Xmp.find("<rdf:li>A. Photographer</rdf:li>"), std::string::npos);

    if (!expected.Iptc) return;
    const auto records = ReadIptcRecords(in.Iptc), kept = ReadIptcRecords(out.Iptc);
    ASSERT_EQ(kept.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(kept[i].Value, records[i].Value);
    static const uint8_t ThumbnailResource[6] = {'8', 'B', 'I', 'M', 0x04, 0x0C};
    EXPECT_EQ(std::search(out.Iptc.begin(), out.Iptc.end(), std::begin(ThumbnailResource), std::end(ThumbnailResource)),
              out.Iptc.end())
        << "the thumbnail resource";
}

}  // namespace photo
