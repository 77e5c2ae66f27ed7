#include "imageio/PictureCodec.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// 0x00BBGGRR, as the point reader gives colours.
uint32_t Colorref(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

// A picture whose colours say where they are: red grows to the right, green downwards.
QImage MakeImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
    return image;
}

// A bottom-up grid: cell (x, y) holds red x, green y and blue 7, alpha as given.
PixelGrid MakeGrid(int width, int height, uint8_t alpha)
{
    PixelGrid grid;
    grid.Allocate(0, width - 1, 0, height - 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) grid(x, y) = ColorQuad{7, uint8_t(y), uint8_t(x), alpha};
    return grid;
}

struct Codec : ::testing::Test {
    QTemporaryDir Folder;
    std::string PathOf(const QString& name) const { return QDir(Folder.path()).filePath(name).toStdString(); }

    void WriteBytes(const std::string& path, const QByteArray& bytes)
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray ReadBytes(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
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
        EXPECT_EQ(picture->Width, 640);
        EXPECT_EQ(picture->Height, 480);
        EXPECT_EQ(picture->PixelAt(0, 0), int32_t(Colorref(0, 0, 90)));
        EXPECT_EQ(picture->PixelAt(639, 479), int32_t(Colorref(639 * 255 / 640, 479 * 255 / 480, 90)));
        EXPECT_EQ(picture->PixelAt(640, 0), -1);
        EXPECT_EQ(picture->PixelAt(0, -1), -1);
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const QRgb c = image.pixel(x, y);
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
    EXPECT_EQ(picture->Width, 64);
    EXPECT_EQ(picture->Height, 48);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto c = uint32_t(picture->PixelAt(x, y));
            const QRgb o = image.pixel(x, y);
            worst = std::max({worst, std::abs(int(c & 0xFF) - qRed(o)), std::abs(int(c >> 8 & 0xFF) - qGreen(o)),
                              std::abs(int(c >> 16 & 0xFF) - qBlue(o))});
        }
    EXPECT_LE(worst, 10);
}

TEST_F(Codec, DecodesGifWhenTheReaderIsInstalled)
{
    if (!QImageReader::supportedImageFormats().contains("gif"))
        GTEST_SKIP() << "no GIF reader";
    // The smallest GIF: one red pixel.
    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000ff000000000021f90401000000002c00000000010001000002024401003b");
    const std::string path = PathOf("dot.gif");
    WriteBytes(path, gif);
    std::string error;
    const std::optional<Picture> picture = DecodePictureFile(path, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->Width, 1);
    EXPECT_EQ(picture->PixelAt(0, 0), int32_t(Colorref(255, 0, 0)));
}

TEST_F(Codec, UnreadableFilesGiveAReasonNotAPicture)
{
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
        if (!MakeImage(120, 90).save(&buffer, format)) continue;
        const std::string path = PathOf(QString("cut.") + format);
        for (const double part : {0.1, 0.5, 0.9}) {
            WriteBytes(path, buffer.data().left(int(buffer.data().size() * part)));
            std::string error;
            const std::optional<Picture> picture = DecodePictureFile(path, error);
            // BMP and JPEG readers fill in what is missing, so a cut is caught before them;
            // whatever another reader gives back must be whole.
            if (format == std::string("bmp") || format == std::string("jpg")) {
                EXPECT_FALSE(picture) << format << " " << part;
                EXPECT_FALSE(error.empty()) << format;
            } else if (picture) {
                EXPECT_EQ(picture->Colors.size(), size_t(picture->Width) * picture->Height) << format;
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
    EXPECT_EQ(error, "The picture is too large to open (20000 x 20000 pixels).");
}

TEST_F(Codec, EncodesTheFormatTheExtensionNames)
{
    const PixelGrid grid = MakeGrid(5, 4, 125);
    const std::pair<const char*, const char*> cases[] = {
        {"a.bmp", "bmp"}, {"b.jpg", "jpeg"}, {"c.JPEG", "jpeg"}, {"d.png", "png"},
        {"e.PNG", "png"}, {"f.tif", "bmp"}, {"g", "bmp"},
    };
    for (const auto& [name, format] : cases) {
        std::string error;
        ASSERT_TRUE(EncodePictureFile(grid, PathOf(name), error)) << name << ": " << error;
        QImageReader reader(QString::fromStdString(PathOf(name)));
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
    const QByteArray bmp = ReadBytes(PathOf("out.bmp"));
    ASSERT_GE(bmp.size(), 30);
    EXPECT_EQ(uint8_t(bmp[28]), 24);  // bits per pixel
}

TEST_F(Codec, JpegIsWrittenAtQuality92)
{
    const PixelGrid grid = MakeGrid(32, 32, 0);
    std::string error;
    ASSERT_TRUE(EncodePictureFile(grid, PathOf("q.jpg"), error)) << error;
    const QImage upright =
        QImage(reinterpret_cast<const uchar*>(grid.Data()), 32, 32, 32 * 4, QImage::Format_RGB32)
            .mirrored(false, true)
            .convertToFormat(QImage::Format_RGB888);
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    QImageWriter writer(&expected, "jpg");
    writer.setQuality(92);
    ASSERT_TRUE(writer.write(upright));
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
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.jpg"});
}

TEST_F(Codec, AFolderThatIsNotThereGivesAReason)
{
    std::string error;
    EXPECT_FALSE(EncodePictureFile(MakeGrid(2, 2, 0), PathOf("no/such/folder/a.bmp"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(EncodePictureFile(PixelGrid{}, PathOf("empty.bmp"), error));
}

TEST(DialogFilters, OfferBitmapAndJpegFirstThenEveryReadableFormat)
{
    const std::string open = OpenDialogFilter();
    EXPECT_EQ(open.rfind("Bitmap Files *.bmp (*.bmp);;JPEG Images *.jpg (*.jpg *.jpeg);;PNG Images *.png (*.png);;"
                         "All Pictures (",
                         0),
              0u)
        << open;
    for (const char* pattern : {"*.bmp", "*.jpg", "*.jpeg", "*.png", "*.gif"})
        EXPECT_NE(open.find(pattern, open.find("All Pictures")), std::string::npos) << pattern;
    EXPECT_EQ(SaveDialogFilter().rfind("Bitmap Files *.bmp (*.bmp);;JPEG Images *.jpg", 0), 0u);
}

}  // namespace
