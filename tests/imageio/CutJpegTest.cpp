// Cut JPEG files that declare a vast frame are refused as incomplete before anything the
// size of that frame is allocated: each decode runs under a cap of its address space a
// little above what the process holds (a 16000 x 16000 grid alone takes 1 GB, a
// progressive file's coefficients 1.5 GB), and a whole small file still opens under it.
#include "imageio/GridFile.h"
#include "imageio/PictureCodec.h"
#include "imageio/WholeFile.h"
#include "support/AddressSpaceCap.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encoded(int width, int height, bool progressive)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x ^ y) & 255));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return {buffer.data().begin(), buffer.data().end()};
}

std::vector<size_t> MarkersAt(const Bytes& jpeg, uint8_t marker)
{
    std::vector<size_t> at;
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) at.push_back(i);
    return at;
}

// The frame header made to declare width x height.
Bytes Declaring(Bytes jpeg, int width, int height)
{
    for (const uint8_t sof : {0xC0, 0xC2})
        for (const size_t at : MarkersAt(jpeg, sof)) {
            jpeg[at + 5] = uint8_t(height >> 8);
            jpeg[at + 6] = uint8_t(height);
            jpeg[at + 7] = uint8_t(width >> 8);
            jpeg[at + 8] = uint8_t(width);
        }
    return jpeg;
}

// The first bytes of the file, with the end marker put after them or not.
Bytes Cut(const Bytes& jpeg, size_t length, bool endMarker)
{
    Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(length));
    if (cut.back() == 0xFF) cut.pop_back();
    if (endMarker) cut.insert(cut.end(), {0xFF, 0xD9});
    return cut;
}

size_t FirstScanData(const Bytes& jpeg)
{
    const size_t sos = MarkersAt(jpeg, 0xDA).front();
    return sos + 2 + (jpeg[sos + 2] << 8 | jpeg[sos + 3]);
}

struct CutCase {
    const char* Name;
    Bytes File;
    bool Opens;  // a whole file, as a check that the cap leaves room for a real decode
};

CutCase Case(const char* name, bool progressive, bool endMarker, size_t codedBytes, bool afterScan = false)
{
    const Bytes small = Encoded(64, 48, progressive);
    const Bytes vast = Declaring(small, 16000, 16000);
    const size_t length = afterScan ? MarkersAt(vast, 0xDA)[1] : FirstScanData(vast) + codedBytes;
    return {name, Cut(vast, length, endMarker), false};
}

std::vector<CutCase> Cases()
{
    return {
        Case("ProgressiveCut", true, false, 40),
        Case("ProgressiveCutWithEndMarker", true, true, 40),
        Case("ProgressiveEndingAfterItsFirstScan", true, true, 0, true),
        Case("BaselineCut", false, false, 60),
        Case("BaselineCutWithEndMarker", false, true, 60),
        {"WholeSmallBaseline", Encoded(64, 48, false), true},
        {"WholeSmallProgressive", Encoded(64, 48, true), true},
    };
}

class CutJpeg : public testing::TestWithParam<CutCase> {
protected:
    TempFolder Folder;
    std::string Write() const
    {
        const std::string path = Folder.Path + "/cut.jpg";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(GetParam().File.data()), static_cast<std::streamsize>(GetParam().File.size()));
        return path;
    }
};

TEST_P(CutJpeg, IsRefusedAsIncompleteWithoutAllocatingItsFrame)
{
    if (!PICTAVO_ADDRESS_SPACE_CAP_WORKS) GTEST_SKIP() << "the sanitizers' shadow memory leaves no room for a cap";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = Write();
    const bool opens = GetParam().Opens;
    EXPECT_EXIT(
        {
            if (!CapAddressSpace(uint64_t{96} << 20)) std::_Exit(3);
            PixelGrid grid;
            std::string error;
            const bool read = DecodePictureGrid(path, grid, error);
            fprintf(stderr, "%s\n", read ? "opened" : error.c_str());
            std::_Exit(opens ? (read ? 0 : 1) : (!read && error == IncompleteFileText ? 0 : 2));
        },
        testing::ExitedWithCode(0), "");
}

TEST_P(CutJpeg, IsJudgedFromItsStructureAlone)
{
    EXPECT_EQ(JpegScansCanFillFrame(GetParam().File), GetParam().Opens);
}

INSTANTIATE_TEST_SUITE_P(Declaring16000Square, CutJpeg, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<CutCase>& info) { return info.param.Name; });

}  // namespace
