// Resize's resampling: fine detail shrinks to grey rather than to stripes, nearest
// neighbour keeps hard edges, alpha and the weights are plain channels, sizes are exact.
#include "edits/Resampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Builds alternating black and white lines one pixel wide, changing with x when vertical and with
// y otherwise, all with alpha 90. The mask, one larger each way, is filled with 1.
PictureAndWeights Stripes(int32_t columns, int32_t rows, bool vertical)
{
    PictureAndWeights p;
    EXPECT_TRUE(p.Image.Allocate(0, columns - 1, 0, rows - 1) && p.Mask.Allocate(0, columns, 0, rows));
    p.Mask.Fill(1.0f);
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns; ++x) {
            const uint8_t v = ((vertical ? x : y) % 2) ? 255 : 0;
            p.Image(x, y) = ColorQuad{v, v, v, 90};
        }
    return p;
}

// Groups of three columns such as 0, 255, 0 and 255, 0, 255 would average to 85 and 170 in turn,
// which are stripes again. The expected result is 127.5 within 3 everywhere.
TEST(Resampling, BestQualityShrinksOnePixelStripesByThreeToEvenGrey)
{
    for (const bool vertical : {true, false}) {
        const PictureAndWeights p = Stripes(90, 60, vertical);
        PictureAndWeights small;
        ASSERT_TRUE(ResamplePicture(p.Image, p.Mask, 30, 20, Resampling::BestQuality, small));
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 30; ++x) {
                const ColorQuad c = small.Image(x, y);
                ASSERT_NEAR(c.Red, 127.5, 3) << x << "," << y << (vertical ? " columns" : " rows");
                // All three colour channels start equal, so they must stay equal.
                ASSERT_EQ(c.Red, c.Green);
                ASSERT_EQ(c.Alpha, 90) << "one alpha value stays that value";
            }
    }
}

TEST(Resampling, NearestNeighbourKeepsHardEdgesAndOnlyOldColours)
{
    // Two-pixel stripes doubled: every new pixel is black or white, in blocks of four.
    PictureAndWeights p = Stripes(10, 4, true);
    // Stripes two pixels wide, white with alpha 1 and black with alpha 2, so a blended colour or a
    // swapped alpha would show.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 10; ++x) p.Image(x, y) = (x / 2) % 2 ? ColorQuad{255, 255, 255, 1} : ColorQuad{0, 0, 0, 2};
    PictureAndWeights big;
    // Doubling both sides makes new (x, y) equal to old (x / 2, y / 2), so each old pixel becomes
    // a 2 x 2 block.
    ASSERT_TRUE(ResamplePicture(p.Image, p.Mask, 20, 8, Resampling::NearestNeighbour, big));
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 20; ++x) ASSERT_EQ(big.Image(x, y), p.Image(x / 2, y / 2)) << x << "," << y;
}

struct SizeCase {
    const char* Name;
    int32_t FromColumns, FromRows, Columns, Rows;
};

class ResampledSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(ResampledSizes, AreExactForEveryMethod)
{
    const SizeCase& c = GetParam();
    const PictureAndWeights p = Stripes(c.FromColumns, c.FromRows, true);
    for (const Resampling how : {Resampling::BestQuality, Resampling::Bilinear, Resampling::NearestNeighbour}) {
        PictureAndWeights out;
        // Every method must give exactly the requested size, with the mask one larger in each
        // direction.
        ASSERT_TRUE(ResamplePicture(p.Image, p.Mask, c.Columns, c.Rows, how, out));
        EXPECT_EQ(out.Image.Columns, c.Columns);
        EXPECT_EQ(out.Image.Rows, c.Rows);
        EXPECT_EQ(out.Mask.HighX, c.Columns);
        EXPECT_EQ(out.Mask.HighY, c.Rows);
    }
}

// The sizes must come out exact even where the factor is not a whole number, down to one pixel and
// up from one pixel.
INSTANTIATE_TEST_SUITE_P(Image, ResampledSizes,
                         testing::Values(SizeCase{"ThirdOfOdd", 333, 201, 111, 67}, SizeCase{"HalfOfOdd", 9, 7, 5, 4},
                                         SizeCase{"ToOnePixel", 17, 13, 1, 1}, SizeCase{"FromOnePixel", 1, 1, 7, 3},
                                         SizeCase{"ManyBands", 40, 700, 20, 333},
                                         SizeCase{"GrowOddFactor", 5, 3, 15, 9}),
                         [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.Name); });

TEST(Resampling, WeightsAreResampledAsAShareAndStayWithinZeroAndOne)
{
    PictureAndWeights p = Stripes(60, 60, true);
    // Left half unselected, right half selected: a hard edge a cubic overshoots.
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 60; ++x) p.Mask(x, y) = x < 30 ? 0.0f : 1.0f;
    // The mask loop above stops at x 59, so the mask's extra column keeps its 1.
    for (const Resampling how : {Resampling::BestQuality, Resampling::Bilinear}) {
        PictureAndWeights out;
        ASSERT_TRUE(ResamplePicture(p.Image, p.Mask, 25, 25, how, out));
        for (int32_t y = 0; y < 25; ++y)
            for (int32_t x = 0; x < 25; ++x) {
                ASSERT_GE(out.Mask(x, y), 0.0f);
                ASSERT_LE(out.Mask(x, y), 1.0f);
            }
        // Far from the edge at column 30, the weights must be exactly 0 on the left and 1 within
        // 1e-6 on the right.
        EXPECT_EQ(out.Mask(0, 12), 0.0f);
        EXPECT_NEAR(out.Mask(24, 12), 1.0f, 1e-6);
    }
}

TEST(Resampling, ColoursAreNotWeightedByAlpha)
{
    // Red where alpha is 0 and blue where it is 255: a mix of both, as if alpha were not there.
    PictureAndWeights p = Stripes(8, 8, true);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) p.Image(x, y) = x < 4 ? ColorQuad{0, 0, 255, 0} : ColorQuad{255, 0, 0, 255};
    PictureAndWeights out;
    ASSERT_TRUE(ResamplePicture(p.Image, p.Mask, 1, 1, Resampling::Bilinear, out));
    EXPECT_NEAR(out.Image(0, 0).Red, 127.5, 1);
    EXPECT_NEAR(out.Image(0, 0).Blue, 127.5, 1);
    EXPECT_NEAR(out.Image(0, 0).Alpha, 127.5, 1);
}


// A side whose size stays is not resampled at all: its pixels pass through as they were,
// whatever happens along the other side.
struct KeptAxisCase {
    const char* Name;
    Resampling How;
    bool RowsKept;  // rows stay (the width changes), else columns stay
};

class KeptAxis : public testing::TestWithParam<KeptAxisCase> {};

TEST_P(KeptAxis, PassesItsPixelsThroughUnchanged)
{
    const KeptAxisCase& c = GetParam();
    // Alternating black and white lines along the side that stays: 40 x 20 rows, or 20 x 40 columns.
    const PictureAndWeights p = c.RowsKept ? Stripes(40, 20, false) : Stripes(20, 40, true);
    PictureAndWeights out;
    // RowsKept widens a 40 x 20 picture of lines along y to 80 x 20; otherwise a 20 x 40 picture
    // of lines along x becomes 20 x 80.
    const int32_t columns = c.RowsKept ? 80 : 20, rows = c.RowsKept ? 20 : 80;
    ASSERT_TRUE(ResamplePicture(p.Image, p.Mask, columns, rows, c.How, out));
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns; ++x) {
            // The expected value depends only on the kept side's index, with alpha 90 and weight 1
            // passed through untouched.
            const uint8_t expected = ((c.RowsKept ? y : x) % 2) ? 255 : 0;
            ASSERT_EQ(out.Image(x, y), (ColorQuad{expected, expected, expected, 90})) << x << "," << y;
            ASSERT_EQ(out.Mask(x, y), 1.0f) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Resize, KeptAxis,
                         testing::Values(KeptAxisCase{"BestQualityWider", Resampling::BestQuality, true},
                                         KeptAxisCase{"BestQualityTaller", Resampling::BestQuality, false},
                                         KeptAxisCase{"BilinearWider", Resampling::Bilinear, true},
                                         KeptAxisCase{"NearestTaller", Resampling::NearestNeighbour, false}),
                         [](const testing::TestParamInfo<KeptAxisCase>& info) { return info.param.Name; });

TEST(Resampling, TheSameSizeGivesTheSamePixels)
{
    // Stripes supplies the mask, and the colours are then replaced by values that differ in each
    // channel, so any shift or blur would show.
    PictureAndWeights p = Stripes(13, 7, true);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 13; ++x)
            p.Image(x, y) = ColorQuad{uint8_t(x * 19), uint8_t(y * 37), uint8_t(x * y), uint8_t(x + y)};
    PictureAndWeights out;
    // At the same size, BestQuality must return each pixel unchanged.
    ASSERT_TRUE(ResamplePicture(p.Image, p.Mask, 13, 7, Resampling::BestQuality, out));
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 13; ++x) ASSERT_EQ(out.Image(x, y), p.Image(x, y)) << x << "," << y;
}

}  // namespace
