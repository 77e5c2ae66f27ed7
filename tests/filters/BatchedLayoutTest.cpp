// How the batched path lays out a range of pixels: whatever the picture's shape, a long
// program runs over strips long enough to be worth batching, on every free core.
#include "filters/BatchedRange.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Shape {
    const char* Name;
    int32_t Columns, Rows;
};

struct RangeLayout : ::testing::TestWithParam<Shape> {};

TEST_P(RangeLayout, ALongProgramRunsOverLongStripsOnEveryCore)
{
    const Shape shape = GetParam();
    const PixelRect rect{0, 0, shape.Columns - 1, shape.Rows - 1};
    // The ranges a clock-sized chunk gives a program of 2,002 instructions, from anywhere
    // in the picture.
    for (const int64_t pixels : {int64_t{500}, int64_t{2000}, int64_t{20000}, int64_t{200000}}) {
        for (const int64_t first : {int64_t{0}, int64_t{12345}, rect.Count() - pixels}) {
            SCOPED_TRACE(std::to_string(pixels) + " pixels from " + std::to_string(first));
            const BatchedLayout layout = LayOutBatchedRange(rect, first, first + pixels, 2002);
            ASSERT_GT(layout.Strips, 0);
            EXPECT_GE(pixels / layout.Strips, 50) << "strips of a pixel or two cost what the interpreter costs";
            EXPECT_TRUE(layout.Parallel);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OneMegapixel, RangeLayout,
                         ::testing::Values(Shape{"Tall", 250, 4000}, Shape{"Wide", 4000, 250}, Shape{"Square", 1000, 1000},
                                           Shape{"Strip", 16000, 63}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RangeLayoutOfTheSameRange, IsAlikeOnATallAndAWidePicture)
{
    const PixelRect tall{0, 0, 249, 3999}, wide{0, 0, 3999, 249};
    for (const int64_t pixels : {int64_t{1000}, int64_t{30000}}) {
        const BatchedLayout a = LayOutBatchedRange(tall, 5000, 5000 + pixels, 2002);
        const BatchedLayout b = LayOutBatchedRange(wide, 5000, 5000 + pixels, 2002);
        EXPECT_LE(a.Strips, 2 * b.Strips) << pixels;
        EXPECT_LE(b.Strips, 2 * a.Strips) << pixels;
    }
}

TEST(RangeLayoutOfTheSameRange, KeepsRowsForWideRangesAndOneThreadForLittleWork)
{
    const PixelRect picture{0, 0, 999, 999};
    EXPECT_FALSE(LayOutBatchedRange(picture, 0, 1000 * 1000, 10).Down) << "a whole picture goes along its rows";
    EXPECT_TRUE(LayOutBatchedRange(picture, 0, 1000 * 1000, 10).Parallel);
    EXPECT_FALSE(LayOutBatchedRange(picture, 0, 2000, 10).Parallel) << "waking the other cores costs more";
}

}  // namespace
