// CMYK JPEGs made with libjpeg open as the colours Little CMS computes from their inks: through
// the file's own profile, or the default CMYK profile when it has none, with Adobe's inverted
// inks read as such. The window's decoder and `run` agree within one level.
#include "cli/ToolRunner.h"
#include "imageio/CmykProfile.h"
#include "imageio/PhotoBlocks.h"
#include "imageio/PictureCodec.h"
#include "support/PhotoBlocksMade.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <lcms2.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Both sides are multiples of 8, so Inks fills exactly 6 x 4 whole blocks; the same sizes size
// every buffer below and are the decoded size the test asserts.
constexpr int Width = 48, Height = 32;

// Inks varying over the picture in 8 x 8 blocks, each block one colour.
std::vector<uint8_t> Inks()
{
    std::vector<uint8_t> inks(size_t{Width} * Height * 4);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // Example: pixel (20, 10) lies in block bx 2, by 1 and gets inks 100, 80, 90 and ((6 +
            // 1) % 5) * 60 = 120. The largest values are 5 * 50 = 250, 3 * 80 = 240, 8 * 30 = 240
            // and 4 * 60 = 240, so no ink wraps in uint8_t.
            const int bx = x / 8, by = y / 8;
            uint8_t* p = &inks[(static_cast<size_t>(y) * Width + x) * 4];
            p[0] = uint8_t(bx * 50);
            p[1] = uint8_t(by * 80);
            p[2] = uint8_t((bx + by) * 30);
            p[3] = uint8_t(((bx * 3 + by) % 5) * 60);
        }
    return inks;
}

// Writes the inks as a four-component CMYK JPEG at quality 100, with an Adobe marker and inverted
// rows when adobe is set, and with the profile embedded when it is not empty; it returns false if
// the file cannot be opened or closed.
bool WriteCmykJpeg(const std::string& path, const std::vector<uint8_t>& inks, bool adobe, const std::vector<uint8_t>& profile)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = Width;
    info.image_height = Height;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    info.write_Adobe_marker = adobe ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    // libjpeg takes extra markers only between jpeg_start_compress and the first scanline, so the
    // profile goes here.
    if (!profile.empty()) jpeg_write_icc_profile(&info, profile.data(), static_cast<unsigned>(profile.size()));
    std::vector<uint8_t> row(size_t{Width} * 4);
    while (info.next_scanline < info.image_height) {
        // next_scanline is the row about to be written, so it picks that row of the inks.
        const uint8_t* from = &inks[size_t{info.next_scanline} * Width * 4];
        // Adobe's programs store the inks inverted.
        for (size_t i = 0; i < row.size(); ++i) row[i] = adobe ? uint8_t(255 - from[i]) : from[i];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// The stored values as libjpeg decodes them, top row first.
std::vector<uint8_t> StoredInks(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Asking for JCS_CMYK returns the four stored values with no conversion, so an Adobe file's
    // values are still inverted here; LittleCmsColours undoes that.
    info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);
    std::vector<uint8_t> stored(size_t{Width} * Height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {&stored[size_t{info.output_scanline} * Width * 4]};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return stored;
}

// What Little CMS makes of the stored values, as red, green, blue.
std::vector<uint8_t> LittleCmsColours(const std::vector<uint8_t>& stored, const std::vector<uint8_t>& profile, bool inverted)
{
    // When inverted is set, TYPE_CMYK_8_REV makes Little CMS read each value as 255 minus itself,
    // matching what WriteCmykJpeg stored. If the transform cannot be made, the result stays all
    // zeros and the comparison in the test fails.
    cmsHPROFILE cmyk = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(cmyk, inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    std::vector<uint8_t> rgb(size_t{Width} * Height * 3);
    if (transform) cmsDoTransform(transform, stored.data(), rgb.data(), Width * Height);
    if (transform) cmsDeleteTransform(transform);
    cmsCloseProfile(cmyk);
    cmsCloseProfile(srgb);
    return rgb;
}

// A CMYK profile unlike the default: the inks as the complements of sRGB's primaries.
int SampleComplements(const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab)
{
    // Example: no ink gives k 1 and rgb (1, 1, 1), white; full cyan alone gives (0, 1, 1), sRGB's
    // cyan; full black gives 0 whatever the other inks are. The cargo is the sRGB to Lab transform
    // made in ComplementsProfile, and returning TRUE keeps the sampling going.
    const double k = 1 - in[3] / 65535.0;
    const double rgb[3] = {(1 - in[0] / 65535.0) * k, (1 - in[1] / 65535.0) * k, (1 - in[2] / 65535.0) * k};
    cmsCIELab lab;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(toLab), rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}

// Builds a version 4 output-class CMYK profile with a Lab connection space whose AToB0 pipeline is
// identity curves, a 9-point-per-ink grid filled by SampleComplements, and identity curves again.
std::vector<uint8_t> ComplementsProfile()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile(), lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(grid, SampleComplements, toLab, 0);
    cmsPipelineInsertStage(pipeline, cmsAT_BEGIN, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineInsertStage(pipeline, cmsAT_END, grid);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(profile, cmsSigAToB0Tag, pipeline);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipelineFree(pipeline);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    return photo::SavedProfile(profile);
}

// Adobe picks inverted storage with Adobe's marker; Embedded picks whether the file carries
// ComplementsProfile or the expected colours come from DefaultCmykProfile.
struct CmykCase {
    const char* Name;
    bool Adobe;
    bool Embedded;
};

class CmykJpeg : public testing::TestWithParam<CmykCase> {};

TEST_P(CmykJpeg, OpensAsLittleCmsComputesThroughTheProfileInWindowAndRun)
{
    const CmykCase& c = GetParam();
    TempFolder folder;
    const std::string input = folder.Path + "/inks.jpg", output = folder.Path + "/inverted.bmp";
    // The embedded profile differs from the default, so a decoder that ignored it would miss the
    // expected colours by far more than one level.
    const std::vector<uint8_t> embedded = c.Embedded ? ComplementsProfile() : std::vector<uint8_t>();
    ASSERT_TRUE(WriteCmykJpeg(input, Inks(), c.Adobe, embedded));
    const std::vector<uint8_t> expected =
        LittleCmsColours(StoredInks(input), c.Embedded ? embedded : DefaultCmykProfile(), c.Adobe);
    // The opened pixels are already RGB, so the file's CMYK profile must not travel with them as
    // the picture's profile.
    EXPECT_TRUE(ReadPhotoInformationFile(input).Icc.empty()) << "the inks' profile does not describe the opened pixels";

    std::string error;
    PixelGrid opened;
    ASSERT_TRUE(DecodePictureGrid(input, opened, error)) << error;
    const std::string Invert = std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/Invert.fil";
    // Runs the Invert filter on the same file through the command-line tool, so the tool's decoder
    // is checked too, through the inverted picture it saves.
    const ToolResult result = RunTool({"run", Invert, input, output}, folder.Path);
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    PixelGrid ran;
    ASSERT_TRUE(DecodePictureGrid(output, ran, error)) << error;
    ASSERT_EQ(opened.Columns, Width);
    ASSERT_EQ(opened.Rows, Height);
    ASSERT_EQ(ran.Columns, Width);

    int worst = 0, worstRun = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const uint8_t* want = &expected[(static_cast<size_t>(y) * Width + x) * 3];
            // Row Height - 1 - y of each decoded grid holds the file's row y, which is row y of
            // expected.
            const ColorQuad got = opened(x, Height - 1 - y), inverted = ran(x, Height - 1 - y);
            const int gotRgb[3] = {got.Red, got.Green, got.Blue}, ranRgb[3] = {inverted.Red, inverted.Green, inverted.Blue};
            for (int i = 0; i < 3; ++i) {
                worst = std::max(worst, std::abs(gotRgb[i] - want[i]));
                // An inverted pixel should be 255 minus the expected colour: want 200 and ran 55
                // give a difference of 0.
                worstRun = std::max(worstRun, std::abs(255 - ranRgb[i] - want[i]));
            }
        }
    // One level of rounding between the decoders and Little CMS is allowed on every channel.
    EXPECT_LE(worst, 1) << "opened";
    EXPECT_LE(worstRun, 1) << "through run";
}

INSTANTIATE_TEST_SUITE_P(Inks, CmykJpeg,
                         testing::Values(CmykCase{"AdobeInvertedWithProfile", true, true},
                                         CmykCase{"AdobeInvertedDefaultProfile", true, false},
                                         CmykCase{"PlainWithProfile", false, true},
                                         CmykCase{"PlainDefaultProfile", false, false}),
                         [](const testing::TestParamInfo<CmykCase>& info) { return std::string(info.param.Name); });

// The default profile is a press's, not the naive complements: full black ink on white
// paper prints a dark grey, not nothing.
TEST(DefaultCmykProfile, FullBlackInkIsADarkGreyAndNoInkThePaper)
{
    // Two pixels: black ink alone, then no ink at all; rgb[0] is the first pixel's red and rgb[4]
    // the second pixel's green.
    std::vector<uint8_t> inks = {0, 0, 0, 255, 0, 0, 0, 0};
    std::vector<uint8_t> rgb(6);
    const std::vector<uint8_t>& profile = DefaultCmykProfile();
    cmsHPROFILE cmyk = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    ASSERT_NE(cmyk, nullptr);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(cmyk, TYPE_CMYK_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(t, nullptr);
    cmsDoTransform(t, inks.data(), rgb.data(), 2);
    cmsDeleteTransform(t);
    cmsCloseProfile(cmyk);
    cmsCloseProfile(srgb);
    // Between 20 and 80 is a dark grey, far from the 0 the naive complements would give for full
    // black.
    EXPECT_GT(rgb[0], 20);
    EXPECT_LT(rgb[0], 80);
    // Bare paper comes out close to white.
    EXPECT_GT(rgb[4], 230);
}

}  // namespace
