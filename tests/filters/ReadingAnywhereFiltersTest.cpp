// The shipped filters that read the picture anywhere: Mirror and Pixelate against a plain
// hand computation, on a picture whose sides are no multiple of the block.
#include "state/DocumentCommands.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterDecoder.h"
#include "support/FakeShell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Run fills a picture with coordinates 0 to 20 and 0 to 12 with colours that vary by position. It
// then decodes the named shipped filter from the source tree and applies it as the only table
// entry, number 1.
struct ReadingAnywhere : ShellFixture {
    PixelGrid Before;
    void Run(const char* name)
    {
        ASSERT_TRUE(CreateDocument(State, 20, 12));
        State.ImageLoaded = true;
        for (int32_t x = 0; x <= 20; ++x)
            for (int32_t y = 0; y <= 12; ++y)
                State.ImagePixels(x, y) = ColorQuad{static_cast<uint8_t>(x * 11 + y), static_cast<uint8_t>(y * 19 + x * x),
                                                    static_cast<uint8_t>(200 - x * 7 - y * 3), 125};
        Before = State.ImagePixels;
        FilterRecord program;
        std::string error;
        ASSERT_TRUE(DecodeFilterFile(std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/" + name, program, error)) << error;
        State.FilterTable = {program};
        State.FilterCount = 1;
        ApplyFilter(State, 1);
    }
};

TEST_F(ReadingAnywhere, MirrorReflectsTheLeftHalfOntoTheRight)
{
    // Column 10 is the middle and keeps itself; column 15 takes column 5, and column 20 takes
    // column 0.
    Run("Mirror.fil");
    for (int32_t x = 0; x <= 20; ++x)
        for (int32_t y = 0; y <= 12; ++y)
            ASSERT_EQ(State.ImagePixels(x, y), x > 10 ? Before(20 - x, y) : Before(x, y)) << x << ", " << y;
}

TEST_F(ReadingAnywhere, PixelateGivesEachBlockOfEightTheAverageOfItsPixels)
{
    Run("Pixelate.fil");
    for (int32_t x = 0; x <= 20; ++x)
        for (int32_t y = 0; y <= 12; ++y) {
            // Blocks start at multiples of 8 and are cut off by the picture's edge: pixel (17, 10)
            // lies in the block of columns 16 to 20 and rows 8 to 12, which holds 25 pixels.
            const int32_t bx = x / 8 * 8, by = y / 8 * 8;
            int sums[3] = {}, count = 0;
            for (int32_t i = bx; i < bx + 8 && i <= 20; ++i)
                for (int32_t j = by; j < by + 8 && j <= 12; ++j, ++count) {
                    sums[0] += Before(i, j).Red;
                    sums[1] += Before(i, j).Green;
                    sums[2] += Before(i, j).Blue;
                }
            // nearbyint rounds in the default mode, halves to even. ColorQuad's fields run blue,
            // green, red, alpha, hence the reversed sums.
            const auto mean = [&](int sum) { return static_cast<uint8_t>(std::nearbyint(static_cast<double>(sum) / count)); };
            const ColorQuad expected{mean(sums[2]), mean(sums[1]), mean(sums[0]), 125};
            ASSERT_EQ(State.ImagePixels(x, y), expected) << x << ", " << y;
        }
}

}  // namespace
