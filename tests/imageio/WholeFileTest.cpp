/*
 * Tests BmpDataIsWhole, JpegDataIsWhole and JpegScanIsComplete, which judge from the bytes alone
 * whether a file was cut short. Encoded makes real files with Qt's writer, and
 * ExpectOnlyTheWholeFilePasses tries every shorter prefix past a given length. JpegDataIsWhole
 * looks only at the structure, so it passes a JPEG whose coded data was cut and whose end marker
 * was put back; JpegScanIsComplete must catch that case. Input that neither check can judge (text,
 * empty input, trailing padding, a malformed segment length) must pass, leaving the refusal and
 * its reason to the reader.
 */
#include "imageio/WholeFile.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <vector>

namespace {

std::vector<uint8_t> Encoded(const char* format, int width, int height, bool progressive = false,
                             QImage::Format layout = QImage::Format_RGB32)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x ^ y) & 255));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    // The layout conversion lets the same helper make palette bitmaps and grey JPEGs.
    EXPECT_TRUE(writer.write(image.convertToFormat(layout)));
    return {buffer.data().begin(), buffer.data().end()};
}

using Check = bool (*)(std::span<const uint8_t>);

void ExpectOnlyTheWholeFilePasses(const std::vector<uint8_t>& file, Check isWhole, size_t judgedFrom)
{
    ASSERT_TRUE(isWhole(file));
    // Every prefix from judgedFrom up to one byte short must fail; shorter prefixes are not judged
    // (38 bytes for BMP, 4 for JPEG).
    for (size_t length = judgedFrom; length < file.size(); ++length)
        ASSERT_FALSE(isWhole(std::span(file.data(), length))) << "cut at " << length << " of " << file.size();
}

TEST(WholeFile, EveryCutOfABitmapIsNoticed)
{
    ExpectOnlyTheWholeFilePasses(Encoded("bmp", 33, 17), BmpDataIsWhole, 38);
    ExpectOnlyTheWholeFilePasses(Encoded("bmp", 5, 9, false, QImage::Format_Indexed8), BmpDataIsWhole, 38);
}

TEST(WholeFile, EveryCutOfAJpegAfterItsHeaderIsNoticed)
{
    ExpectOnlyTheWholeFilePasses(Encoded("jpeg", 64, 48), JpegDataIsWhole, 4);
    ExpectOnlyTheWholeFilePasses(Encoded("jpeg", 64, 48, true), JpegDataIsWhole, 4);
}

TEST(WholeFile, ExtraBytesAndUnknownLayoutsAreLeftToTheReader)
{
    std::vector<uint8_t> jpeg = Encoded("jpeg", 8, 8);
    jpeg.insert(jpeg.end(), {0, 1, 2, 3});  // some cameras pad after the end marker
    EXPECT_TRUE(JpegDataIsWhole(jpeg));
    std::vector<uint8_t> bmp = Encoded("bmp", 8, 8);
    bmp.push_back(0);
    EXPECT_TRUE(BmpDataIsWhole(bmp));

    const std::vector<uint8_t> text{'n', 'o', 't', 'e', 's', ' ', 'o', 'n', 'l', 'y'};
    // Bytes that are no known layout pass, and so does empty input.
    EXPECT_TRUE(BmpDataIsWhole(text));
    EXPECT_TRUE(JpegDataIsWhole(text));
    EXPECT_TRUE(BmpDataIsWhole({}));

    std::vector<uint8_t> rle = Encoded("bmp", 8, 8);
    rle[30] = 1;  // run-length coded, with a data size the file does not hold
    rle[34] = 0xFF;
    rle[35] = 0xFF;
    EXPECT_FALSE(BmpDataIsWhole(rle));
}

// The file with its coded data cut at the given share but the end marker still put after it.
std::vector<uint8_t> ScanCutShort(const std::vector<uint8_t>& jpeg, double share)
{
    size_t scan = 0;
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scan = i + 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
    // The final two bytes are the end marker and are not counted as coded data.
    const size_t end = jpeg.size() - 2;
    // For example, share 0.5 keeps the headers and half of the coded data after the last scan
    // header.
    std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(scan + (end - scan) * share));
    if (cut.back() == 0xFF) cut.pop_back();  // never leave half a stuffed byte
    cut.insert(cut.end(), {0xFF, 0xD9});
    return cut;
}

TEST(WholeFile, AJpegWhoseCodedDataEndsEarlyIsNoticedThoughItHasItsEndMarker)
{
    for (const bool progressive : {false, true})
        for (const QImage::Format layout : {QImage::Format_RGB32, QImage::Format_Grayscale8}) {
            const std::vector<uint8_t> jpeg = Encoded("jpeg", 64, 48, progressive, layout);
            EXPECT_TRUE(JpegDataIsWhole(jpeg));
            EXPECT_TRUE(JpegScanIsComplete(jpeg)) << progressive << " " << layout;
            for (const double share : {0.1, 0.5, 0.9}) {
                const std::vector<uint8_t> cut = ScanCutShort(jpeg, share);
                EXPECT_TRUE(JpegDataIsWhole(cut));  // the structure alone cannot tell
                EXPECT_FALSE(JpegScanIsComplete(cut)) << progressive << " " << layout << " " << share;
            }
        }
}

// A progressive file cut at a scan boundary: the end marker put where the second scan starts.
TEST(WholeFile, AProgressiveJpegThatEndsAfterAWholeScanIsNoticed)
{
    for (const QImage::Format layout : {QImage::Format_RGB32, QImage::Format_Grayscale8}) {
        const std::vector<uint8_t> jpeg = Encoded("jpeg", 64, 48, true, layout);
        std::vector<size_t> scans;
        for (size_t i = 0; i + 1 < jpeg.size(); ++i)
            if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scans.push_back(i);
        // More than two scans are needed so that the two cut points differ.
        ASSERT_GT(scans.size(), 2u);
        for (const size_t at : {scans[1], scans.back()}) {
            std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(at));
            cut.insert(cut.end(), {0xFF, 0xD9});
            EXPECT_TRUE(JpegDataIsWhole(cut));
            EXPECT_FALSE(JpegScanIsComplete(cut)) << layout << " cut at " << at;
        }
    }
}

TEST(WholeFile, TheScanCheckLeavesWhatItCannotJudgeToTheReader)
{
    std::vector<uint8_t> jpeg = Encoded("jpeg", 8, 8);
    jpeg.insert(jpeg.end(), {0, 1, 2, 3});
    EXPECT_TRUE(JpegScanIsComplete(jpeg));
    const std::vector<uint8_t> text{'n', 'o', 't', 'e', 's', ' ', 'o', 'n', 'l', 'y'};
    EXPECT_TRUE(JpegScanIsComplete(text));
    EXPECT_TRUE(JpegScanIsComplete({}));
    std::vector<uint8_t> badHeader = jpeg;
    badHeader[3] = 0x01;  // a segment that claims one byte: the decoder refuses, the reader says why
    EXPECT_TRUE(JpegScanIsComplete(badHeader));
}

TEST(WholeFile, AHugeClaimIsJudgedWithoutOverflow)
{
    std::vector<uint8_t> bmp = Encoded("bmp", 8, 8);
    // With bytes 21 and 25 set to 0x7F, width and height are each 0x7FFFFFFF, so their product
    // alone needs far more than 32 bits.
    for (int i = 18; i < 26; ++i) bmp[i] = 0xFF;  // width and height of about two billion
    bmp[21] = 0x7F;
    bmp[25] = 0x7F;
    EXPECT_FALSE(BmpDataIsWhole(bmp));
}

}  // namespace
