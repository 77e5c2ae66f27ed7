// JPEG and PNG read straight into the grid and written from it: the same pixels Qt's readers
// give, lossless where the format is, and stopped by Cancel.
#include "imageio/GridFile.h"

#include "document/ColorQuad.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

// A picture with detail everywhere, so every block of a JPEG is coded differently.
QImage NoisyImage(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    // The fixed seed makes every run draw the same picture. Red is a column ramp with up to 39 of
    // noise, green is a row ramp, and blue and alpha are random, so formats that keep alpha also
    // test compositing onto white.
    std::mt19937 random(7);
    // The picture is drawn in ARGB32 and then converted to the requested format, so whether the
    // random alpha survives depends on that format alone.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 3 + int(random() % 40)) & 255, (y * 5) & 255, int(random() % 256),
                                       int(random() % 256)));
    return image.convertToFormat(format);
}

// Qt's own reading of the file, as Open composited it onto white, against the grid's pixel.
ColorQuad Expected(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    const int a = qAlpha(c);
    // This blends a channel over white and rounds to nearest through the +127. For example, v=0
    // and a=128 give (0 + 32385 + 127) / 255 = 127. An opaque pixel (a=255) gives back v
    // unchanged.
    const auto over = [a](int v) { return uint8_t((v * a + 255 * (255 - a) + 127) / 255); };
    // The channels are filled blue, green, red. Alpha is set to OpenedAlpha, the same value
    // ReadGridFile is given, because the grid does not keep the file's alpha.
    return ColorQuad{over(qBlue(c)), over(qGreen(c)), over(qRed(c)), OpenedAlpha};
}

// Each test gets its own QTemporaryDir, which Qt removes along with its files when the fixture is
// destroyed.
struct GridFiles : ::testing::Test {
    QTemporaryDir Folder;
    std::string PathOf(const char* name) const { return QDir(Folder.path()).filePath(name).toStdString(); }

    // Every pixel of the grid (bottom-up) against Qt's reading of the file (top-down).
    void ExpectSameAsQt(const std::string& path, const char* what)
    {
        PixelGrid grid;
        std::string error;
        // Only Done counts here; NotThisKind or Failed would mean the grid reader did not decode a
        // file Qt can read.
        ASSERT_EQ(ReadGridFile(path, grid, OpenedAlpha, {}, error), GridFileRead::Done) << what << ": " << error;
        QImageReader reader(QString::fromStdString(path));
        // Qt is told to apply any orientation tag, so both readings are compared upright.
        reader.setAutoTransform(true);
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(grid.Columns, image.width()) << what;
        ASSERT_EQ(grid.Rows, image.height()) << what;
        int differing = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                differing += !(grid(x, image.height() - 1 - y) == Expected(image, x, y));
        // Mismatches are counted rather than asserted one by one, so a failure reports one total
        // instead of thousands of lines.
        EXPECT_EQ(differing, 0) << what;
    }
};

TEST_F(GridFiles, JpegOfEveryCommonKindDecodesToQtsPixels)
{
    // The cases cover a normal colour JPEG, heavy quantisation at quality 20, and a one-channel
    // greyscale JPEG.
    const struct {
        const char* Name;
        QImage Image;
        int Quality;
    } cases[] = {
        {"colour.jpg", NoisyImage(133, 71), 92},
        {"low.jpg", NoisyImage(64, 48), 20},
        {"grey.jpg", NoisyImage(50, 37, QImage::Format_Grayscale8), 90},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.Image.save(QString::fromUtf8(c.Name).prepend(Folder.path() + "/"), "JPEG", c.Quality));
        ExpectSameAsQt(PathOf(c.Name), c.Name);
    }
}

TEST_F(GridFiles, PngOfEveryColourTypeDecodesToQtsPixelsCompositedOntoWhite)
{
    const struct {
        const char* Name;
        QImage::Format Format;
    } cases[] = {
        {"rgb.png", QImage::Format_RGB32},        {"rgba.png", QImage::Format_ARGB32},
        {"grey.png", QImage::Format_Grayscale8},  {"grey16.png", QImage::Format_Grayscale16},
        {"rgba64.png", QImage::Format_RGBA64},    {"palette.png", QImage::Format_Indexed8},
        {"mono.png", QImage::Format_Mono},
    };
    for (const auto& c : cases) {
        // The same noisy picture is saved from each QImage format, so each case-named PNG kind
        // reaches the grid reader.
        ASSERT_TRUE(NoisyImage(37, 23, c.Format).save(QString::fromUtf8(c.Name).prepend(Folder.path() + "/"), "PNG"));
        ExpectSameAsQt(PathOf(c.Name), c.Name);
    }
}

// Written with libpng itself: Qt writes no interlaced PNG.
TEST_F(GridFiles, AnInterlacedPngIsBuiltUpOverItsPasses)
{
    const QImage image = NoisyImage(29, 17);
    const std::string path = PathOf("interlaced.png");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // The rows are 8 bits per channel with alpha and Adam7 interlacing, so the reader must fill
    // the picture in over seven passes.
    png_set_IHDR(png, info, image.width(), image.height(), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // RGBA8888 stores bytes as R, G, B, A in memory, the row layout RGB_ALPHA expects. The row
    // pointers point straight into the image's scan lines.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    std::vector<png_bytep> rows;
    for (int y = 0; y < rgba.height(); ++y) rows.push_back(const_cast<png_bytep>(rgba.constScanLine(y)));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    ExpectSameAsQt(path, "interlaced");
}

TEST_F(GridFiles, PngAndBitmapRoundTripEveryPixelAndJpegFollowsItsQuality)
{
    PixelGrid grid;
    // Allocate takes inclusive bounds: 0..90 by 0..60 makes 91 x 61 pixels, which the JPEG size
    // check below confirms.
    ASSERT_TRUE(grid.Allocate(0, 90, 0, 60));
    std::mt19937 random(3);
    for (int y = 0; y <= 60; ++y)
        for (int x = 0; x <= 90; ++x)
            grid(x, y) = ColorQuad{uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random())};
    for (const char* name : {"round.png", "round.bmp"}) {
        std::string error;
        ASSERT_TRUE(WriteGridFile(grid, PathOf(name), {}, error)) << name << ": " << error;
        PixelGrid back;
        ASSERT_EQ(ReadGridFile(PathOf(name), back, OpenedAlpha, {}, error), GridFileRead::Done) << name << error;
        ASSERT_EQ(back.Columns, grid.Columns);
        ASSERT_EQ(back.Rows, grid.Rows);
        int differing = 0;
        for (int y = 0; y <= 60; ++y)
            for (int x = 0; x <= 90; ++x) {
                ColorQuad expected = grid(x, y);
                // Random alpha is written, but reading sets every pixel's alpha to OpenedAlpha, so
                // only colour is compared.
                expected.Alpha = OpenedAlpha;
                differing += !(back(x, y) == expected);
            }
        EXPECT_EQ(differing, 0) << name;
    }
    std::string error;
    // The braces set the JPEG quality; the quality-30 file must come out smaller than the
    // quality-92 one.
    ASSERT_TRUE(WriteGridFile(grid, PathOf("q92.jpg"), {92}, error)) << error;
    ASSERT_TRUE(WriteGridFile(grid, PathOf("q30.jpg"), {30}, error)) << error;
    EXPECT_LT(QFile(PathOf("q30.jpg").c_str()).size(), QFile(PathOf("q92.jpg").c_str()).size());
    const QImage written(QString::fromStdString(PathOf("q92.jpg")));
    ASSERT_EQ(written.size(), QSize(91, 61));
}

TEST_F(GridFiles, CancelStopsJpegAndPngBeforeTheirPictureIsMade)
{
    ASSERT_TRUE(NoisyImage(300, 200).save(QString::fromStdString(PathOf("p.jpg"))));
    ASSERT_TRUE(NoisyImage(300, 200).save(QString::fromStdString(PathOf("p.png"))));
    // Cancel is already set before reading starts, so each decoder must stop at its first check.
    // It must return Failed with OpeningCancelledText and leave the grid empty.
    const std::atomic<bool> cancel{true};
    for (const char* name : {"p.jpg", "p.png"}) {
        PixelGrid grid;
        std::string error;
        EXPECT_EQ(ReadGridFile(PathOf(name), grid, OpenedAlpha, DecodeOptions{0, &cancel}, error),
                  GridFileRead::Failed) << name;
        EXPECT_EQ(error, OpeningCancelledText) << name;
        EXPECT_TRUE(grid.Empty()) << name;
    }
}

TEST_F(GridFiles, OtherFilesAreLeftToTheGeneralDecoder)
{
    // The || true lets the test go on if Qt cannot write GIF. Either way, p.gif must come back as
    // NotThisKind.
    ASSERT_TRUE(NoisyImage(8, 8).save(QString::fromStdString(PathOf("p.gif"))) || true);
    QFile notes(QString::fromStdString(PathOf("notes.jpg")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // The .jpg name does not decide the outcome: text bytes must give NotThisKind, not Failed. A
    // missing file must give NotThisKind as well.
    notes.write("These are notes, not a picture.\n");
    notes.close();
    for (const char* name : {"missing.png", "notes.jpg", "p.gif"}) {
        PixelGrid grid;
        std::string error;
        EXPECT_EQ(ReadGridFile(PathOf(name), grid, OpenedAlpha, {}, error), GridFileRead::NotThisKind) << name;
        EXPECT_TRUE(grid.Empty()) << name;
    }
}

// Sides a document holds but a format's library limits: a PNG takes any side a document
// holds, both ways; a JPEG over its 65,500 pixels a side is refused in words before encoding.
struct WideCase {
    const char* Name;
    int32_t Columns, Rows;
    const char* File;
    const char* Refusal;  // "" when it round-trips
};

class WidePictures : public GridFiles, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WidePictures, AreWrittenAndReadOrRefusedInWords)
{
    const WideCase& c = GetParam();
    PixelGrid grid;
    // Bounds are inclusive, so the last column is Columns-1.
    ASSERT_TRUE(grid.Allocate(0, c.Columns - 1, 0, c.Rows - 1));
    for (int32_t y = 0; y < c.Rows; ++y)
        for (int32_t x = 0; x < c.Columns; ++x) grid(x, y) = ColorQuad{uint8_t(x), uint8_t(x >> 8), uint8_t(y * 90), OpenedAlpha};
    std::string error;
    const bool written = WriteGridFile(grid, PathOf(c.File), {}, error);
    // A refused size must fail with exactly the given text and leave no file behind.
    if (*c.Refusal) {
        EXPECT_FALSE(written);
        EXPECT_EQ(error, c.Refusal);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf(c.File))));
        return;
    }
    ASSERT_TRUE(written) << error;
    PixelGrid back;
    ASSERT_EQ(ReadGridFile(PathOf(c.File), back, OpenedAlpha, {}, error), GridFileRead::Done) << error;
    ASSERT_EQ(back.Columns, c.Columns);
    ASSERT_EQ(back.Rows, c.Rows);
    // JPEG is lossy, so only its size is checked; PNG must match the whole grid byte for byte.
    if (QString(c.File).endsWith(".png"))  // lossless
        EXPECT_EQ(std::memcmp(back.Data(), grid.Data(), grid.Size() * sizeof(ColorQuad)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, WidePictures,
    ::testing::Values(WideCase{"PngWide", 1'200'000, 2, "wide.png", ""},
                      WideCase{"PngTall", 2, 1'200'000, "tall.png", ""},
                      WideCase{"JpegAtItsLimit", 65'500, 2, "limit.jpg", ""},
                      WideCase{"JpegTooWide", 65'501, 2, "wide.jpg",
                               "A JPEG file can hold at most 65,500 pixels a side, and the picture is 65501 x 2 pixels."}),
    [](const ::testing::TestParamInfo<WideCase>& info) { return std::string(info.param.Name); });

}  // namespace
