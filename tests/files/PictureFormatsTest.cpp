/*
 * Tests the format helpers, each judged from the extension of the path's last component compared
 * without regard to case. WritableFormatFor maps that extension to a writer or nullptr.
 * WritesAsPlainBitmap and WritesFormatOf tell whether a save is a bitmap and whether the name says
 * so. WithWritableExtension makes a typed name end in a written format. FormatSizeRefusal gives
 * the reason a format cannot hold a picture's size, or an empty string.
 */
#include "files/PictureFormats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WritableFormatFor, FindsTheFormatByExtensionInAnyCase)
{
    // "jpeg" shares the "jpg" writer and "tif" the "tiff" one. GIF is read but not written. A dot
    // in a folder is no extension. "k." has an empty extension. "l.pn" and "m.tiffx" show that the
    // whole extension must match, not a prefix.
    const std::pair<const char*, const char*> cases[] = {
        {"a.bmp", "bmp"},   {"b.JPG", "jpg"},         {"c.jpeg", "jpg"},     {"d.Png", "png"},
        {"e.tif", "tiff"},  {"f.TIFF", "tiff"},       {"g.webp", "webp"},    {"/x.y/h.png", "png"},
        {"i.gif", nullptr}, {"no-extension", nullptr}, {"/x.png/j", nullptr}, {"k.", nullptr},
        {"l.pn", nullptr},  {"m.tiffx", nullptr},
    };
    for (const auto& [path, writer] : cases) {
        const WritableFormat* format = WritableFormatFor(path);
        if (!writer) {
            EXPECT_EQ(format, nullptr) << path;
        } else {
            ASSERT_NE(format, nullptr) << path;
            EXPECT_EQ(format->Writer, writer) << path;
        }
    }
}

// Which names a save writes as a bitmap, and whether the bitmap is what the name promises.
TEST(WritesAsPlainBitmap, TakesBitmapNamesAndNamesOfNoWrittenFormat)
{
    struct Case {
        const char* Path;
        bool Bitmap, Promised;
    };
    // Any name no writer claims is saved as a bitmap, but only .bmp and .dib promise one.
    // "/x.y/.Bmp" shows that a name starting with a dot still counts as that extension.
    const Case cases[] = {
        {"a.bmp", true, true},      {"a.BMP", true, true},    {"a.dib", true, true},      {"a.png", false, true},
        {"a.jpeg", false, true},    {"a.gif", true, false},   {"a.xyz", true, false},     {"photo", true, false},
        {"/x.png/j", true, false},  {"/x.y/.Bmp", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WritesAsPlainBitmap(c.Path), c.Bitmap) << c.Path;
        EXPECT_EQ(WritesFormatOf(c.Path), c.Promised) << c.Path;
    }
    // The extension comes back lower-cased, without the dot, and is empty when there is none.
    EXPECT_EQ(PictureExtension("/x.y/Photo.TiF"), "tif");
    EXPECT_EQ(PictureExtension("/x.y/photo"), "");
}

struct NameCase {
    const char* Name;
    std::string Typed, Chosen, Written;
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Name; }

struct WrittenNames : ::testing::TestWithParam<NameCase> {};

TEST_P(WrittenNames, EndInAWrittenFormat)
{
    // The typed name keeps a written extension of any case. Otherwise the chosen format's
    // extension, or bmp when none was chosen, is added or replaces a bare trailing dot.
    EXPECT_EQ(WithWritableExtension(GetParam().Typed, GetParam().Chosen), GetParam().Written);
    // Every result must name a format that is written.
    EXPECT_NE(WritableFormatFor(GetParam().Written), nullptr);
}

// For example, "jpeg" chosen adds ".jpg". A GIF name gets ".png" appended rather than replaced.
// "/p/photo." becomes "/p/photo.png", not "photo..png".
INSTANTIATE_TEST_SUITE_P(
    Names, WrittenNames,
    ::testing::Values(NameCase{"BareNameTakesTheChosenFormat", "/p/photo", "png", "/p/photo.png"},
                      NameCase{"BareNameJpeg", "/p/photo", "jpeg", "/p/photo.jpg"},
                      NameCase{"NoChoiceIsABitmap", "/p/photo", "", "/p/photo.bmp"},
                      NameCase{"WrittenFormatIsKept", "/p/photo.jpg", "png", "/p/photo.jpg"},
                      NameCase{"CaseDoesNotMatter", "/p/PHOTO.JPEG", "bmp", "/p/PHOTO.JPEG"},
                      NameCase{"ReadOnlyFormatGetsOneAdded", "/p/anim.gif", "png", "/p/anim.gif.png"},
                      NameCase{"DotInTheFolderIsNoExtension", "/p.v2/photo", "bmp", "/p.v2/photo.bmp"},
                      NameCase{"TrailingDot", "/p/photo.", "png", "/p/photo.png"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.Name); });

struct SideCase {
    const char* Name;
    const char* Path;
    int64_t Columns, Rows;
    // An empty string means the format can hold the size.
    const char* Refusal;
};

class FormatSides : public ::testing::TestWithParam<SideCase> {};

TEST_P(FormatSides, AreJudgedBeforeAnythingIsEncoded)
{
    EXPECT_EQ(FormatSizeRefusal(GetParam().Path, GetParam().Columns, GetParam().Rows), GetParam().Refusal);
}

// JPEG takes 65,500 and WebP 16,383 pixels a side, checked on both sides; the text prints the
// sizes without separators. PNG, bitmap and a name without extension refuse nothing, even at
// 1,200,000 columns.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FormatSides,
    ::testing::Values(
        SideCase{"JpegAtItsLimit", "/p/a.jpg", 65'500, 65'500, ""},
        SideCase{"JpegOneWider", "/p/a.JPEG", 65'501, 2,
                 "A JPEG file can hold at most 65,500 pixels a side, and the picture is 65501 x 2 pixels."},
        SideCase{"JpegOneTaller", "/p/a.jpg", 1, 1'200'000,
                 "A JPEG file can hold at most 65,500 pixels a side, and the picture is 1 x 1200000 pixels."},
        SideCase{"WebpOneWider", "/p/a.webp", 16'384, 1,
                 "A WebP file can hold at most 16,383 pixels a side, and the picture is 16384 x 1 pixels."},
        SideCase{"PngHoldsWhatADocumentHolds", "/p/a.png", 1'200'000, 2, ""},
        SideCase{"BitmapHoldsWhatADocumentHolds", "/p/a.bmp", 1'200'000, 2, ""},
        SideCase{"NoFormatNoRefusal", "/p/a", 1'200'000, 2, ""}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.Name); });

}  // namespace
