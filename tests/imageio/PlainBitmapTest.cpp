/*
 * Tests a path for uncompressed 24-bit bottom-up BMP files: PlainBitmapLayoutOf and
 * PlainBitmapLayout decide whether a file qualifies, ReadPlainBitmap fills a PixelGrid, and
 * WritePlainBitmap writes one. MakeBmp builds each file from a BmpShape. For shapes the path
 * accepts, every pixel read is compared with what Qt decodes. For shapes it must decline, the
 * layout comes back empty and the file is left to the general decoder. Reading goes in order: the
 * layout first, then a grid allocated from its Columns and Rows, then ReadPlainBitmap. A file that
 * shrinks between these steps must fail with a reason.
 */
#include "imageio/PlainBitmap.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

void PutLe(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size)
{
    // Writes size little-endian bytes. operator[] does no bounds check, so the vector must already
    // hold at + size bytes.
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// How a BMP file is laid out; every field a reader looks at can be set.
struct BmpShape {
    std::string Name;
    int32_t Columns = 3;
    // A negative value marks top-down rows; MakeBmp writes it as given but fills the absolute
    // number of rows.
    int32_t Rows = 2;
    // 40 is the default; the tests also use 108, 124 and 12.
    uint32_t InfoSize = 40;
    uint32_t Gap = 0;  // bytes between the headers and the rows
    uint16_t Planes = 1;
    // Only written into the header: MakeBmp always stores three bytes per pixel.
    uint16_t Bits = 24;
    uint32_t Compression = 0;
    // Removed after the file is built, so the size fields still claim the full length.
    int64_t Cut = 0;  // bytes missing at the end
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const BmpShape& s, std::ostream* os) { *os << s.Name; }

// Rows bottom-up; pixel (x, row) has blue x*40+1, green row*50+2, red x+row+3.
std::vector<uint8_t> MakeBmp(const BmpShape& shape)
{
    const int32_t rows = shape.Rows < 0 ? -shape.Rows : shape.Rows;
    // Rows are padded to a multiple of four bytes: width 5 takes 15 bytes, padded to 16.
    const uint32_t rowBytes = (shape.Columns * 3 + 3) / 4 * 4;
    // A 14-byte file header comes first, then the info header and the gap.
    const uint32_t offset = 14 + shape.InfoSize + shape.Gap;
    // Zero-filled, so the gap, the padding and any header bytes not set below stay zero.
    std::vector<uint8_t> bytes(offset + rowBytes * rows, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The total size is written before any Cut, so a cut file claims more bytes than it holds.
    PutLe(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    PutLe(bytes, 10, offset, 4);
    PutLe(bytes, 14, shape.InfoSize, 4);
    PutLe(bytes, 18, static_cast<uint32_t>(shape.Columns), 4);
    PutLe(bytes, 22, static_cast<uint32_t>(shape.Rows), 4);
    PutLe(bytes, 26, shape.Planes, 2);
    PutLe(bytes, 28, shape.Bits, 2);
    PutLe(bytes, 30, shape.Compression, 4);
    PutLe(bytes, 34, rowBytes * rows, 4);
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t x = 0; x < shape.Columns; ++x) {
            // Stored row 0 comes first in the file, which is the bottom row of the picture.
            uint8_t* pixel = &bytes[offset + row * rowBytes + x * 3];
            pixel[0] = static_cast<uint8_t>(x * 40 + 1);
            pixel[1] = static_cast<uint8_t>(row * 50 + 2);
            pixel[2] = static_cast<uint8_t>(x + row + 3);
        }
    bytes.resize(bytes.size() - shape.Cut);
    return bytes;
}

struct PlainBitmapFiles : ::testing::Test {
    QTemporaryDir Folder;
    std::string PathOf(const char* name) const { return QDir(Folder.path()).filePath(name).toStdString(); }
    std::string Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = PathOf(name);
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }
};

struct ReadsAsQtDoes : PlainBitmapFiles, ::testing::WithParamInterface<BmpShape> {};

TEST_P(ReadsAsQtDoes, EveryPixelOfTheFileLandsInTheGridWithTheOpenedAlpha)
{
    const std::string path = Write("in.bmp", MakeBmp(GetParam()));
    const std::optional<PlainBitmap> layout = PlainBitmapLayoutOf(path);
    ASSERT_TRUE(layout);
    PixelGrid grid;
    // The grid is sized from the layout; the pixel check below compares against the shape's own
    // sides.
    ASSERT_TRUE(grid.Allocate(0, layout->Columns - 1, 0, layout->Rows - 1));
    std::string error;
    // Every cell is given the alpha passed in, here OpenedAlpha.
    ASSERT_TRUE(ReadPlainBitmap(path, *layout, grid, OpenedAlpha, error)) << error;

    const QImage decoded(QString::fromStdString(path));
    ASSERT_EQ(decoded.width(), GetParam().Columns);
    ASSERT_EQ(decoded.height(), GetParam().Rows);
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x) {
            // QImage counts rows from the top and the grid from the bottom, hence the flip.
            const QRgb c = decoded.pixel(x, decoded.height() - 1 - y);
            EXPECT_EQ(grid(x, y), (ColorQuad{uint8_t(qBlue(c)), uint8_t(qGreen(c)), uint8_t(qRed(c)), OpenedAlpha}))
                << "at " << x << "," << y;
        }
}

// Widths 1 to 5 give row padding of 1, 2, 3, 0 and 1 bytes. The other shapes vary the header size
// and add a gap before the rows.
INSTANTIATE_TEST_SUITE_P(Shapes, ReadsAsQtDoes,
                         ::testing::Values(BmpShape{"OnePixel", 1, 1}, BmpShape{"Width1Padded3", 1, 3},
                                           BmpShape{"Width2Padded2", 2, 3}, BmpShape{"Width3Padded3", 3, 2},
                                           BmpShape{"Width4Unpadded", 4, 2}, BmpShape{"Width5Padded1", 5, 4},
                                           BmpShape{"V4Header", 3, 2, 108}, BmpShape{"V5Header", 5, 3, 124},
                                           BmpShape{"GapBeforeTheRows", 3, 2, 40, 10}),
                         [](const auto& info) { return info.param.Name; });

struct LeftToTheDecoder : PlainBitmapFiles, ::testing::WithParamInterface<BmpShape> {};

TEST_P(LeftToTheDecoder, IsNotTakenForAPlainBitmap)
{
    // Each shape here must make the layout come back empty.
    EXPECT_FALSE(PlainBitmapLayoutOf(Write("other.bmp", MakeBmp(GetParam()))));
}

// Starts from the default 3 x 2, 24-bit shape and changes one field.
BmpShape Shape(const char* name, void (*change)(BmpShape&))
{
    BmpShape shape;
    shape.Name = name;
    change(shape);
    return shape;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LeftToTheDecoder,
    ::testing::Values(Shape("TopDownRows", [](BmpShape& s) { s.Rows = -2; }),
                      Shape("ThirtyTwoBits", [](BmpShape& s) { s.Bits = 32; }),
                      Shape("Compressed", [](BmpShape& s) { s.Compression = 1; }),
                      Shape("TwoPlanes", [](BmpShape& s) { s.Planes = 2; }),
                      Shape("CoreHeader", [](BmpShape& s) { s.InfoSize = 12; }),
                      Shape("ZeroWidth", [](BmpShape& s) { s.Columns = 0; }),
                      Shape("OneByteShort", [](BmpShape& s) { s.Cut = 1; }),
                      Shape("HeaderOnly", [](BmpShape& s) { s.Cut = 18; })),
    [](const auto& info) { return info.param.Name; });

TEST_F(PlainBitmapFiles, RowsPointedIntoTheHeaderAreLeftToTheDecoder)
{
    std::vector<uint8_t> bytes = MakeBmp(BmpShape{});
    // An offset of 20 points inside the 54 bytes of headers.
    PutLe(bytes, 10, 20, 4);
    EXPECT_FALSE(PlainBitmapLayoutOf(Write("inside.bmp", bytes)));
}

TEST_F(PlainBitmapFiles, APictureBeyondTheGridLimitIsLeftToTheDecoderToRefuse)
{
    std::vector<uint8_t> bytes = MakeBmp(BmpShape{});
    // Sets the declared width and height to 32768 each while the file still holds 3 x 2 pixels of
    // data.
    PutLe(bytes, 18, 1u << 15, 4);
    PutLe(bytes, 22, 1u << 15, 4);
    EXPECT_FALSE(PlainBitmapLayout(bytes, uint64_t{1} << 40));
}

// What Qt's own bitmap writer makes of the same picture, upright.
QByteArray QtBitmapOf(const PixelGrid& grid)
{
    QImage image(grid.Columns, grid.Rows, QImage::Format_RGB32);
    for (int y = 0; y < grid.Rows; ++y)
        for (int x = 0; x < grid.Columns; ++x) {
            // The grid is bottom-up, so QImage row y takes grid row Rows - 1 - y.
            const ColorQuad c = grid(x, grid.Rows - 1 - y);
            image.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(image);
    return bytes;
}

TEST_F(PlainBitmapFiles, WritesTheBytesQtsWriterWritesButTheResolution)
{
    for (int width = 1; width <= 5; ++width) {
        PixelGrid grid;
        ASSERT_TRUE(grid.Allocate(0, width - 1, 0, 2));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) grid(x, y) = ColorQuad{uint8_t(x * 50), uint8_t(y * 80), uint8_t(x + y), 9};
        const std::string path = PathOf("out.bmp");
        std::string error;
        ASSERT_TRUE(WritePlainBitmap(grid, path, error)) << error;
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray ours = file.readAll();
        QByteArray theirs = QtBitmapOf(grid);
        ASSERT_EQ(ours.size(), theirs.size()) << "width " << width;
        // Bytes 38 to 45 are the pixels per metre, which Qt takes from the screen.
        ours.replace(38, 8, QByteArray(8, '\0'));
        theirs.replace(38, 8, QByteArray(8, '\0'));
        EXPECT_EQ(ours, theirs) << "width " << width;
    }
}

TEST_F(PlainBitmapFiles, AFileCutShortAfterItsLayoutWasReadGivesAReason)
{
    // The layout is taken from a whole 3 x 4 file.
    const std::string path = Write("cut.bmp", MakeBmp(BmpShape{"", 3, 4}));
    const std::optional<PlainBitmap> layout = PlainBitmapLayoutOf(path);
    ASSERT_TRUE(layout);
    // The same path is rewritten 20 bytes short (the last field is Cut), while the old layout is
    // still used for reading.
    Write("cut.bmp", MakeBmp(BmpShape{"", 3, 4, 40, 0, 1, 24, 0, 20}));
    PixelGrid grid;
    ASSERT_TRUE(grid.Allocate(0, 2, 0, 3));
    std::string error;
    EXPECT_FALSE(ReadPlainBitmap(path, *layout, grid, OpenedAlpha, error));
    EXPECT_EQ(error, "The file ends before the picture does; it is incomplete.");
}

}  // namespace
