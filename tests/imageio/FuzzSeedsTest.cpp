// The picture decoders' fuzz target starts from JPEG seeds of every kind its parsers meet;
// each is a picture the decoders open, turned as its EXIF block says. The photo seeds carry
// the blocks of photo information.
#include "imageio/PhotoBlocks.h"
#include "imageio/PictureCodec.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct SeedCase {
    const char* Name;
    int Columns, Rows;  // as opened, upright
};

class JpegSeed : public testing::TestWithParam<SeedCase> {};

TEST_P(JpegSeed, IsInTheCorpusAndOpens)
{
    const std::string path = std::string(PICTAVO_SOURCE_DIR) + "/tests/fuzz/corpus/pictures/" + GetParam().Name;
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path << ": run scripts/fuzzseeds";
    EXPECT_LE(std::filesystem::file_size(path), 4096u) << "the fuzz runs take inputs up to 4096 bytes";
    PixelGrid grid;
    std::string error;
    ASSERT_TRUE(DecodePictureGrid(path, grid, error)) << error;
    EXPECT_EQ(grid.Columns, GetParam().Columns);
    EXPECT_EQ(grid.Rows, GetParam().Rows);
}

INSTANTIATE_TEST_SUITE_P(FuzzSeeds, JpegSeed,
                         testing::Values(SeedCase{"baseline.jpg", 24, 16}, SeedCase{"progressive.jpg", 24, 16},
                                         SeedCase{"grey-progressive.jpg", 17, 9}, SeedCase{"restarts.jpg", 32, 32},
                                         SeedCase{"exif-turned.jpg", 24, 16}, SeedCase{"exif-long.jpg", 24, 16},
                                         SeedCase{"exif-two-blocks.jpg", 16, 24},
                                         SeedCase{"cmyk-adobe.jpg", 16, 16}),
                         [](const testing::TestParamInfo<SeedCase>& info) {
                             std::string name;
                             for (const char* c = info.param.Name; *c && *c != '.'; ++c)
                                 if (*c != '-') name += *c;
                             return name;
                         });

}  // namespace

namespace {

// The photo information seeds carry every block the readers take apart.
TEST(PhotoSeeds, CarryEveryBlock)
{
    const std::string folder = std::string(PICTAVO_SOURCE_DIR) + "/tests/fuzz/corpus/pictures/";
    for (const char* name : {"photo.jpg", "photo.png", "photo-profile-parts.jpg"}) {
        ASSERT_TRUE(std::filesystem::is_regular_file(folder + name)) << name << ": run scripts/fuzzseeds";
        EXPECT_LE(std::filesystem::file_size(folder + name), 4096u) << name;
    }
    const PhotoInformation jpeg = ReadPhotoInformationFile(folder + "photo.jpg");
    EXPECT_FALSE(jpeg.Exif.empty() || jpeg.Xmp.empty() || jpeg.Iptc.empty() || jpeg.Icc.empty());
    const PhotoInformation png = ReadPhotoInformationFile(folder + "photo.png");
    EXPECT_FALSE(png.Exif.empty() || png.Xmp.empty() || png.Icc.empty());
    EXPECT_EQ(ReadPhotoInformationFile(folder + "photo-profile-parts.jpg").Icc.size(), 160u);
}

}  // namespace
