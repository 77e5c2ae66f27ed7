// The Image Blender's picture is turned into the document's colour profile with Little CMS
// before it is blended, from its own profile or, without one, from sRGB: loaded from a file
// and taken from the clipboard.
#include "MainWindowFixture.h"

#include "files/PictureFiles.h"
#include "support/PhotoFiles.h"
#include "tools/Blending.h"
#include "tools/ui/FrmImageBlend.h"

#include <QClipboard>
#include <QPushButton>
#include <QTest>

#include <lcms2.h>

namespace {

// The colours Little CMS gives for a grid's from one profile to another (empty: sRGB).
PixelGrid LittleCms(const std::vector<uint8_t>& from, const std::vector<uint8_t>& to, const PixelGrid& grid)
{
    // An empty profile stands for sRGB, so both sides are built the same way whether or not a case
    // has a wide-gamut profile.
    const auto open = [](const std::vector<uint8_t>& p) {
        return p.empty() ? cmsCreate_sRGBProfile() : cmsOpenProfileFromMem(p.data(), static_cast<cmsUInt32Number>(p.size()));
    };
    cmsHPROFILE a = open(from), b = open(to);
    // BGRA byte order matches ColorQuad, whose first field is blue, and cmsFLAGS_COPY_ALPHA
    // carries alpha over untouched so only colour is converted.
    cmsHTRANSFORM t = cmsCreateTransform(a, TYPE_BGRA_8, b, TYPE_BGRA_8, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
    // The output starts as a copy, so it has the grid's bounds before the transform overwrites its
    // pixels.
    PixelGrid out = grid;
    cmsDoTransform(t, grid.Data(), out.Data(), static_cast<cmsUInt32Number>(grid.Size()));
    // The transform is freed before the profiles it was built from.
    cmsDeleteTransform(t);
    cmsCloseProfile(a);
    cmsCloseProfile(b);
    return out;
}

struct BlendCase {
    const char* Name;
    bool DocumentWide;
    bool PictureWide;
    // The clipboard image carries no profile, so the clipboard case keeps PictureWide false and is
    // expected to read as sRGB.
    bool FromClipboard;  // else a PNG file
};

struct BlendProfiles : MainWindowFixture, testing::WithParamInterface<BlendCase> {};

TEST_P(BlendProfiles, ThePictureIsBlendedInTheDocumentsColours)
{
    const BlendCase& c = GetParam();
    const std::vector<uint8_t> wide = photo::WideGamutProfile();
    const std::vector<uint8_t> documentProfile = c.DocumentWide ? wide : std::vector<uint8_t>();
    const std::vector<uint8_t> pictureProfile = c.PictureWide ? wide : std::vector<uint8_t>();
    Start();
    ASSERT_TRUE(CreateTitledPicture(Window.State, "Sketch", 39, 29));
    Window.State.Photo.Icc = documentProfile;
    const PixelGrid picture = photo::Gradient(24, 16);
    if (c.FromClipboard) {
        QImage image(24, 16, QImage::Format_RGB32);
        // The grid's row 0 is the bottom row while QImage's row 0 is the top, so picture row 15 -
        // y fills image row y; for example, image row 0 takes grid row 15.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                const ColorQuad q = picture(x, 15 - y);
                image.setPixel(x, y, qRgb(q.Red, q.Green, q.Blue));
            }
        QApplication::clipboard()->setImage(image);
        Window.mnuImgBlend->trigger();
        QTest::mouseClick(Window.ImageBlend->CmdFromClipboard, Qt::LeftButton);
    } else {
        const std::string path = PathOf("blend.png");
        PhotoInformation information;
        information.Icc = pictureProfile;
        ASSERT_TRUE(photo::WritePhoto(path, picture, information));
        ASSERT_TRUE(LoadBlendPicture(Window.State, path));
    }
    ASSERT_TRUE(Window.State.BlendImageLoaded);
    // Matching profiles must leave the picture exactly as it was; otherwise the test compares
    // against Little CMS's own output.
    const PixelGrid expected = pictureProfile == documentProfile ? picture : LittleCms(pictureProfile, documentProfile, picture);
    int worst = 0;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            const ColorQuad got = Window.State.BlendPixels(x, y);
            const ColorQuad want = expected(x, y);
            // Only the largest channel difference over all pixels is kept, and it may be at most 1
            // to allow for rounding.
            worst = std::max({worst, std::abs(got.Red - want.Red), std::abs(got.Green - want.Green),
                              std::abs(got.Blue - want.Blue)});
            ASSERT_EQ(got.Alpha, OpenedAlpha);
        }
    EXPECT_LE(worst, 1);
}

// Each instance takes its Name as the test name.
INSTANTIATE_TEST_SUITE_P(Profiles, BlendProfiles,
                         testing::Values(BlendCase{"SrgbFileIntoWideDocument", true, false, false},
                                         BlendCase{"WideFileIntoSrgbDocument", false, true, false},
                                         BlendCase{"WideFileIntoWideDocumentUnchanged", true, true, false},
                                         BlendCase{"ClipboardIntoWideDocument", true, false, true},
                                         BlendCase{"SrgbFileIntoSrgbDocumentUnchanged", false, false, false}),
                         [](const testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.Name); });

}  // namespace
