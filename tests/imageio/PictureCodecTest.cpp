/*
 * Tests DecodePictureFile, EncodePictureFile and the two dialog filter strings against pictures Qt
 * writes and small files built by hand. Each test works in the Codec fixture's own temporary
 * folder. It writes a file, runs it through the codec, and checks either the pixels, read through
 * PixelAt as 0x00BBGGRR values, or the exact error text. Decoding must be exact for lossless
 * formats and close for JPEG. It must refuse truncated, cancelled and oversized input while
 * keeping peak memory bounded. Encoding must pick the format from the extension, write rows
 * upright without alpha, and leave an existing file untouched when writing fails.
 */
#include "imageio/PictureCodec.h"

#include "document/PictureLimit.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <atomic>
#include <iterator>
#include <cstdlib>

namespace {

// 0x00BBGGRR, as the point reader gives colours.
uint32_t Colorref(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

// A picture whose colours say where they are: red grows to the right, green downwards.
QImage MakeImage(int width, int height)
{
    // Integer division keeps every channel below 255: at width 640, the last column x = 639 gives
    // red 639 * 255 / 640 = 254.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
    return image;
}

// A bottom-up grid: cell (x, y) holds red x, green y and blue 7, alpha as given.
PixelGrid MakeGrid(int width, int height, uint8_t alpha)
{
    PixelGrid grid;
    // The bounds are inclusive, so 0..width-1 gives width columns. Later tests read Columns = 37
    // back from MakeGrid(37, ...).
    grid.Allocate(0, width - 1, 0, height - 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) grid(x, y) = ColorQuad{7, uint8_t(y), uint8_t(x), alpha};
    return grid;
}

// Each test gets a fresh QTemporaryDir, removed with the fixture, so file names can repeat across
// tests without clashing.
struct Codec : ::testing::Test {
    QTemporaryDir Folder;
    std::string PathOf(const QString& name) const { return QDir(Folder.path()).filePath(name).toStdString(); }

    void WriteBytes(const std::string& path, const QByteArray& bytes)
    {
        QFile file(QString::fromStdString(path));
        // An ASSERT in a void helper only leaves WriteBytes; the test itself goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray ReadBytes(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        // A file that cannot be opened reads as an empty array, which never equals the expected
        // content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(Codec, DecodesLosslessFormatsExactlyWithRowsFromTheTop)
{
    const QImage image = MakeImage(640, 480);
    for (const char* format : {"bmp", "png"}) {
        const std::string path = PathOf(QString("picture.") + format);
        ASSERT_TRUE(image.save(QString::fromStdString(path), format));
        std::string error;
        const std::optional<Picture> picture = DecodePictureFile(path, error);
        ASSERT_TRUE(picture) << format << ": " << error;
        EXPECT_EQ(picture->Columns, 640);
        EXPECT_EQ(picture->Rows, 480);
        // PixelAt(x, 0) is the file's first row, so rows count from the top of the picture.
        EXPECT_EQ(picture->PixelAt(0, 0), int32_t(Colorref(0, 0, 90)));
        EXPECT_EQ(picture->PixelAt(639, 479), int32_t(Colorref(639 * 255 / 640, 479 * 255 / 480, 90)));
        // Any position outside the picture gives -1. Colours use only the low 24 bits, so -1 is
        // never a real pixel.
        EXPECT_EQ(picture->PixelAt(640, 0), -1);
        EXPECT_EQ(picture->PixelAt(0, -1), -1);
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const QRgb c = image.pixel(x, y);
                // Mismatches are summed into one check instead of one failure per pixel.
                wrong += picture->PixelAt(x, y) != int32_t(Colorref(qRed(c), qGreen(c), qBlue(c)));
            }
        EXPECT_EQ(wrong, 0) << format;
    }
}

TEST_F(Codec, DecodesJpegCloseToTheOriginal)
{
    const QImage image = MakeImage(64, 48);
    const std::string path = PathOf("photo.jpg");
    ASSERT_TRUE(image.save(QString::fromStdString(path), "jpg", 95));
    std::string error;
    const std::optional<Picture> picture = DecodePictureFile(path, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->Columns, 64);
    EXPECT_EQ(picture->Rows, 48);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // The value is cast to unsigned so the shifts pull out clean bytes: red is the low
            // byte and blue the third.
            const auto c = uint32_t(picture->PixelAt(x, y));
            const QRgb o = image.pixel(x, y);
            worst = std::max({worst, std::abs(int(c & 0xFF) - qRed(o)), std::abs(int(c >> 8 & 0xFF) - qGreen(o)),
                              std::abs(int(c >> 16 & 0xFF) - qBlue(o))});
        }
    // The file was saved at quality 95, so each channel may drift by up to 10.
    EXPECT_LE(worst, 10);
}

TEST_F(Codec, DecodesGifWhenTheReaderIsInstalled)
{
    // Without Qt's GIF plugin there is nothing to decode the file with.
    if (!QImageReader::supportedImageFormats().contains("gif"))
        GTEST_SKIP() << "no GIF reader";
    // The smallest GIF: one red pixel (opaque: colour 0 is not the transparent one).
    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000ff000000000021f90400000000002c00000000010001000002024401003b");
    const std::string path = PathOf("dot.gif");
    WriteBytes(path, gif);
    std::string error;
    const std::optional<Picture> picture = DecodePictureFile(path, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->Columns, 1);
    EXPECT_EQ(picture->PixelAt(0, 0), int32_t(Colorref(255, 0, 0)));
}

TEST_F(Codec, UnreadableFilesGiveAReasonNotAPicture)
{
    // Builds a real bitmap in memory, so its first 54 bytes are a genuine start of a file with the
    // rows cut away.
    const QByteArray bmp = [&] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        MakeImage(40, 30).save(&buffer, "bmp");
        return buffer.data();
    }();
    WriteBytes(PathOf("empty.bmp"), {});
    WriteBytes(PathOf("notes.png"), "These are notes, not a picture.\n");
    WriteBytes(PathOf("notes.jpg"), "These are notes, not a picture.\n");
    WriteBytes(PathOf("header-only.bmp"), bmp.left(54));
    QDir(Folder.path()).mkdir("folder.bmp");
    // An empty file, text under picture extensions, a header alone, a path that does not exist and
    // a folder: each must give no picture and a non-empty reason.
    for (const char* name : {"empty.bmp", "notes.png", "notes.jpg", "header-only.bmp", "missing.bmp", "folder.bmp"}) {
        std::string error;
        EXPECT_FALSE(DecodePictureFile(PathOf(name), error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST_F(Codec, TruncatedFilesNeverGiveABrokenPicture)
{
    for (const char* format : {"bmp", "png", "jpg", "gif"}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Formats this Qt cannot write are skipped.
        if (!MakeImage(120, 90).save(&buffer, format)) continue;
        const std::string path = PathOf(QString("cut.") + format);
        for (const double part : {0.1, 0.5, 0.9}) {
            // Keeps the first tenth, half or nine tenths of the encoded bytes. The same path is
            // overwritten for each share.
            WriteBytes(path, buffer.data().left(int(buffer.data().size() * part)));
            std::string error;
            const std::optional<Picture> picture = DecodePictureFile(path, error);
            // BMP and JPEG readers fill in what is missing, so a cut is caught before them;
            // whatever another reader gives back must be whole.
            if (format == std::string("bmp") || format == std::string("jpg")) {
                EXPECT_FALSE(picture) << format << " " << part;
                EXPECT_FALSE(error.empty()) << format;
            } else if (picture) {
                // A picture that comes back must hold exactly Columns * Rows colours.
                EXPECT_EQ(picture->Colors.size(), size_t(picture->Columns) * picture->Rows) << format;
            } else {
                EXPECT_FALSE(error.empty()) << format;
            }
        }
    }
}

TEST_F(Codec, RefusesAPictureTooLargeBeforeDecodingIt)
{
    // A PNG announcing 20000 x 20000 pixels, with an empty data chunk.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200004e2000004e2008020000006c12d16e"
                                               "000000004944415435af061e0000000049454e44ae426082");
    const std::string path = PathOf("huge.png");
    WriteBytes(path, png);
    std::string error;
    EXPECT_FALSE(DecodePictureFile(path, error));
    // The reason names the sides declared in the header, in the form PictureTooLargeText gives.
    EXPECT_EQ(error, PictureTooLargeText(20000, 20000));
}

// A GIF of 35 bytes whose screen is 16000 x 16000 pixels, holding one pixel.
const QByteArray VastGif = QByteArray::fromHex("474946383961803e803e800000ffffff0000002c000000000100010000020244"
                                               "01003b");

TEST_F(Codec, APictureLargerThanAskedIsRefusedFromItsDeclaredSize)
{
    if (!QImageReader::supportedImageFormats().contains("gif")) GTEST_SKIP() << "no GIF reader";
    const std::string path = PathOf("vast.gif");
    WriteBytes(path, VastGif);
    std::string error;
    // Decoding it would take a minute and gigabytes; the declared size alone refuses it.
    EXPECT_FALSE(DecodePictureFile(path, error, DecodeOptions{1024}));
    EXPECT_EQ(error, "The picture is larger than 1024 x 1024 pixels (16000 x 16000 pixels).");

    ASSERT_TRUE(MakeImage(1024, 3).save(QString::fromStdString(PathOf("wide.png"))));
    ASSERT_TRUE(MakeImage(3, 1025).save(QString::fromStdString(PathOf("tall.png"))));
    // The limit holds for each side, inclusively: 1024 x 3 opens but 3 x 1025 does not. The error
    // string is reused, not cleared, between calls.
    EXPECT_TRUE(DecodePictureFile(PathOf("wide.png"), error, DecodeOptions{1024})) << error;
    EXPECT_FALSE(DecodePictureFile(PathOf("tall.png"), error, DecodeOptions{1024}));
}

// Four bytes of v, big-endian (PNG) or little-endian (WebP, TIFF).
void Put32(QByteArray& bytes, uint32_t v, bool bigEndian = true)
{
    // Big-endian takes the top byte first, so 13 becomes 00 00 00 0D; little-endian gives 0D 00 00
    // 00.
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>(v >> (bigEndian ? 24 - 8 * i : 8 * i)));
}

uint32_t Crc32(const QByteArray& bytes)
{
    // A bit-at-a-time CRC-32 in reflected form, the checksum PngHeaderOnly puts after its chunk.
    uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// A PNG of a signature, a header chunk and empty data.
QByteArray PngHeaderOnly(uint32_t width, uint32_t height)
{
    // The CRC covers the chunk type and data, not the length written before them.
    QByteArray chunk("IHDR");
    Put32(chunk, width);
    Put32(chunk, height);
    chunk.append(QByteArray::fromHex("0802000000"));
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    // 13 is the chunk's data length: four bytes of width, four of height and the five bytes
    // appended after them.
    Put32(png, 13);
    png.append(chunk);
    Put32(png, Crc32(chunk));
    return png + QByteArray::fromHex("000000004944415435af061e0000000049454e44ae426082");
}

// A WebP whose extended header declares the canvas and holds nothing else.
QByteArray WebpCanvasOnly(uint32_t width, uint32_t height)
{
    QByteArray vp8x("VP8X");
    // The chunk size of 10 counts the four zero bytes and the two three-byte sides.
    Put32(vp8x, 10, false);
    vp8x.append(QByteArray::fromHex("00000000"));
    // Each side is stored minus one in three little-endian bytes, so 16384 is written as 16383.
    for (const uint32_t side : {width - 1, height - 1})
        for (int i = 0; i < 3; ++i) vp8x.append(static_cast<char>(side >> (8 * i)));
    QByteArray webp("RIFF");
    // The RIFF size counts the "WEBP" tag and the 18-byte chunk, 22 bytes in all.
    Put32(webp, static_cast<uint32_t>(4 + vp8x.size()), false);
    return webp + "WEBP" + vp8x;
}

// A grey TIFF whose one strip lies beyond the file's end.
QByteArray TiffWithoutData(uint32_t width, uint32_t height)
{
    QByteArray tiff = QByteArray::fromHex("49492a0008000000");
    const std::pair<uint16_t, uint32_t> entries[] = {{256, width}, {257, height}, {258, 8},       {259, 1},
                                                     {262, 1},     {273, 4096},   {277, 1},       {278, height},
                                                     {279, width * height}};
    // The entry count goes in two little-endian bytes; nine entries fit in the low byte.
    tiff.append(static_cast<char>(std::size(entries)));
    tiff.append('\0');
    // Each entry takes 12 bytes: the tag in two little-endian bytes, the type, a count of one and
    // the value.
    for (const auto& [tag, value] : entries) {
        tiff.append(static_cast<char>(tag & 0xFF));
        tiff.append(static_cast<char>(tag >> 8));
        tiff.append(QByteArray::fromHex("0400"));  // LONG
        Put32(tiff, 1, false);
        Put32(tiff, value, false);
    }
    // Four zero bytes close the entry list.
    Put32(tiff, 0, false);
    return tiff;
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the process's peak resident size and never falls, so each later reading is
    // compared with one bound taken beforehand.
    return usage.ru_maxrss;
}

// Files of a few dozen bytes that declare vast pictures: refused from the declared size
// before any buffer of that size is made, whatever was opened before them (Qt's own limit
// is set before a reader is asked anything), and a picture within the limit whose data is
// missing costs no more memory than was decoded.
TEST_F(Codec, TinyFilesClaimingVastPicturesAreRefusedWithoutTheirMemory)
{
    // Opens a picture first, so the refusals below come after a reader has already been used.
    ASSERT_TRUE(MakeImage(8, 8).save(QString::fromStdString(PathOf("first.jpg"))));
    std::string error;
    ASSERT_TRUE(DecodePictureFile(PathOf("first.jpg"), error)) << error;
    // When the TIFF or WebP plugins are missing, those cases get an empty expected text and are
    // skipped.
    const bool plugins = ReadsPictureType("tiff") && ReadsPictureType("webp");
    // Far below the gigabyte a vast buffer costs, with room for a sanitizer's own.
    const long most = PeakKilobytes() + 400 * 1024;
    const struct {
        const char* Name;
        QByteArray Bytes;
        std::string Said;
    } cases[] = {
        {"huge.png", PngHeaderOnly(16384, 16384), PictureTooLargeText(16384, 16384)},
        {"border.png", PngHeaderOnly(16380, 16380), PictureTooLargeText(16380, 16380)},
        {"vast.gif", VastGif,
         "The GIF declares a screen of 16000 x 16000 pixels, but its first frame covers only 1 x 1 pixels of it"},
        {"huge.webp", WebpCanvasOnly(16384, 16384), plugins ? PictureTooLargeText(16384, 16384) : ""},
        {"empty.tiff", TiffWithoutData(16000, 16000), plugins ? "It is not a picture" : ""},
    };
    for (const auto& c : cases) {
        if (c.Said.empty()) continue;
        WriteBytes(PathOf(c.Name), c.Bytes);
        error.clear();
        EXPECT_FALSE(DecodePictureFile(PathOf(c.Name), error)) << c.Name;
        // rfind at position 0 is a prefix check, so the reason may go on past the expected text.
        EXPECT_EQ(error.rfind(c.Said, 0), 0u) << c.Name << ": " << error;
        EXPECT_LT(PeakKilobytes(), most) << c.Name;
    }
    // The limit is the one applied: the largest square that fits with its border opens.
    EXPECT_TRUE(PictureFitsDocument(16366, 16366));
    // One column more than the largest fitting square no longer fits.
    EXPECT_FALSE(PictureFitsDocument(16367, 16366));
}

TEST_F(Codec, ACancelledDecodeGivesNoPicture)
{
    ASSERT_TRUE(MakeImage(300, 200).save(QString::fromStdString(PathOf("p.png"))));
    // The flag is already set, so the decode must give up however small the file.
    const std::atomic<bool> cancel{true};
    std::string error;
    EXPECT_FALSE(DecodePictureFile(PathOf("p.png"), error, DecodeOptions{0, &cancel}));
    EXPECT_EQ(error, "Opening was cancelled.");
}

TEST_F(Codec, AJpegWhoseDataEndsEarlyIsRefusedThoughItHasItsEndMarker)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(MakeImage(120, 90).save(&buffer, "jpg"));
    const QByteArray whole = buffer.data();
    // Finds the start-of-scan marker, where the coded data begins.
    const int scan = whole.indexOf("\xFF\xDA");
    ASSERT_GT(scan, 0);
    // Keeps the headers and half of what follows the marker.
    QByteArray cut = whole.left(scan + (whole.size() - scan) / 2);
    // A trailing 0xFF would join with the appended marker, so it is dropped.
    if (cut.endsWith('\xFF')) cut.chop(1);
    // The end marker makes the file look complete in structure, although its data is short.
    cut += "\xFF\xD9";
    WriteBytes(PathOf("early.jpg"), cut);
    std::string error;
    EXPECT_FALSE(DecodePictureFile(PathOf("early.jpg"), error));
    EXPECT_EQ(error, "The file ends before the picture does; it is incomplete.");
    WriteBytes(PathOf("whole.jpg"), whole);
    // The uncut file still decodes, so the refusal comes from the missing data and not from the
    // encoding.
    EXPECT_TRUE(DecodePictureFile(PathOf("whole.jpg"), error)) << error;
}

TEST_F(Codec, TransparentPixelsComeInCompositedOntoWhite)
{
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));   // opaque: as it is
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));       // transparent black: white
    image.setPixel(2, 0, qRgba(0, 0, 255, 128));   // half-transparent blue: light blue
    image.setPixel(3, 0, qRgba(100, 50, 200, 1));  // nearly transparent: nearly white
    for (const char* format : {"png", "tif", "webp", "gif"}) {
        const std::string path = PathOf(QString("clear.") + format);
        QImageWriter writer(QString::fromStdString(path));
        // WebP is written at the highest quality, which the exact colour checks below rely on.
        if (std::string(format) == "webp") writer.setQuality(100);
        // Formats without a writer plugin are skipped.
        if (!writer.canWrite()) continue;
        ASSERT_TRUE(writer.write(image)) << format;
        std::string error;
        const std::optional<Picture> picture = DecodePictureFile(path, error);
        ASSERT_TRUE(picture) << format << ": " << error;
        EXPECT_EQ(picture->PixelAt(0, 0), int32_t(Colorref(255, 0, 0))) << format;
        EXPECT_EQ(picture->PixelAt(1, 0), int32_t(Colorref(255, 255, 255))) << format;
        if (std::string(format) == "gif") continue;  // GIF has only all or nothing
        EXPECT_EQ(picture->PixelAt(2, 0), int32_t(Colorref(127, 127, 255))) << format;  // 255 x 127 / 255
        EXPECT_EQ(picture->PixelAt(3, 0), int32_t(Colorref(254, 254, 255))) << format;
    }
}

TEST_F(Codec, TiffAndWebpRoundTripExactly)
{
    if (!QImageWriter::supportedImageFormats().contains("tiff") ||
        !QImageWriter::supportedImageFormats().contains("webp"))
        GTEST_SKIP() << "the image format plugins are not installed";
    const PixelGrid grid = MakeGrid(37, 21, 125);
    // The upper-case ".TIFF" checks that the extension is matched without regard to case.
    for (const char* name : {"out.tif", "out.TIFF", "out.webp"}) {
        std::string error;
        ASSERT_TRUE(EncodePictureFile(grid, PathOf(name), error)) << name << ": " << error;
        const std::optional<Picture> picture = DecodePictureFile(PathOf(name), error);
        ASSERT_TRUE(picture) << name << ": " << error;
        ASSERT_EQ(picture->Columns, 37);
        ASSERT_EQ(picture->Rows, 21);
        int wrong = 0;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 37; ++x) wrong += picture->PixelAt(x, 20 - y) != int32_t(Colorref(x, y, 7));
        EXPECT_EQ(wrong, 0) << name;
        // The grid's alpha of 125 must not reach the file.
        EXPECT_FALSE(QImage(QString::fromStdString(PathOf(name))).hasAlphaChannel()) << name;
    }
}

TEST_F(Codec, EncodesTheFormatTheExtensionNames)
{
    const PixelGrid grid = MakeGrid(5, 4, 125);
    // A name with no extension, an unsupported one (".gif") or a last extension that is unknown
    // (".tif.x") falls back to BMP.
    const std::pair<const char*, const char*> cases[] = {
        {"a.bmp", "bmp"}, {"b.jpg", "jpeg"}, {"c.JPEG", "jpeg"}, {"d.png", "png"},
        {"e.PNG", "png"}, {"f.tif", "tiff"}, {"g.Tiff", "tiff"}, {"h.webp", "webp"}, {"i", "bmp"},
        {"j.gif", "bmp"}, {"k.tif.x", "bmp"},
    };
    for (const auto& [name, format] : cases) {
        std::string error;
        ASSERT_TRUE(EncodePictureFile(grid, PathOf(name), error)) << name << ": " << error;
        QImageReader reader(QString::fromStdString(PathOf(name)));
        // The format is judged from the bytes, not the name, so a ".gif" file holding a bitmap
        // reports "bmp".
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), QByteArray(format)) << name;
        EXPECT_EQ(reader.size(), QSize(5, 4)) << name;
    }
}

TEST_F(Codec, LosslessFilesHoldTheColoursUprightWithoutAlpha)
{
    const PixelGrid grid = MakeGrid(7, 3, 125);
    for (const char* name : {"out.bmp", "out.png"}) {
        std::string error;
        ASSERT_TRUE(EncodePictureFile(grid, PathOf(name), error)) << error;
        const QImage saved(QString::fromStdString(PathOf(name)));
        ASSERT_EQ(saved.size(), QSize(7, 3)) << name;
        EXPECT_FALSE(saved.hasAlphaChannel()) << name;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x)  // the grid's top row y = 2 is the file's first row
                EXPECT_EQ(saved.pixel(x, 2 - y), qRgb(x, y, 7)) << name << " " << x << "," << y;
    }
    // The bitmap's header is read raw to confirm that no alpha channel is stored.
    const QByteArray bmp = ReadBytes(PathOf("out.bmp"));
    ASSERT_GE(bmp.size(), 30);
    EXPECT_EQ(uint8_t(bmp[28]), 24);  // bits per pixel
}

TEST_F(Codec, JpegIsWrittenAtQuality92)
{
    // Alpha is 0 throughout; JPEG has no alpha, so it plays no part in the bytes.
    const PixelGrid grid = MakeGrid(32, 32, 0);
    std::string error;
    ASSERT_TRUE(EncodePictureFile(grid, PathOf("q.jpg"), error)) << error;
    // The grid's memory is read as 32-bit rows of 32 * 4 bytes, bottom-up, then flipped upright
    // and reduced to 24-bit RGB before writing at quality 92.
    const QImage upright =
        QImage(reinterpret_cast<const uchar*>(grid.Data()), 32, 32, 32 * 4, QImage::Format_RGB32)
            .mirrored(false, true)
            .convertToFormat(QImage::Format_RGB888);
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    QImageWriter writer(&expected, "jpg");
    writer.setQuality(92);
    ASSERT_TRUE(writer.write(upright));
    // A byte-for-byte match requires the encoder to take the same path and the same quality.
    EXPECT_EQ(ReadBytes(PathOf("q.jpg")), expected.data());
}

TEST_F(Codec, AFailedWriteLeavesTheExistingFileAndNoLeftovers)
{
    const std::string path = PathOf("keep.jpg");
    WriteBytes(path, "the old picture");
    // JPEG cannot hold a picture this wide, so the writer fails half-way.
    const PixelGrid wide = MakeGrid(70000, 1, 0);
    std::string error;
    EXPECT_FALSE(EncodePictureFile(wide, path, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(path), QByteArray("the old picture"));
    // The folder is listed with hidden files as well, so any leftover temporary file would show
    // up.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.jpg"});
}

TEST_F(Codec, AFolderThatIsNotThereGivesAReason)
{
    std::string error;
    EXPECT_FALSE(EncodePictureFile(MakeGrid(2, 2, 0), PathOf("no/such/folder/a.bmp"), error));
    EXPECT_FALSE(error.empty());
    // An empty grid is refused as well.
    EXPECT_FALSE(EncodePictureFile(PixelGrid{}, PathOf("empty.bmp"), error));
}

TEST(DialogFilters, OpenStartsWithEveryReadableFormatAndSaveOffersEveryWritableOne)
{
    const std::string open = OpenDialogFilter();
    // The first filter must start with "All Pictures (".
    ASSERT_EQ(open.rfind("All Pictures (", 0), 0u) << open;  // the first entry is the one shown
    // Everything up to the first ')' is the combined pattern list of the All Pictures entry.
    const std::string all = open.substr(0, open.find(")"));
    for (const char* pattern : {"*.bmp", "*.jpg", "*.jpeg", "*.png", "*.gif", "*.tif", "*.tiff", "*.webp"})
        EXPECT_NE(all.find(pattern), std::string::npos) << pattern;
    EXPECT_EQ(SaveDialogFilter(), "Bitmap Files *.bmp (*.bmp);;JPEG Images *.jpg (*.jpg *.jpeg);;PNG Images *.png "
                                  "(*.png);;TIFF Images *.tif (*.tif *.tiff);;WebP Images *.webp (*.webp)");
    // After the first ";;", the open filter repeats the save filter exactly.
    EXPECT_EQ(open.substr(open.find(";;") + 2), SaveDialogFilter());
}

}  // namespace
