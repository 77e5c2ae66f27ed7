// Photographs with an orientation tag open upright, decoded alone and through `run`, for
// each of the eight tags; Qt's own reader, told to turn them, agrees.
#include "cli/ToolRunner.h"
#include "imageio/PictureCodec.h"
#include "support/OrientedJpeg.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QImageReader>

#include <cstdlib>
#include <string>

namespace {

// How far a colour may drift in a JPEG at quality 100 at the middle of a block.
bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24 &&
           std::abs(qBlue(a) - qBlue(b)) <= 24;
}

// The picture's pixel at the middle of each block is that block's colour.
void ExpectUpright(int width, int height, const std::function<QRgb(int, int)>& pixel, const std::string& what)
{
    ASSERT_EQ(width, 2 * oriented::Block) << what;
    ASSERT_EQ(height, 3 * oriented::Block) << what;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column) {
            const int x = column * oriented::Block + oriented::Block / 2, y = row * oriented::Block + oriented::Block / 2;
            EXPECT_TRUE(Near(pixel(x, y), oriented::BlockColour(column, row)))
                << what << ": block " << column << "," << row << " is " << std::hex << pixel(x, y);
        }
}

class Orientation : public testing::TestWithParam<int> {
protected:
    TempFolder Folder;
    std::string Jpeg() const { return Folder.Path + "/photo" + std::to_string(GetParam()) + ".jpg"; }
};

TEST_P(Orientation, OpensUprightAsTheReaderTurnsIt)
{
    ASSERT_TRUE(oriented::WriteOrientedJpeg(Jpeg(), GetParam()));
    std::string error;
    const std::optional<Picture> picture = DecodePictureFile(Jpeg(), error);
    ASSERT_TRUE(picture) << error;
    ExpectUpright(picture->Columns, picture->Rows, [&](int x, int y) {
        const auto c = static_cast<uint32_t>(picture->PixelAt(x, y));
        return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }, "decoded");

    QImageReader reader(QString::fromStdString(Jpeg()));
    reader.setAutoTransform(true);
    const QImage turned = reader.read();
    ExpectUpright(turned.width(), turned.height(), [&](int x, int y) { return turned.pixel(x, y); }, "Qt's reader");
}

TEST_P(Orientation, RunWritesUprightPixels)
{
    ASSERT_TRUE(oriented::WriteOrientedJpeg(Jpeg(), GetParam()));
    Folder.Write("same.fil", "\"mov\",\"r2\",\"r2\"\r\n");
    const std::string out = Folder.Path + "/out.png";
    const ToolResult result = RunTool({"run", Folder.Path + "/same.fil", Jpeg(), out}, Folder.Path);
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const QImage written(QString::fromStdString(out));
    ExpectUpright(written.width(), written.height(), [&](int x, int y) { return written.pixel(x, y); }, "run");
}

INSTANTIATE_TEST_SUITE_P(EveryTag, Orientation, testing::Range(1, 9),
                         [](const testing::TestParamInfo<int>& info) { return "Tag" + std::to_string(info.param); });

// Files whose EXIF blocks disagree or store the tag another way: the picture comes as the
// stored pixels turned by the tag other readers take (the first EXIF block's).
struct ExifCase {
    const char* Name;
    QByteArray Segments;
    int Taken;  // the tag the stored pixels are turned by
};

class ExifBlocks : public testing::TestWithParam<ExifCase> {
protected:
    TempFolder Folder;
};

TEST_P(ExifBlocks, TheTagOtherReadersTakeTurnsThePicture)
{
    const ExifCase& c = GetParam();
    const std::string path = Folder.Path + "/photo.jpg";
    ASSERT_TRUE(oriented::WriteJpegWithSegments(path, oriented::Stored(c.Taken), c.Segments));
    std::string error;
    const std::optional<Picture> picture = DecodePictureFile(path, error);
    ASSERT_TRUE(picture) << error;
    ExpectUpright(picture->Columns, picture->Rows, [&](int x, int y) {
        const auto colour = static_cast<uint32_t>(picture->PixelAt(x, y));
        return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    }, c.Name);
}

const QByteArray Xmp = oriented::Segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42));

INSTANTIATE_TEST_SUITE_P(
    Jpeg, ExifBlocks,
    testing::Values(ExifCase{"FirstOfTwoSaysUpright", oriented::ExifSegment(1) + oriented::ExifSegment(6), 1},
                    ExifCase{"FirstOfTwoSaysTurn", oriented::ExifSegment(6) + oriented::ExifSegment(1), 6},
                    ExifCase{"FirstOfTwoHasNoTag", oriented::Segment(0xE1, QByteArray("Exif\0\0MM\0\x2A\0\0\0\x08\0\0\0\0\0\0", 20)) +
                                                      oriented::ExifSegment(6), 1},
                    ExifCase{"XmpBeforeExif", Xmp + oriented::ExifSegment(8), 8},
                    ExifCase{"LongBigEndian", oriented::ExifSegment(6, false, 4), 6},
                    ExifCase{"LongLittleEndian", oriented::ExifSegment(8, true, 4), 8},
                    ExifCase{"ShortLittleEndian", oriented::ExifSegment(3, true, 3), 3},
                    ExifCase{"LongOutOfRange", oriented::ExifSegment(9, false, 4), 1}),
    [](const testing::TestParamInfo<ExifCase>& info) { return info.param.Name; });

}  // namespace
