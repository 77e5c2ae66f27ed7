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
    ExpectUpright(picture->Width, picture->Height, [&](int x, int y) {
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

}  // namespace
