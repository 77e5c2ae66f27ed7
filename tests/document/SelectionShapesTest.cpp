/*
 * Tests how selection shapes become per-pixel weights and how the weights combine.
 * RectangleWeights, EllipseWeights and PolygonWeights each return a ShapeWeights: an Area
 * rectangle clipped to the picture, plus one weight per pixel in it giving the share of that pixel
 * the shape covers. Ellipse and polygon weights are checked against brute-force sampling at points
 * spread over each pixel. CombineIntoSelection merges a shape into a mask by a mode, ModeForKeys
 * picks the mode from two flags, and WandWeights selects by colour tolerance. FeatherShape blurs a
 * shape with a Gaussian kernel and grows its area by the kernel's reach.
 */
#include "tools/Feather.h"
#include "tools/MagicWand.h"
#include "document/SelectionShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Rectangles are Left, Bottom, Right, Top with both ends included, so 0..19 spans 20 pixels.
const PixelRect Picture20{0, 0, 19, 19};

// The share of pixel (x, y) inside the ellipse, by brute force: a fine grid of samples.
double SampledEllipseShare(double cx, double cy, double rx, double ry, int32_t x, int32_t y)
{
    // 600 x 600 samples at the centres of a fine grid, each standing for 1/360000 of the pixel;
    // the test's 2e-3 tolerance absorbs the error along the curve.
    constexpr int Steps = 600;
    int64_t inside = 0;
    for (int i = 0; i < Steps; ++i)
        for (int j = 0; j < Steps; ++j) {
            const double px = x + (i + 0.5) / Steps, py = y + (j + 0.5) / Steps;
            const double u = (px - cx) / rx, v = (py - cy) / ry;
            // (u, v) is the sample scaled so the ellipse becomes the unit circle; a point on the
            // boundary counts as inside.
            inside += u * u + v * v <= 1;
        }
    return double(inside) / (double(Steps) * Steps);
}

// Sum of all weights; for a shape wholly inside the picture this is its area in pixels.
double Total(const ShapeWeights& shape)
{
    double sum = 0;
    for (float w : shape.Weights) sum += w;
    return sum;
}

// The rectangle x -3..4, y 5..30 clips to 0..4 by 5..19; each kept pixel weighs 1, so the total is
// 5 x 15 = 75.
TEST(RectangleSelection, EveryPixelWhollyInAndClippedToThePicture)
{
    const ShapeWeights shape = RectangleWeights(PixelRect{-3, 5, 4, 30}, Picture20);
    EXPECT_EQ(shape.Area, (PixelRect{0, 5, 4, 19}));
    EXPECT_DOUBLE_EQ(Total(shape), 5.0 * 15.0);
}

struct EllipseCase {
    std::string Name;
    double Left, Bottom, Right, Top;
};
void PrintTo(const EllipseCase& t, std::ostream* os) { *os << t.Name; }

class EllipseSelection : public ::testing::TestWithParam<EllipseCase> {};

// Each edge pixel weighs the share the ellipse covers; the whole adds up to its area.
TEST_P(EllipseSelection, EdgePixelsWeighTheirExactCoverage)
{
    const EllipseCase& t = GetParam();
    const ShapeWeights shape = EllipseWeights(t.Left, t.Bottom, t.Right, t.Top, Picture20);
    const double cx = (t.Left + t.Right) / 2, cy = (t.Bottom + t.Top) / 2;
    const double rx = (t.Right - t.Left) / 2, ry = (t.Top - t.Bottom) / 2;
    // Every case lies wholly inside the 20 x 20 picture, so its weights must add up to pi rx ry;
    // for ThreeByThree, rx = ry = 1.5, giving about 7.07.
    EXPECT_NEAR(Total(shape), std::numbers::pi * rx * ry, 1e-4);
    for (int32_t y = shape.Area.Bottom; y <= shape.Area.Top; ++y)
        for (int32_t x = shape.Area.Left; x <= shape.Area.Right; ++x)
            EXPECT_NEAR(shape.At(x, y), SampledEllipseShare(cx, cy, rx, ry, x, y), 2e-3) << x << "," << y;
}

// Edges on pixel borders, odd and even sizes, and one ellipse with all four edges off the grid.
INSTANTIATE_TEST_SUITE_P(Sizes, EllipseSelection,
                         ::testing::Values(EllipseCase{"OnePixel", 3, 3, 4, 4}, EllipseCase{"TwoByTwo", 2, 2, 4, 4},
                                           EllipseCase{"ThreeByThree", 2, 2, 5, 5},
                                           EllipseCase{"FourByTwo", 1, 1, 5, 3},
                                           EllipseCase{"FiveByThree", 1, 1, 6, 4},
                                           EllipseCase{"SevenBySeven", 4, 4, 11, 11},
                                           EllipseCase{"OffGrid", 1.3, 2.6, 7.9, 6.2}),
                         [](const auto& info) { return info.param.Name; });

// Bounds 0..2 give centre (1, 1) and radius 1, split evenly over the four pixels around the
// centre.
TEST(EllipseSelection, KnownSharesOfSmallCircles)
{
    // A circle of radius 1 over four pixels gives each a quarter of pi.
    const ShapeWeights two = EllipseWeights(0, 0, 2, 2, Picture20);
    for (float w : two.Weights) EXPECT_NEAR(w, std::numbers::pi / 4, 1e-6);
    // Radius 1.5 over 3 x 3: the centre pixel is wholly in.
    const ShapeWeights three = EllipseWeights(0, 0, 3, 3, Picture20);
    // The pixel spanning 1..2 on both axes has its farthest corner about 0.71 from the centre
    // (1.5, 1.5), inside radius 1.5.
    EXPECT_FLOAT_EQ(three.At(1, 1), 1.0f);
}

// Narrowing the picture to x 0..7 cuts the area at 7 but does not reshape the ellipse: each pixel
// kept has the weight it has in the uncut one.
TEST(EllipseSelection, PartlyOutsideThePictureKeepsTheInsideShares)
{
    const ShapeWeights whole = EllipseWeights(4, 4, 12, 10, PixelRect{0, 0, 30, 30});
    const ShapeWeights cut = EllipseWeights(4, 4, 12, 10, PixelRect{0, 0, 7, 30});
    EXPECT_EQ(cut.Area.Right, 7);
    for (int32_t y = cut.Area.Bottom; y <= cut.Area.Top; ++y)
        for (int32_t x = cut.Area.Left; x <= cut.Area.Right; ++x) EXPECT_FLOAT_EQ(cut.At(x, y), whole.At(x, y));
}

struct PolygonCase {
    std::string Name;
    std::vector<ShapePoint> Points;
    // Each pair is a pixel's lower-left corner and the weight expected there.
    std::vector<std::pair<IntPoint, float>> Expected;  // pixel and its weight
};
void PrintTo(const PolygonCase& t, std::ostream* os) { *os << t.Name; }

class LassoSelection : public ::testing::TestWithParam<PolygonCase> {};

// The share of pixel (x, y) inside the polygon by the even-odd rule, by brute force.
double SampledPolygonShare(const std::vector<ShapePoint>& points, int32_t x, int32_t y)
{
    // 64 x 64 samples per pixel; the ray test below is run for each one.
    constexpr int Steps = 64;
    int inside = 0;
    for (int i = 0; i < Steps; ++i)
        for (int j = 0; j < Steps; ++j) {
            const double px = x + (i + 0.5) / Steps, py = y + (j + 0.5) / Steps;
            bool odd = false;
            for (size_t k = 0; k < points.size(); ++k) {
                const ShapePoint a = points[k], b = points[(k + 1) % points.size()];
                // An edge is crossed when it straddles the sample's height, with one end at or
                // below and the other above, and meets that height right of the sample. The
                // half-open test keeps a vertex at exactly that height from counting twice and
                // ensures b.Y differs from a.Y before dividing.
                if ((a.Y <= py) != (b.Y <= py) && px < a.X + (py - a.Y) * (b.X - a.X) / (b.Y - a.Y)) odd = !odd;
            }
            inside += odd;
        }
    return double(inside) / (Steps * Steps);
}

TEST_P(LassoSelection, WeighsPixelsByCoverageInsideByEvenOdd)
{
    const PolygonCase& t = GetParam();
    const ShapeWeights shape = PolygonWeights(t.Points, Picture20);
    // Reads 0 for an empty shape or any pixel outside its area, so the whole picture can be
    // checked.
    const auto at = [&](IntPoint p) {
        return shape.Weights.empty() || p.x < shape.Area.Left || p.x > shape.Area.Right || p.y < shape.Area.Bottom ||
                       p.y > shape.Area.Top
                   ? 0.0f
                   : shape.At(p.x, p.y);
    };
    for (const auto& [pixel, weight] : t.Expected)
        EXPECT_NEAR(at(pixel), weight, 1.0 / 64) << pixel.x << "," << pixel.y;
    // Every other pixel too, within what sixteen lines down a pixel can tell.
    for (int32_t y = 0; y <= 19; ++y)
        for (int32_t x = 0; x <= 19; ++x)
            EXPECT_NEAR(at(IntPoint{x, y}), SampledPolygonShare(t.Points, x, y), 1.0 / 16) << x << "," << y;
}

// The HalfSquareTriangle's long side is the line y = x, so pixels (0, 0) and (3, 3) are cut in
// half. In SquareWoundTwice every inside point is crossed twice, which is even, so nothing is
// selected. In the Pentagram the middle is crossed twice as well, so it stays out.
INSTANTIATE_TEST_SUITE_P(
    Polygons, LassoSelection,
    ::testing::Values(
        // Convex: a square on pixel edges, and a triangle whose long side halves the pixels it crosses.
        PolygonCase{"Square", {{2, 2}, {6, 2}, {6, 6}, {2, 6}}, {{{2, 2}, 1}, {{5, 5}, 1}, {{1, 3}, 0}, {{6, 3}, 0}}},
        PolygonCase{"HalfSquareTriangle", {{0, 0}, {4, 0}, {4, 4}}, {{{0, 0}, 0.5f}, {{3, 3}, 0.5f}, {{3, 0}, 1}, {{0, 3}, 0}}},
        PolygonCase{"HalfPixelSquare", {{2.5, 2.5}, {4.5, 2.5}, {4.5, 4.5}, {2.5, 4.5}},
                    {{{2, 2}, 0.25f}, {{3, 2}, 0.5f}, {{3, 3}, 1}, {{4, 4}, 0.25f}}},
        // Concave: an L whose notch stays out.
        PolygonCase{"LShape", {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}, {{{1, 1}, 1}, {{5, 1}, 1}, {{1, 5}, 1}, {{4, 4}, 0}}},
        // Self-crossing: a bow tie's two wings, a square wound twice (even: nothing), a star's middle.
        PolygonCase{"BowTie", {{0, 0}, {8, 8}, {8, 0}, {0, 8}}, {{{7, 4}, 1}, {{0, 4}, 1}, {{4, 7}, 0}, {{4, 0}, 0}}},
        PolygonCase{"SquareWoundTwice",
                    {{2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}, {6, 2}, {6, 6}, {2, 6}},
                    {{{3, 3}, 0}, {{5, 5}, 0}}},
        PolygonCase{"Pentagram",
                    {{10, 19}, {15.9, 1.9}, {0.5, 12.5}, {19.5, 12.5}, {4.1, 1.9}},
                    {{{9, 9}, 0}, {{10, 10}, 0}}}),
    [](const auto& info) { return info.param.Name; });

// Two points enclose no area, and the weights come back empty rather than a rectangle of zeros.
TEST(LassoSelection, FewerThanThreePointsSelectNothing)
{
    EXPECT_TRUE(PolygonWeights({{1, 1}, {5, 5}}, Picture20).Weights.empty());
}

struct ModeCase {
    std::string Name;
    SelectionMode Mode;
    // Old and Fresh are the mask's and the shape's weights on the one covered pixel; Expected is
    // their combination.
    float Old, Fresh, Expected, Outside;  // Outside: an old weight of 1 beyond the shape
};
void PrintTo(const ModeCase& t, std::ostream* os) { *os << t.Name; }

class SelectionModes : public ::testing::TestWithParam<ModeCase> {};

// A 4 x 1 mask of ones in which pixel 1 holds Old, while the shape covers only pixel 1 with weight
// Fresh. Pixel 3, outside the shape, shows whether a mode clears the rest (Replace and Intersect
// give 0) or leaves it (Add and Subtract keep 1).
TEST_P(SelectionModes, CombineWeightByWeight)
{
    const ModeCase& t = GetParam();
    WeightGrid mask;
    ASSERT_TRUE(mask.Allocate(0, 3, 0, 0));
    mask.Fill(1.0f);
    mask(1, 0) = t.Old;
    ShapeWeights shape;
    shape.Area = PixelRect{1, 0, 1, 0};
    shape.Weights = {t.Fresh};
    CombineIntoSelection(mask, PixelRect{0, 0, 3, 0}, shape, t.Mode);
    EXPECT_FLOAT_EQ(mask(1, 0), t.Expected);
    EXPECT_FLOAT_EQ(mask(3, 0), t.Outside);
}

// Add keeps the larger weight; Subtract gives Old minus Fresh floored at 0 (0.75 - 0.5 = 0.25,
// while 0.25 - 0.5 gives 0); Intersect keeps the smaller.
INSTANTIATE_TEST_SUITE_P(Modes, SelectionModes,
                         ::testing::Values(ModeCase{"Replace", SelectionMode::Replace, 0.75f, 0.5f, 0.5f, 0},
                                           ModeCase{"AddTakesTheLarger", SelectionMode::Add, 0.25f, 0.5f, 0.5f, 1},
                                           ModeCase{"AddKeepsTheLarger", SelectionMode::Add, 0.75f, 0.5f, 0.75f, 1},
                                           ModeCase{"Subtract", SelectionMode::Subtract, 0.75f, 0.5f, 0.25f, 1},
                                           ModeCase{"SubtractFloorsAtZero", SelectionMode::Subtract, 0.25f, 0.5f, 0, 1},
                                           ModeCase{"IntersectTakesTheSmaller", SelectionMode::Intersect, 0.75f, 0.5f, 0.5f, 0}),
                         [](const auto& info) { return info.param.Name; });

// With neither flag set the given mode stands. The first flag alone gives Add and the second alone
// Subtract, whatever mode was given; both together give Intersect.
TEST(SelectionModes, KeysHeldAtThePressChooseTheMode)
{
    EXPECT_EQ(ModeForKeys(SelectionMode::Subtract, false, false), SelectionMode::Subtract);
    EXPECT_EQ(ModeForKeys(SelectionMode::Replace, true, false), SelectionMode::Add);
    EXPECT_EQ(ModeForKeys(SelectionMode::Replace, false, true), SelectionMode::Subtract);
    EXPECT_EQ(ModeForKeys(SelectionMode::Add, true, true), SelectionMode::Intersect);
}

// A 10 x 4 picture: a red band (x 0..3), a slightly different red (x 4), a wall of blue
// (x 5), then the red band again (x 6..9), whose alpha differs.
struct WandPicture : ::testing::Test {
    PixelGrid Image;
    const PixelRect Picture{0, 0, 9, 3};
    // All four rows are alike. Columns 0..3 and 6..9 share one colour and differ only in alpha;
    // column 4 is off by 20 in one channel, and column 5 is far off in two.
    WandPicture()
    {
        EXPECT_TRUE(Image.Allocate(0, 9, 0, 3));
        for (int32_t y = 0; y <= 3; ++y)
            for (int32_t x = 0; x <= 9; ++x) {
                ColorQuad c{10, 20, 200, 125};
                if (x == 4) c = ColorQuad{10, 20, 180, 125};  // red 20 lower: 7.8 %
                if (x == 5) c = ColorQuad{250, 20, 10, 125};
                if (x >= 6) c.Alpha = 0;
                Image(x, y) = c;
            }
    }
    // Weights are 0 or 1 here, so the sum cut to an int counts the selected pixels.
    int Count(const ShapeWeights& shape) { return static_cast<int>(Total(shape)); }
};

struct WandCase {
    std::string Name;
    int32_t Tolerance;
    bool Contiguous;
    int Selected;
};
void PrintTo(const WandCase& t, std::ostream* os) { *os << t.Name; }

class MagicWandTable : public WandPicture, public ::testing::WithParamInterface<WandCase> {};

TEST_P(MagicWandTable, SelectsTheMatchingPixels)
{
    const WandCase& t = GetParam();
    // Every case clicks at (1, 1), inside the band x 0..3.
    EXPECT_EQ(Count(WandWeights(Image, Picture, 1, 1, t.Tolerance, t.Contiguous)), t.Selected);
}

// At tolerance 0, contiguous takes x 0..3, 4 x 4 = 16; across the picture it also takes x 6..9,
// making 32, so alpha is not compared. At 10 %, column 4 (7.8 % off) joins, giving 20 and 36.
// Contiguous cannot cross column 5 until 100 %, where all 40 are taken.
INSTANTIATE_TEST_SUITE_P(Tolerances, MagicWandTable,
                         ::testing::Values(WandCase{"ZeroContiguous", 0, true, 16},
                                           WandCase{"ZeroWholePicture", 0, false, 32},
                                           WandCase{"TenPercentContiguous", 10, true, 20},
                                           WandCase{"TenPercentWholePicture", 10, false, 36},
                                           WandCase{"HundredPercentContiguous", 100, true, 40},
                                           WandCase{"HundredPercentWholePicture", 100, false, 40}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(WandPicture, FillsAroundCornersWithoutRecursion)
{
    // A spiral corridor of red in blue: the fill must turn back on itself to reach the end.
    PixelGrid maze;
    ASSERT_TRUE(maze.Allocate(0, 6, 0, 6));
    maze.Fill(ColorQuad{250, 0, 0, 0});
    // Strings are listed top row first; row index i holds y = 6 - i.
    const char* rows[7] = {"rrrrrrr", "......r", "rrrrr.r", "r...r.r", "r.rrr.r", "r.....r", "rrrrrrr"};
    int red = 0;
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 7; ++x)
            if (rows[6 - y][x] == 'r') {
                maze(x, y) = ColorQuad{0, 0, 250, 0};
                ++red;
            }
    // Seeded at (0, 6), the top-left red cell. Tolerance 0 with contiguous must reach every red
    // cell of the corridor, including those past its turns.
    EXPECT_EQ(Count(WandWeights(maze, PixelRect{0, 0, 6, 6}, 0, 6, 0, true)), red);
}

TEST(FeatherTest, HardEdgeBecomesTheGaussianProfileHalfOnTheEdge)
{
    // Pixels 0..9 selected, 10..19 not; radius 6, so sigma 3 and 9 taps each side.
    ShapeWeights shape = RectangleWeights(PixelRect{0, 0, 9, 19}, Picture20);
    // Radius 6 means sigma 3 and a kernel of 19 taps, as asserted below.
    FeatherShape(shape, 6, Picture20);
    // It reaches 9 pixels past the edge; beyond, nothing is selected.
    ASSERT_EQ(shape.Area, (PixelRect{0, 0, 18, 19}));
    const std::vector<float> kernel = FeatherKernel(6);
    ASSERT_EQ(kernel.size(), 19u);
    // Past x 18 the feathered area ends, so the weight reads as 0.
    const auto at = [&](int32_t x) { return x <= 18 ? shape.At(x, 5) : 0.0f; };
    for (int32_t x = 0; x <= 19; ++x) {
        // The share of the kernel that lands on selected pixels, and the normal law it follows.
        double expected = 0;
        for (int32_t j = -9; j <= 9; ++j)
            if (x + j <= 9) expected += kernel[static_cast<size_t>(j + 9)];
        EXPECT_NEAR(at(x), expected, 1e-5) << x;
        EXPECT_NEAR(at(x), 0.5 * std::erfc((x + 0.5 - 10) / (3 * std::sqrt(2.0))), 0.01) << x;
        // The profile is symmetric about the edge between 9 and 10, so each pair such as 9 and 10
        // adds up to 1; each pixel next to the edge is about one half.
        EXPECT_NEAR(at(x) + at(19 - x), 1.0, 1e-5);
    }
    // The picture's edges keep their weights: the rows go on beyond them.
    EXPECT_FLOAT_EQ(shape.At(0, 0), 1.0f);
}

TEST(FeatherTest, GrowsTheShapeByItsReachWithinThePicture)
{
    // A 2 x 2 square at 8..9. With radius 2 the reach of 3 taps grows the area to 5..12. The blur
    // moves weight but keeps the total at 4, since no tap reaches the picture's edge.
    ShapeWeights shape = RectangleWeights(PixelRect{8, 8, 9, 9}, Picture20);
    FeatherShape(shape, 2, Picture20);  // sigma 1, 3 taps each side
    EXPECT_EQ(shape.Area, (PixelRect{5, 5, 12, 12}));
    EXPECT_NEAR(Total(shape), 4.0, 1e-4);
    // A radius of 0 leaves the area as it was.
    FeatherShape(shape, 0, Picture20);
    EXPECT_EQ(shape.Area, (PixelRect{5, 5, 12, 12}));
}

}  // namespace
