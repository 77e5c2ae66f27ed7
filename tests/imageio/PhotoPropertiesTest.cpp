// Image > Properties' rows, read from photographs the tests make: what a camera's Exif says,
// what only XMP says, a damaged block, and a picture never saved.
#include "imageio/PhotoProperties.h"
#include "support/PhotoFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each written file must be smaller than this and is then extended to it. The File size row is
// therefore always the same: 12,345 / 1024 = 12.06, shown as 12.1 KB.
constexpr size_t PaddedBytes = 12345;  // every file is padded to this, for a known file size

// The camera's Exif with the far side of the world's location, ISO and a 35 mm focal length.
std::vector<uint8_t> SouthWestExif()
{
    photo::TiffWriter t(true);
    // Directory 0 is the main one. The Exif pointer (0x8769) links it to directory 1 and the GPS
    // pointer (0x8825) to directory 2.
    t.Directories.resize(3);
    t.Directories[0].Entries = {t.Ascii(0x010F, "Pictacam"), t.Ascii(0x0110, "Pictacam Nine"), t.Pointer(0x8769, 1),
                                t.Pointer(0x8825, 2)};
    // Exposure time 2/1 shows as "2 s". Tag 0x8827 gives ISO 400. Focal length 45/10 is 4.5 mm,
    // and 0xA405 adds "26 mm on 35 mm film". No f-number is given, so the Exposure row has none.
    t.Directories[1].Entries = {t.Rationals(0x829A, {{2, 1}}), t.Short(0x8827, 400),
                                t.Ascii(0x9003, "2023:12:31 23:59:59"), t.Rationals(0x920A, {{45, 10}}),
                                t.Short(0xA405, 26)};
    // Seconds 1/2 show as 52'00.5". The S and W references put the location south and west.
    t.Directories[2].Entries = {t.Ascii(0x0001, "S"), t.Rationals(0x0002, {{33, 1}, {52, 1}, {1, 2}}),
                                t.Ascii(0x0003, "W"), t.Rationals(0x0004, {{151, 1}, {12, 1}, {36, 1}})};
    return t.Bytes();
}

std::string EditorXmp()
{
    // Here only XMP gives the details. Latitude 51.4 minutes is 51'24.0". Longitude is written as
    // an element rather than an attribute, and Make and Model join into "Pictacam Model Eight".
    return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description rdf:about='' tiff:Make='Pictacam' tiff:Model='Model Eight' "
           "exif:DateTimeOriginal='2022-01-02T03:04:05' exifEX:LensModel='Pictalens 35mm' exif:GPSLatitude='48,51.4N'>"
           "<exif:GPSLongitude>2,17,40E</exif:GPSLongitude></rdf:Description></rdf:RDF></x:xmpmeta>";
}

struct PropertiesCase {
    const char* Name;
    const char* File;  // written as this type, or "" for a picture never saved
    PhotoInformation Information;
    std::vector<PropertyRow> Expected;
};

class PhotoPropertiesRows : public testing::TestWithParam<PropertiesCase> {};

TEST_P(PhotoPropertiesRows, ShowWhatTheFileHolds)
{
    const PropertiesCase& c = GetParam();
    TempFolder folder;
    std::string path;
    // A picture never saved skips the file round trip; path stays empty, so the Format and File
    // size rows read "Not saved".
    PhotoInformation opened = c.Information;
    if (*c.File) {
        path = folder.Path + "/photo." + c.File;
        ASSERT_TRUE(photo::WritePhoto(path, photo::Gradient(24, 16), c.Information));
        ASSERT_LT(std::filesystem::file_size(path), PaddedBytes);
        // Padding comes after writing, so the reader sees the padded file.
        std::filesystem::resize_file(path, PaddedBytes);
        opened = ReadPhotoInformationFile(path);
    }
    EXPECT_EQ(PhotoPropertyRows(opened, 24, 16, path), c.Expected);
}

const std::string FileRows = "12.1 KB (12,345 bytes)";

// In SouthWestPng the expected Camera row is the model alone, since it already begins with the
// make. In DamagedBlocks the Exif header claims 9 entries but holds none, so none of its rows
// appear; the four-byte profile is shown as "Unnamed profile".
INSTANTIATE_TEST_SUITE_P(
    Photos, PhotoPropertiesRows,
    testing::Values(
        PropertiesCase{"CameraJpeg", "jpg", photo::CameraInformation(true, 1, photo::WideGamutProfile()),
                       {{"Size", "24 \u00D7 16 pixels"},
                        {"Format", "JPEG"},
                        {"File size", FileRows},
                        {"Colour profile", "RGB built-in"},
                        {"Camera", "Pictacam Model Seven"},
                        {"Lens", "Pictalens 50mm"},
                        {"Date taken", "2024-05-17 10:42:07"},
                        {"Exposure", "1/250 s, f/2.8"},
                        {"Focal length", "50 mm"},
                        {"Location", "48\u00B051'24.0\" N, 2\u00B017'40.0\" E"}}},
        PropertiesCase{"SouthWestPng", "png", PhotoInformation{SouthWestExif(), "", {}, photo::SrgbProfile()},
                       {{"Size", "24 \u00D7 16 pixels"},
                        {"Format", "PNG"},
                        {"File size", FileRows},
                        {"Colour profile", "sRGB built-in"},
                        {"Camera", "Pictacam Nine"},
                        {"Date taken", "2023-12-31 23:59:59"},
                        {"Exposure", "2 s, ISO 400"},
                        {"Focal length", "4.5 mm (26 mm on 35 mm film)"},
                        {"Location", "33\u00B052'00.5\" S, 151\u00B012'36.0\" W"}}},
        PropertiesCase{"OnlyXmp", "png", PhotoInformation{{}, EditorXmp(), {}, {}},
                       {{"Size", "24 \u00D7 16 pixels"},
                        {"Format", "PNG"},
                        {"File size", FileRows},
                        {"Colour profile", "None (shown as sRGB)"},
                        {"Camera", "Pictacam Model Eight"},
                        {"Lens", "Pictalens 35mm"},
                        {"Date taken", "2022-01-02 03:04:05"},
                        {"Location", "48\u00B051'24.0\" N, 2\u00B017'40.0\" E"}}},
        // A block cut short and a profile that is no profile: their rows are left out or said so.
        PropertiesCase{"DamagedBlocks", "", PhotoInformation{{'I', 'I', 42, 0, 8, 0, 0, 0, 9}, "", {}, {1, 2, 3, 4}},
                       {{"Size", "24 \u00D7 16 pixels"},
                        {"Format", "Not saved"},
                        {"File size", "Not saved"},
                        {"Colour profile", "Unnamed profile"}}}),
    [](const testing::TestParamInfo<PropertiesCase>& info) { return std::string(info.param.Name); });

}  // namespace
