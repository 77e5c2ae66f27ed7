/*
 * Checks MatchingPixels, the pixel choice behind a flood fill, on small pictures written as letter
 * rows. The resulting CoverageMask is read back with CoverageRows, so the expected masks read top
 * row first, like the inputs. Separate tests pin down ColorDistance and ToleranceLimit, a seed
 * outside the picture, and a very long corridor.
 */
#include "CoverageText.h"

#include "tools/FloodFill.h"

#include <gtest/gtest.h>

namespace {

using tooltests::CoverageRows;
using Rows = std::vector<std::string>;

// A picture drawn as text, the top row first: each letter one colour.
PixelGrid PictureOf(const Rows& rows)
{
    PixelGrid grid;
    // rows[0] gives the width. Every row must be at least that long, and the grid's top row is
    // height - 1.
    const auto height = static_cast<int32_t>(rows.size()), width = static_cast<int32_t>(rows[0].size());
    EXPECT_TRUE(grid.Allocate(0, width - 1, 0, height - 1));
    for (int32_t row = 0; row < height; ++row)
        for (int32_t x = 0; x < width; ++x) {
            // Any letter not listed below, including w, is white.
            ColorQuad c{255, 255, 255, 0};  // w: white
            switch (rows[row][x]) {
            case 'k': c = ColorQuad{0, 0, 0, 0}; break;            // black
            case 'n': c = ColorQuad{229, 229, 229, 125}; break;    // 26 from white, another alpha
            case 'f': c = ColorQuad{255, 228, 255, 0}; break;      // 27 from white
            case 'W': c = ColorQuad{255, 255, 255, 125}; break;    // white, opened alpha
            default: break;
            }
            // Text row 0 is the top of the picture, so it goes to grid row height - 1.
            grid(x, height - 1 - row) = c;
        }
    return grid;
}

// Seed is in grid coordinates, with y counted upward, so {0, 2} in a three-row picture is the
// top-left letter.
struct FillCase {
    const char* Name;
    Rows Picture;
    IntPoint Seed;
    int32_t Tolerance;
    FillReach Reach;
    Rows Filled;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.Name; }

class Filling : public ::testing::TestWithParam<FillCase> {};

TEST_P(Filling, MatchesTheExpectedPixels)
{
    const FillCase& t = GetParam();
    EXPECT_EQ(CoverageRows(MatchingPixels(PictureOf(t.Picture), t.Seed, t.Tolerance, t.Reach)), t.Filled);
}

// In Shades, n lies 26 from white in every colour channel and f lies 27 from white in one channel.
// That lets ten percent (a limit of 26) take n but not f.
const Rows Shades{"wwnkff", "wWnkww", "kkkkww"};
const Rows GapInWall{"wwkww", "wwkww", "wwwww", "wwkww"};
const Rows DiagonalWall{"wwwk", "wwkw", "wkww", "kwww"};

// Contiguous cases join pixels only through the four side neighbours. This is why the fill passes
// the one-pixel gap in the wall but not the diagonal wall.
INSTANTIATE_TEST_SUITE_P(
    Cases, Filling,
    ::testing::Values(
        FillCase{"ToleranceZeroTakesTheExactColourWhateverItsAlpha", Shades, {0, 2}, 0, FillReach::Contiguous,
                 {"##....", "##....", "......"}},
        FillCase{"TenPercentTakesDifferencesUpTo26", Shades, {0, 2}, 10, FillReach::Contiguous,
                 {"###...", "###...", "......"}},
        FillCase{"AllOfThePictureAtAHundredPercent", Shades, {0, 2}, 100, FillReach::Contiguous,
                 {"######", "######", "######"}},
        FillCase{"WholePictureModeTakesUnconnectedPixels", Shades, {0, 2}, 0, FillReach::WholePicture,
                 {"##....", "##..##", "....##"}},
        FillCase{"TheBlackWallAlone", Shades, {0, 0}, 10, FillReach::Contiguous, {"...#..", "...#..", "####.."}},
        FillCase{"LeaksThroughAOnePixelGap", GapInWall, {0, 3}, 0, FillReach::Contiguous,
                 {"##.##", "##.##", "#####", "##.##"}},
        FillCase{"DoesNotLeakThroughADiagonalWall", DiagonalWall, {0, 3}, 0, FillReach::Contiguous,
                 {"###.", "##..", "#...", "...."}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.Name); });

TEST(FloodFill, ColoursDifferByTheirLargestChannelAndToleranceRounds)
{
    // The channel differences are 5, 10 and 1, so the distance is 10; the 255 alpha difference is
    // not counted.
    EXPECT_EQ(ColorDistance(ColorQuad{10, 20, 30, 0}, ColorQuad{15, 10, 31, 255}), 10);
    EXPECT_EQ(ToleranceLimit(0), 0);
    // Ten percent of 255 is 25.5, which rounds to 26.
    EXPECT_EQ(ToleranceLimit(10), 26);
    EXPECT_EQ(ToleranceLimit(100), 255);
}

TEST(FloodFill, ASeedOffThePictureMatchesNothing)
{
    // Shades is six wide, so x = 6 lies just past its right edge.
    EXPECT_TRUE(MatchingPixels(PictureOf(Shades), IntPoint{6, 0}, 100, FillReach::Contiguous).Area.Empty());
}

TEST(FloodFill, AWindingPathOfAMillionPixelsIsFilledWithoutRecursion)
{
    // A comb of one-pixel corridors: every row a run, joined at alternate ends.
    constexpr int32_t Side = 1001;
    PixelGrid grid;
    ASSERT_TRUE(grid.Allocate(0, Side - 1, 0, Side - 1));
    grid.Fill(ColorQuad{255, 255, 255, 0});
    // Odd rows are black apart from one gap, which sits at x = 1000 when y / 2 is even and at x =
    // 0 when it is odd. The white rows therefore form one path that snakes to the top.
    for (int32_t y = 1; y < Side; y += 2)
        for (int32_t x = 0; x < Side; ++x)
            if (x != ((y / 2) % 2 ? 0 : Side - 1)) grid(x, y) = ColorQuad{0, 0, 0, 0};
    const CoverageMask mask = MatchingPixels(grid, IntPoint{0, 0}, 0, FillReach::Contiguous);
    int64_t filled = 0;
    for (uint8_t c : mask.Cover) filled += c != 0;
    // There are 501 white rows of 1001 pixels each, plus 500 one-pixel gaps.
    EXPECT_EQ(filled, int64_t{Side} * (Side / 2 + 1) + Side / 2);
    // The far corner is reached only at the very end of the snaking path.
    EXPECT_EQ(mask.At(Side - 1, Side - 1), 255);
}

}  // namespace
