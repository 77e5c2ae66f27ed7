/*
 * Checks painting into a 21 x 5 picture whose alpha is 125, with a selection weight grid that
 * starts at 1 everywhere. PaintGradient, PaintCoverage and PaintStrokeCoverage all mix the colour
 * channels by coverage times weight and keep the picture's own alpha. The alphas of 7 and 9 on the
 * paint colours never appear in the results.
 */
#include "tools/Gradient.h"
#include "tools/PaintCoverage.h"
#include "tools/ShapeRaster.h"

#include <gtest/gtest.h>

namespace {

// The third channel carries the colour named Red, so Red and Blue differ in the first and third
// channels.
constexpr ColorQuad Red{0, 0, 255, 7}, Blue{255, 0, 0, 9};
constexpr uint8_t Alpha = 125;

struct Canvas : ::testing::Test {
    PixelGrid Pixels;
    WeightGrid Selection;
    Canvas()
    {
        EXPECT_TRUE(Pixels.Allocate(0, 20, 0, 4));
        EXPECT_TRUE(Selection.Allocate(0, 21, 0, 5));
        Pixels.Fill(ColorQuad{255, 255, 255, Alpha});
        Selection.Fill(1.0f);
    }
};

using Gradients = Canvas;

TEST_F(Gradients, LinearRunsFromTheFirstColourToTheLastAndStaysBeyondTheEnds)
{
    ASSERT_TRUE(PaintGradient(Pixels, Selection, IntPoint{5, 2}, IntPoint{15, 2}, Red, Blue, GradientShape::Linear));
    for (int32_t y = 0; y <= 4; ++y) {
        EXPECT_EQ(Pixels(0, y), (ColorQuad{0, 0, 255, Alpha}));
        EXPECT_EQ(Pixels(5, y), (ColorQuad{0, 0, 255, Alpha}));
        EXPECT_EQ(Pixels(15, y), (ColorQuad{255, 0, 0, Alpha}));
        EXPECT_EQ(Pixels(20, y), (ColorQuad{255, 0, 0, Alpha}));
        // x = 10 is halfway between 5 and 15, so the first and third channels are each 127.5,
        // which rounds to 128.
        EXPECT_EQ(Pixels(10, y), (ColorQuad{128, 0, 128, Alpha}));
    }
}

TEST_F(Gradients, RadialGrowsWithTheDistanceAndHonoursTheSelection)
{
    Selection(10, 4) = 0;
    Selection(0, 0) = 0.5f;
    // The centre is (10, 2) and the radius is 2, so (10, 0) lies on the end circle.
    ASSERT_TRUE(PaintGradient(Pixels, Selection, IntPoint{10, 2}, IntPoint{12, 2}, Red, Blue, GradientShape::Radial));
    EXPECT_EQ(Pixels(10, 2), (ColorQuad{0, 0, 255, Alpha}));
    EXPECT_EQ(Pixels(10, 0), (ColorQuad{255, 0, 0, Alpha}));
    // Both pixels lie one pixel from the centre, so they get the same colour.
    EXPECT_EQ(Pixels(11, 2), Pixels(10, 3));
    EXPECT_EQ(Pixels(10, 4), (ColorQuad{255, 255, 255, Alpha}));  // left out of the selection
    // The far corner takes full Blue, mixed half and half with white: (255, 127.5, 127.5),
    // rounded.
    EXPECT_EQ(Pixels(0, 0), (ColorQuad{255, 128, 128, Alpha}));   // half selected: half way
}

TEST_F(Gradients, ADragOfNoLengthPaintsNothing)
{
    // Start and end are equal, so the call returns false and changes nothing.
    EXPECT_FALSE(PaintGradient(Pixels, Selection, IntPoint{3, 3}, IntPoint{3, 3}, Red, Blue, GradientShape::Linear));
    EXPECT_EQ(Pixels(3, 3), (ColorQuad{255, 255, 255, Alpha}));
}

using Painting = Canvas;

TEST_F(Painting, CoverageTimesWeightMixesTheColourAndAlphaStays)
{
    CoverageMask mask;
    mask.Reset(PixelRect{0, 0, 2, 0});
    mask.Cover = {255, 255, 51};
    Selection(1, 0) = 0.5f;
    PaintCoverage(Pixels, Selection, mask, Red);
    // Coverage 255 at weight 1 gives pure Red. At weight 0.5 the white channels fall to 127.5, and
    // at coverage 51 (0.2 of full) they fall to 204. x = 3 lies outside the mask.
    EXPECT_EQ(Pixels(0, 0), (ColorQuad{0, 0, 255, Alpha}));
    EXPECT_EQ(Pixels(1, 0), (ColorQuad{128, 128, 255, Alpha}));
    EXPECT_EQ(Pixels(2, 0), (ColorQuad{204, 204, 255, Alpha}));
    EXPECT_EQ(Pixels(3, 0), (ColorQuad{255, 255, 255, Alpha}));
}

TEST_F(Painting, AStrokesOverlappingPiecesPaintAsOnce)
{
    // Two soft pieces over the same place end as the softer piece alone would leave it.
    Grid<uint8_t> applied;
    // The applied grid matches the picture's bounds and is shared by every stroke call below.
    // Through it, repeated pieces do not build on each other.
    ASSERT_TRUE(applied.Allocate(Pixels.LowX, Pixels.HighX, Pixels.LowY, Pixels.HighY));
    const PixelRect all{0, 0, 20, 4};
    const CoverageMask piece = PenCoverage(IntPoint{10, 2}, IntPoint{10, 2}, 7, 0, true, all);
    PaintStrokeCoverage(Pixels, Selection, piece, Red, applied);
    const PixelGrid once = Pixels;
    // Painting the same piece again must leave every pixel as it was after the first pass.
    PaintStrokeCoverage(Pixels, Selection, piece, Red, applied);
    for (int32_t y = 0; y <= 4; ++y)
        for (int32_t x = 0; x <= 20; ++x) EXPECT_EQ(Pixels(x, y), once(x, y)) << x << "," << y;
    // A fuller piece later raises a pixel to what that piece alone gives.
    PixelGrid fresh = Pixels;
    fresh.Fill(ColorQuad{255, 255, 255, Alpha});
    const CoverageMask solid = PenCoverage(IntPoint{11, 2}, IntPoint{11, 2}, 3, 1, false, all);
    PaintStrokeCoverage(Pixels, Selection, solid, Red, applied);
    // The fresh copy takes the solid piece alone, as the reference for the stroke result.
    PaintCoverage(fresh, Selection, solid, Red);
    EXPECT_EQ(Pixels(11, 2), fresh(11, 2));
}

}  // namespace
