// A photograph's information goes from the opened file to the saved one through `run`: the
// blocks as they were, with only what must change changed, and damaged blocks left out.
#include "cli/ToolRunner.h"
#include "imageio/PhotoBlocks.h"
#include "support/PhotoFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

const std::string Invert = std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/Invert.fil";

struct RoundTrip {
    const char* Name;
    const char* From;
    const char* To;
    bool LittleEndian;
    int Orientation;    // in the opened file
    bool LargeProfile;  // split over several JPEG segments
};

class PhotoRoundTrip : public testing::TestWithParam<RoundTrip> {};

// The stored picture is 24 x 16; a JPEG's orientation 6 opens it upright as 16 x 24.
TEST_P(PhotoRoundTrip, RunKeepsEveryBlockAndChangesOnlyWhatMust)
{
    const RoundTrip& c = GetParam();
    TempFolder folder;
    const std::string input = folder.Path + "/in." + c.From, output = folder.Path + "/out." + c.To;
    PhotoInformation written;
    written.Exif = photo::CameraExif(c.LittleEndian, c.Orientation, 24, 16);
    written.Xmp = photo::CameraXmp(c.Orientation, 24, 16);
    written.Iptc = photo::CameraIptc();
    written.Icc = photo::WideGamutProfile(c.LargeProfile);
    ASSERT_TRUE(photo::WritePhoto(input, photo::Gradient(24, 16), written));
    const PhotoInformation opened = ReadPhotoInformationFile(input);
    ASSERT_EQ(opened.Icc, written.Icc);
    ASSERT_EQ(opened.Exif, written.Exif);
    const bool fromJpeg = std::string(c.From) == "jpg";
    if (!fromJpeg) written.Iptc.clear();  // a PNG has no place for them

    const ToolResult result = RunTool({"run", Invert, input, output}, folder.Path);
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const bool turned = fromJpeg && c.Orientation != 1;
    photo::ExpectCarriedOver(opened, ReadPhotoInformationFile(output),
                             {turned ? 16 : 24, turned ? 24 : 16, turned ? 1 : c.Orientation,
                              fromJpeg && std::string(c.To) == "jpg"});
}

INSTANTIATE_TEST_SUITE_P(Photos, PhotoRoundTrip,
                         testing::Values(RoundTrip{"JpegTurnedToJpeg", "jpg", "jpg", true, 6, false},
                                         RoundTrip{"JpegToJpegLargeProfile", "jpg", "jpg", false, 1, true},
                                         RoundTrip{"PngToPng", "png", "png", false, 3, true},
                                         RoundTrip{"JpegTurnedToPng", "jpg", "png", false, 8, false},
                                         RoundTrip{"PngToJpeg", "png", "jpg", true, 1, false}),
                         [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.Name); });

PhotoInformation Camera() { return photo::CameraInformation(false, 1, photo::SrgbProfile()); }

TEST(PhotoKeeping, RemovingTheLocationTakesGpsFromExifXmpAndIptcAndKeepsTheRest)
{
    const PhotoInformation out = InformationToWrite(Camera(), {true, true}, 24, 16);
    const auto exif = ReadExifEntries(out.Exif);
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->Find(ExifDirectory::Main, 0x8825), nullptr);
    for (const ExifEntry& e : exif->Entries) EXPECT_NE(e.Directory, ExifDirectory::Gps);
    EXPECT_EQ(exif->Text(ExifDirectory::Main, 0x010F), "Pictacam");
    EXPECT_EQ(exif->Text(ExifDirectory::Exif, 0x9003), "2024:05:17 10:42:07");
    // Nothing of the position is left in the block's bytes either.
    const std::vector<uint8_t> north = photo::TiffWriter(false).Rationals(2, {{48, 1}, {51, 1}, {2400, 100}}).Value;
    EXPECT_EQ(std::search(out.Exif.begin(), out.Exif.end(), north.begin(), north.end()), out.Exif.end());
    EXPECT_EQ(out.Xmp.find("GPS"), std::string::npos);
    EXPECT_EQ(out.Xmp.find("Paris"), std::string::npos);
    EXPECT_NE(out.Xmp.find("A. Photographer"), std::string::npos);
    std::vector<int> datasets;
    for (const IptcRecord& r : ReadIptcRecords(out.Iptc)) datasets.push_back(r.Dataset);
    EXPECT_EQ(datasets, (std::vector<int>{80, 120, 116}));
}

TEST(PhotoKeeping, KeepingOffWritesTheProfileAlone)
{
    const PhotoInformation in = Camera();
    const PhotoInformation out = InformationToWrite(in, {false, false}, 24, 16);
    EXPECT_TRUE(out.Exif.empty() && out.Xmp.empty() && out.Iptc.empty());
    EXPECT_EQ(out.Icc, in.Icc);
}

// Blocks a reader cannot trust: each is left out, the others kept, and the file still saved.
TEST(PhotoKeeping, DamagedBlocksAreLeftOutAndTheFileStillSaves)
{
    TempFolder folder;
    PhotoInformation info = Camera();
    info.Exif[4] = 0x7F;  // the main directory far past the end
    info.Iptc.resize(info.Iptc.size() - 9);  // the last resource cut short
    const std::string path = folder.Path + "/damaged.jpg";
    ASSERT_TRUE(photo::WritePhoto(path, photo::Gradient(8, 8), info));
    const PhotoInformation opened = ReadPhotoInformationFile(path);
    std::string error;
    EncodeOptions options;
    options.Photo = &opened;
    ASSERT_TRUE(EncodePictureFile(photo::Gradient(8, 8), folder.Path + "/out.jpg", error, options)) << error;
    const PhotoInformation saved = ReadPhotoInformationFile(folder.Path + "/out.jpg");
    EXPECT_TRUE(saved.Exif.empty());
    EXPECT_TRUE(saved.Iptc.empty());
    EXPECT_FALSE(saved.Xmp.empty());
    EXPECT_EQ(saved.Icc, info.Icc);
}

// Two Exif blocks: the first decided the orientation and is the one kept. A profile whose
// segments do not fit together is left out.
TEST(PhotoBlocksReading, FirstExifBlockAndOnlyWholeProfiles)
{
    PhotoInformation first;
    first.Exif = photo::CameraExif(false, 6, 24, 16);
    first.Icc = photo::WideGamutProfile(true);
    std::vector<JpegSegment> segments = JpegPhotoSegments(first);
    ASSERT_GE(segments.size(), 3u);  // Exif and the profile's parts
    PhotoInformation second;
    second.Exif = photo::CameraExif(true, 1, 24, 16);
    segments.push_back(JpegPhotoSegments(second)[0]);
    std::vector<uint8_t> file = {0xFF, 0xD8};
    const auto put = [&](const JpegSegment& s) {
        const size_t length = s.Bytes.size() + 2;
        file.insert(file.end(), {0xFF, uint8_t(s.Marker), uint8_t(length >> 8), uint8_t(length)});
        file.insert(file.end(), s.Bytes.begin(), s.Bytes.end());
    };
    for (const JpegSegment& s : segments) put(s);
    PhotoInformation read = ReadPhotoInformation(file);
    EXPECT_EQ(read.Exif, first.Exif);
    EXPECT_TRUE(read.TurnedUpright);
    EXPECT_EQ(read.Icc, first.Icc);

    put(segments[1]);  // a part given twice
    EXPECT_TRUE(ReadPhotoInformation(file).Icc.empty());
}

}  // namespace

namespace {

// --strip writes the pixels and the profile; --strip-location keeps all but the location.
TEST(PhotoStripping, StripAndStripLocationOnTheCommandLine)
{
    TempFolder folder;
    const std::string input = folder.Path + "/in.jpg";
    PhotoInformation written = photo::CameraInformation(false, 1, photo::WideGamutProfile());
    ASSERT_TRUE(photo::WritePhoto(input, photo::Gradient(24, 16), written));

    ToolResult result = RunTool({"run", Invert, input, folder.Path + "/stripped.jpg", "--strip"}, folder.Path);
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const PhotoInformation stripped = ReadPhotoInformationFile(folder.Path + "/stripped.jpg");
    EXPECT_TRUE(stripped.Exif.empty() && stripped.Xmp.empty() && stripped.Iptc.empty());
    EXPECT_EQ(stripped.Icc, written.Icc);

    result = RunTool({"run", Invert, input, folder.Path + "/nowhere.png", "--strip-location"}, folder.Path);
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const PhotoInformation nowhere = ReadPhotoInformationFile(folder.Path + "/nowhere.png");
    const auto exif = ReadExifEntries(nowhere.Exif);
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->Find(ExifDirectory::Main, 0x8825), nullptr);
    EXPECT_EQ(exif->Text(ExifDirectory::Main, 0x0110), "Model Seven");
    EXPECT_EQ(nowhere.Xmp.find("GPS"), std::string::npos);
    EXPECT_EQ(nowhere.Icc, written.Icc);
}

}  // namespace

namespace {

// TIFF and WebP are written by Qt: the profile goes through its colour space, byte for byte.
TEST(PhotoKeeping, TiffAndWebpKeepTheProfile)
{
    TempFolder folder;
    const std::string input = folder.Path + "/in.png";
    const PhotoInformation written = photo::CameraInformation(false, 1, photo::WideGamutProfile());
    ASSERT_TRUE(photo::WritePhoto(input, photo::Gradient(24, 16), written));
    for (const char* type : {"tif", "webp"}) {
        if (!ReadsPictureType(type)) continue;
        const std::string output = folder.Path + "/out." + type;
        const ToolResult result = RunTool({"run", Invert, input, output}, folder.Path);
        ASSERT_EQ(result.ExitCode, 0) << type << ": " << result.Err;
        EXPECT_EQ(ReadPhotoInformationFile(output).Icc, written.Icc) << type;
    }
}

}  // namespace
