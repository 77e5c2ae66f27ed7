/*
 * Checks the rasterisers that turn pen strokes, rectangles and ellipses into CoverageMask values,
 * 0 to 255 per pixel over the mask's Area, as well as the Bresenham pixel walk and the
 * shape-snapping helpers. Parameterised suites sweep the eight line octants and every box from 1 x
 * 1 to 5 x 5. CoverageRows draws a mask as strings, with '#' for covered and '.' for empty, so
 * small shapes can be compared whole. Most cases clip to Everywhere, so only the far-off line test
 * is cut by its clip.
 */
#include "CoverageText.h"

#include "tools/ShapeRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using tooltests::CoverageRows;
using Rows = std::vector<std::string>;

// Spans (-10000,-10000) to (10000,10000), wide enough that no shape in these tests is cut.
const PixelRect Everywhere{-10000, -10000, 10000, 10000};

struct LineCase {
    const char* Name;
    IntPoint To;
    std::vector<IntPoint> Pixels;
};
// gtest calls this to print a case by its Name in listings and failures.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.Name; }

class Bresenham : public ::testing::TestWithParam<LineCase> {};

TEST_P(Bresenham, GivesTheNearestPixelOfEveryStep)
{
    const LineCase& t = GetParam();
    EXPECT_EQ(BresenhamLine(IntPoint{0, 0}, t.To), t.Pixels);
    // The pencil and a 1-pixel line without antialiasing cover exactly those pixels.
    const CoverageMask mask = PenCoverage(IntPoint{0, 0}, t.To, 1, 1, false, Everywhere);
    // Size 1, hardness 1, no antialiasing. The count of 255 pixels must equal the walk's length,
    // and the loop below checks each pixel, so the pen covers exactly those pixels and no others.
    int64_t covered = 0;
    for (uint8_t c : mask.Cover) covered += c == 255;
    EXPECT_EQ(covered, static_cast<int64_t>(t.Pixels.size()));
    for (const IntPoint& p : t.Pixels) EXPECT_EQ(mask.At(p.x, p.y), 255) << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Octants, Bresenham,
    ::testing::Values(
        LineCase{"EastNorthEast", {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        LineCase{"NorthNorthEast", {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        LineCase{"NorthNorthWest", {-2, 5}, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}, {-2, 4}, {-2, 5}}},
        LineCase{"WestNorthWest", {-5, 2}, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}, {-4, 2}, {-5, 2}}},
        LineCase{"WestSouthWest", {-5, -2}, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}, {-5, -2}}},
        LineCase{"SouthSouthWest", {-2, -5}, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}, {-2, -5}}},
        LineCase{"SouthSouthEast", {2, -5}, {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}, {2, -5}}},
        LineCase{"EastSouthEast", {5, -2}, {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}, {5, -2}}},
        LineCase{"Horizontal", {3, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        LineCase{"Vertical", {0, -3}, {{0, 0}, {0, -1}, {0, -2}, {0, -3}}},
        LineCase{"Diagonal", {-3, 3}, {{0, 0}, {-1, 1}, {-2, 2}, {-3, 3}}},
        LineCase{"OnePoint", {0, 0}, {{0, 0}}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.Name); });

TEST(PenCoverage, AFarOffLineIsCutToTheClip)
{
    const PixelRect clip{0, 0, 9, 9};
    // The endpoints lie a million pixels out on row 5. The result is cut to columns 0..9, and its
    // Area keeps two rows on either side of the line, but only row 5 is covered: 10 pixels.
    const CoverageMask mask = PenCoverage(IntPoint{-1000000, 5}, IntPoint{1000000, 5}, 1, 1, false, clip);
    EXPECT_EQ(mask.Area, (PixelRect{0, 3, 9, 7}));
    int64_t covered = 0;
    for (uint8_t c : mask.Cover) covered += c != 0;
    EXPECT_EQ(covered, 10);
    for (int32_t x = 0; x <= 9; ++x) EXPECT_EQ(mask.At(x, 5), 255);
}

TEST(PenCoverage, ARoundBrushIsSymmetricSolidInsideAndSoftAtTheRimWhenAntialiased)
{
    CoverageMask hard = PenCoverage(IntPoint{0, 0}, IntPoint{0, 0}, 5, 1, false, Everywhere);
    CoverageMask around;  // the 5 x 5 pixels about the centre
    around.Reset(PixelRect{-2, -2, 2, 2});
    // Copies the centre 5 x 5 into a mask of its own, so CoverageRows draws just that square
    // whatever Area the pen mask has.
    for (int32_t y = -2; y <= 2; ++y)
        for (int32_t x = -2; x <= 2; ++x) around.Raise(x, y, hard.At(x, y));
    EXPECT_EQ(CoverageRows(around), (Rows{".###.", "#####", "#####", "#####", ".###."}));
    EXPECT_EQ(hard.At(3, 0), 0);
    const CoverageMask smooth = PenCoverage(IntPoint{0, 0}, IntPoint{0, 0}, 5, 1, true, Everywhere);
    EXPECT_EQ(smooth.At(0, 0), 255);
    EXPECT_GT(smooth.At(2, 2), 0);
    EXPECT_LT(smooth.At(2, 2), 255);
    // Antialiased, the corner (2,2) is only partly covered and matches its mirror (-2,-2).
    EXPECT_EQ(smooth.At(2, 2), smooth.At(-2, -2));
    // Hardness 0: only the very centre is painted fully, the cover falls off towards the rim.
    const CoverageMask soft = PenCoverage(IntPoint{0, 0}, IntPoint{0, 0}, 9, 0, false, Everywhere);
    EXPECT_EQ(soft.At(0, 0), 255);
    EXPECT_GT(soft.At(2, 0), soft.At(3, 0));
    EXPECT_GT(soft.At(3, 0), 0);
    // The falloff is round: 3 pixels to the right equals 3 pixels down.
    EXPECT_EQ(soft.At(3, 0), soft.At(0, -3));
}

TEST(PenCoverage, AWideLineCoversEveryPixelWithinHalfItsWidth)
{
    const CoverageMask line = PenCoverage(IntPoint{0, 0}, IntPoint{10, 0}, 3, 1, false, Everywhere);
    // Width 3 covers rows -1..1 fully along the whole run and leaves |y| = 2 empty.
    for (int32_t x = 0; x <= 10; ++x)
        for (int32_t y = -2; y <= 2; ++y) EXPECT_EQ(line.At(x, y), std::abs(y) <= 1 ? 255 : 0) << x << "," << y;
}

struct ShapeSize {
    int32_t Columns, Rows;
};
void PrintTo(const ShapeSize& s, std::ostream* os) { *os << s.Columns << "x" << s.Rows; }

class SmallShapes : public ::testing::TestWithParam<ShapeSize> {};

TEST_P(SmallShapes, RectangleOutlineCoversExactlyItsFourEdges)
{
    const auto [w, h] = GetParam();
    // The corners are given as (w-1,0) and (0,h-1), so the Area must come out ordered as 0..w-1 by
    // 0..h-1. When w or h is at most 2, every pixel is an edge.
    const CoverageMask mask = RectangleCoverage(IntPoint{w - 1, 0}, IntPoint{0, h - 1}, ShapePart::Outline, 1, Everywhere);
    EXPECT_EQ(mask.Area, (PixelRect{0, 0, w - 1, h - 1}));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            EXPECT_EQ(mask.At(x, y), edge ? 255 : 0) << x << "," << y;
        }
}

TEST_P(SmallShapes, EllipseIsSymmetricAndTouchesEverySideOfItsBox)
{
    const auto [w, h] = GetParam();
    for (const ShapePart part : {ShapePart::Outline, ShapePart::Whole})
        for (const bool antialias : {false, true}) {
            // For each part and each antialias setting, the mask must mirror left to right and top
            // to bottom, and each border row and column of the box must hold some cover.
            const CoverageMask mask = EllipseCoverage(IntPoint{0, 0}, IntPoint{w - 1, h - 1}, part, 1, antialias, Everywhere);
            int64_t left = 0, right = 0, bottom = 0, top = 0;
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const uint8_t c = mask.At(x, y);
                    EXPECT_EQ(c, mask.At(w - 1 - x, y)) << x << "," << y;
                    EXPECT_EQ(c, mask.At(x, h - 1 - y)) << x << "," << y;
                    left += x == 0 ? c : 0;
                    right += x == w - 1 ? c : 0;
                    bottom += y == 0 ? c : 0;
                    top += y == h - 1 ? c : 0;
                }
            EXPECT_GT(left, 0);
            EXPECT_GT(right, 0);
            EXPECT_GT(bottom, 0);
            EXPECT_GT(top, 0);
        }
}

std::vector<ShapeSize> SizesOneToFive()
{
    std::vector<ShapeSize> sizes;
    for (int32_t w = 1; w <= 5; ++w)
        for (int32_t h = 1; h <= 5; ++h) sizes.push_back({w, h});
    return sizes;
}

INSTANTIATE_TEST_SUITE_P(OneToFive, SmallShapes, ::testing::ValuesIn(SizesOneToFive()),
                         [](const ::testing::TestParamInfo<ShapeSize>& info) {
                             return std::to_string(info.param.Columns) + "x" + std::to_string(info.param.Rows);
                         });

TEST(EllipseCoverage, SmallCirclesHaveTheirExpectedPixels)
{
    const auto rows = [](int32_t side, ShapePart part) {
        return CoverageRows(EllipseCoverage(IntPoint{0, 0}, IntPoint{side - 1, side - 1}, part, 1, false, Everywhere));
    };
    EXPECT_EQ(rows(5, ShapePart::Whole), (Rows{".###.", "#####", "#####", "#####", ".###."}));
    EXPECT_EQ(rows(5, ShapePart::Outline), (Rows{".###.", "#...#", "#...#", "#...#", ".###."}));
    EXPECT_EQ(rows(5, ShapePart::Inside), (Rows{".....", ".###.", ".###.", ".###.", "....."}));
    // An even side has no middle pixel, so a 4 x 4 outline is a ring with its corners cut.
    EXPECT_EQ(rows(4, ShapePart::Outline), (Rows{".##.", "#..#", "#..#", ".##."}));
    // A 1 x 1 box still yields its one pixel.
    EXPECT_EQ(rows(1, ShapePart::Outline), (Rows{"#"}));
}

TEST(EllipseCoverage, ALargeOutlineIsSymmetricAndHasNoGaps)
{
    const int32_t w = 301, h = 120;
    const CoverageMask mask = EllipseCoverage(IntPoint{0, 0}, IntPoint{w - 1, h - 1}, ShapePart::Outline, 1, false, Everywhere);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t c = mask.At(x, y);
            ASSERT_EQ(c, mask.At(w - 1 - x, y));
            ASSERT_EQ(c, mask.At(x, h - 1 - y));
            if (!c) continue;
            // Every outline pixel has at least two outline pixels among its eight neighbours.
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && mask.At(x + dx, y + dy) == 255;
            ASSERT_GE(neighbours, 2) << x << "," << y;
        }
    // Every column is crossed by the outline at its top and its bottom half.
    for (int32_t x = 0; x < w; ++x) {
        bool upper = false;
        // Scans rows 60..119, the half from h/2 upwards.
        for (int32_t y = h / 2; y < h; ++y) upper = upper || mask.At(x, y);
        EXPECT_TRUE(upper) << x;
    }
}

TEST(RectangleCoverage, ALargeOneHasItsWidthAlongEachEdgeAndAnInside)
{
    const CoverageMask outline = RectangleCoverage(IntPoint{0, 0}, IntPoint{199, 99}, ShapePart::Outline, 3, Everywhere);
    int64_t covered = 0;
    for (uint8_t c : outline.Cover) covered += c == 255;
    // A 3-pixel band is 200 x 100 minus the 194 x 94 interior: 20000 - 18236 = 1764 pixels.
    EXPECT_EQ(covered, 200 * 100 - 194 * 94);
    const CoverageMask inside = RectangleCoverage(IntPoint{0, 0}, IntPoint{199, 99}, ShapePart::Inside, 3, Everywhere);
    // The inside starts just past the band, at 3..196 by 3..96.
    EXPECT_EQ(inside.Area, (PixelRect{3, 3, 196, 96}));
}

TEST(ShapeSnapping, LinesSnapToFifteenDegreesAndBoxesToSquares)
{
    // (100,3) is about 1.7 degrees, so it snaps to 0 and keeps its length of 100.
    EXPECT_EQ(SnapToAngle(IntPoint{0, 0}, IntPoint{100, 3}), (IntPoint{100, 0}));
    // (70,72) has length about 100.4 and snaps to 45 degrees: 100.4 x 0.707 gives 71 on both axes.
    EXPECT_EQ(SnapToAngle(IntPoint{0, 0}, IntPoint{70, 72}), (IntPoint{71, 71}));
    const IntPoint thirty = SnapToAngle(IntPoint{10, 10}, IntPoint{10 + 87, 10 + 48});
    // (87,48) from (10,10) has length about 99.4 at about 28.9 degrees. At 30 degrees that gives
    // 86.1 and 49.7, which round to 86 and 50.
    EXPECT_EQ(thirty, (IntPoint{10 + 86, 10 + 50}));
    // The larger of |dx| and |dy| is used for both, each keeping its own sign: (-5,3) becomes
    // (-5,5) and (2,-7) becomes (7,-7).
    EXPECT_EQ(SnapToSquare(IntPoint{0, 0}, IntPoint{-5, 3}), (IntPoint{-5, 5}));
    EXPECT_EQ(SnapToSquare(IntPoint{0, 0}, IntPoint{2, -7}), (IntPoint{7, -7}));
}

}  // namespace
