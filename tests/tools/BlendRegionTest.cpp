/*
 * Tests the blend drag in mode 2. Press, moves and release on canvas points pick a rectangle of
 * picture pixels, which is cut to the picture's edges and then filled with the blend picture
 * stretched to fit, upright whatever the drag's direction. Each release ends the mode, and the
 * outline shown during the drag is hidden at the end. A numbered blend picture lets each test read
 * back which source column and row landed where.
 */
#include "BlendFixture.h"

#include "state/History.h"

namespace {

constexpr ColorQuad Untouched{9, 99, 99, 0};  // reads as source (99, 99)
using Source = std::pair<int, int>;

// A 10 x 10 picture on the 800 x 600 canvas lies at (396, 296).
struct BlendRegionDrag : BlendFixture {
    // A 10 x 10 document at full strength with mode 2 already chosen, so every test starts ready
    // to drag.
    BlendRegionDrag()
    {
        MakeDocument(9, 9, Untouched);
        SetBlendStrength(State, 100);
        State.BlendMode = 2;
    }
    // Maps picture pixel (ix, iy) to its canvas point; canvas y grows downward while picture row 0
    // is the bottom, so Canvas(0, 0) is (396, 305).
    static IntPoint Canvas(int32_t ix, int32_t iy) { return IntPoint{396 + ix, 296 + 9 - iy}; }
    void Drag(IntPoint from, IntPoint to)
    {
        BlendMouseDown(State, 1, float(from.x), float(from.y));
        // A midway move and then a move to the end, as a drag would send before its release.
        BlendMouseMove(State, 1, float((from.x + to.x) / 2), float((from.y + to.y) / 2));
        BlendMouseMove(State, 1, float(to.x), float(to.y));
        BlendMouseUp(State, 1, float(to.x), float(to.y));
    }
};

struct DirectionCase {
    const char* Name;
    IntPoint From, To;  // picture pixels
    Source At22, At52, At25, At55;
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.Name; }

// Whichever corner the drag starts at, the blend picture lies upright and unmirrored: its
// first column on the left, its bottom row at the bottom.
const DirectionCase Directions[] = {
    {"LowerLeftToUpperRight", {2, 2}, {5, 5}, {0, 0}, {1, 0}, {0, 1}, {1, 1}},
    {"UpperLeftToLowerRight", {2, 5}, {5, 2}, {0, 0}, {1, 0}, {0, 1}, {1, 1}},
    {"LowerRightToUpperLeft", {5, 2}, {2, 5}, {0, 0}, {1, 0}, {0, 1}, {1, 1}},
    {"UpperRightToLowerLeft", {5, 5}, {2, 2}, {0, 0}, {1, 0}, {0, 1}, {1, 1}},
};

struct BlendDirections : BlendRegionDrag, ::testing::WithParamInterface<DirectionCase> {};

TEST_P(BlendDirections, LaysThePictureUprightAndUnmirrored)
{
    const DirectionCase& c = GetParam();
    LoadNumberedBlend(2, 2);
    Drag(Canvas(c.From.x, c.From.y), Canvas(c.To.x, c.To.y));
    EXPECT_EQ(SourceOf(2, 2), c.At22);
    EXPECT_EQ(SourceOf(5, 2), c.At52);
    EXPECT_EQ(SourceOf(2, 5), c.At25);
    EXPECT_EQ(SourceOf(5, 5), c.At55);
    for (const auto& [x, y] : {std::pair{1, 2}, {6, 5}, {2, 1}, {5, 6}})
        EXPECT_EQ(State.ImagePixels(x, y), Untouched) << "outside at " << x << "," << y;
    EXPECT_EQ(State.BlendMode, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlendDirections, ::testing::ValuesIn(Directions),
                         [](const ::testing::TestParamInfo<DirectionCase>& info) { return std::string(info.param.Name); });

TEST_F(BlendRegionDrag, ColumnsInBetweenAreRoundedHalvesToEven)
{
    // The source column is (x - 2) x 2 / 4, and the halves 0.5 and 1.5 round to their even
    // neighbours, 0 and 2.
    LoadNumberedBlend(3, 2);  // BW 2 over dx 4: 0, 0.5, 1, 1.5, 2
    Drag(Canvas(2, 2), Canvas(6, 5));
    const int columns[] = {0, 0, 1, 2, 2};
    for (int32_t x = 2; x <= 6; ++x) EXPECT_EQ(SourceOf(x, 2).first, columns[x - 2]) << x;
}

TEST_F(BlendRegionDrag, RegionIsCutAtThePicturesEdgesBeforeTheFit)
{
    LoadNumberedBlend(5, 5);  // BW 4 fits 0..4 one to one only after the cut
    // The drag starts three pixels below and left of the picture; only pixels 0..4 each way
    // change, and (5, 5), past the drag's end, keeps its colour.
    Drag(Canvas(-3, -3), Canvas(4, 4));
    for (int32_t x = 0; x <= 4; ++x)
        for (int32_t y = 0; y <= 4; ++y) EXPECT_EQ(SourceOf(x, y), (Source{x, y})) << x << "," << y;
    EXPECT_EQ(State.ImagePixels(5, 5), Untouched);

    MakeDocument(9, 9, Untouched);
    // The first drag's release ended mode 2, so it is chosen again before the second drag.
    State.BlendMode = 2;
    // The end, far above and to the right, is cut to the picture's corner (9, 9), which leaves a
    // span of 4 from 5 and so again maps one to one.
    Drag(Canvas(5, 5), Canvas(40, 30));
    EXPECT_EQ(SourceOf(5, 5), (Source{0, 0}));
    EXPECT_EQ(SourceOf(9, 9), (Source{4, 4}));
}

TEST_F(BlendRegionDrag, ClickWithoutDragBlendsNothingAndEndsTheMode)
{
    LoadNumberedBlend(2, 2);
    const IntPoint p = Canvas(3, 3);
    BlendMouseDown(State, 1, float(p.x), float(p.y));
    BlendMouseUp(State, 1, float(p.x), float(p.y));
    EXPECT_EQ(State.BlendMode, 0);
    EXPECT_EQ(SourceOf(3, 3), (Source{99, 99}));
    EXPECT_FALSE(State.UndoAvailable);
    EXPECT_TRUE(State.ImageSaved);
    ASSERT_FALSE(Ui.Outlines.empty());
    EXPECT_FALSE(Ui.Outlines.back().Visible);
}

TEST_F(BlendRegionDrag, ZeroHeightRegionBlendsNothing)
{
    LoadNumberedBlend(2, 2);
    // Both ends lie on row 4, so the region has no height and not even that row changes.
    Drag(Canvas(1, 4), Canvas(7, 4));
    for (int32_t x = 0; x <= 9; ++x) EXPECT_EQ(State.ImagePixels(x, 4), Untouched);
    EXPECT_EQ(State.BlendMode, 0);
}

TEST_F(BlendRegionDrag, OutlineFollowsTheDragAnyButtonAndIsHiddenAtTheEnd)
{
    LoadNumberedBlend(2, 2);
    BlendMouseMove(State, 0, 10, 10);  // before the press: the hidden outline is only placed
    ASSERT_EQ(Ui.Outlines.size(), 1u);
    EXPECT_FALSE(Ui.Outlines[0].Visible);

    BlendMouseDown(State, 2, 397.5f, 300.2f);  // right button; 397.5 rounds to 398
    EXPECT_EQ(State.RegionStart, (IntPoint{398, 300}));
    ASSERT_EQ(Ui.Outlines.size(), 2u);
    EXPECT_TRUE(Ui.Outlines[1].Visible);
    EXPECT_EQ(Ui.Outlines[1].A, (IntPoint{398, 300}));
    EXPECT_EQ(Ui.Outlines[1].B, (IntPoint{398, 300}));

    const int clears = Ui.ClearCount;
    const size_t frames = Ui.Frames.size();
    BlendMouseMove(State, 2, 420.4f, 330.6f);
    EXPECT_GT(Ui.ClearCount, clears);
    EXPECT_GT(Ui.Frames.size(), frames);  // each move redraws the whole canvas
    EXPECT_TRUE(Ui.Outlines.back().Visible);
    EXPECT_EQ(Ui.Outlines.back().B, (IntPoint{420, 331}));

    const int yields = Ui.DoEventsCount;
    BlendMouseUp(State, 2, 420, 331);
    EXPECT_FALSE(Ui.Outlines.back().Visible);
    EXPECT_EQ(State.BlendMode, 0);
    EXPECT_EQ(Ui.DoEventsCount, yields + 1);
    // From picture (2, 5) to (24, -26), cut to (9, 0): laid upright all the same.
    EXPECT_EQ(SourceOf(2, 5), (Source{0, 1}));
    EXPECT_EQ(SourceOf(9, 0), (Source{1, 0}));
}

TEST_F(BlendRegionDrag, TheRegionBlendIsOneStepThatUndoTakesBack)
{
    LoadNumberedBlend(2, 2);
    const IntPoint from = Canvas(2, 2), to = Canvas(5, 5);
    BlendMouseDown(State, 1, float(from.x), float(from.y));
    // There is no move in between: the release alone blends, and the change forms one undo step.
    BlendMouseUp(State, 1, float(to.x), float(to.y));
    EXPECT_FALSE(State.ImageSaved);
    EXPECT_EQ(SourceOf(5, 5), (Source{1, 1}));
    ASSERT_EQ(UndoName(State), "Image Blend");
    // Undoing the only step brings the document back to its saved state, so ImageSaved turns true
    // again.
    UndoStep(State);
    EXPECT_EQ(State.ImagePixels(3, 3), Untouched);
    EXPECT_TRUE(State.ImageSaved);
}

TEST_F(BlendRegionDrag, ReleaseWithoutAPressEndsTheModeWithoutBlending)
{
    LoadNumberedBlend(2, 2);
    // A leftover RegionStart does not count as a press, so without BlendMouseDown the release
    // blends nothing.
    State.RegionStart = Canvas(0, 0);  // left from an earlier drag
    const IntPoint to = Canvas(5, 5);
    BlendMouseUp(State, 1, float(to.x), float(to.y));
    EXPECT_EQ(State.BlendMode, 0);
    EXPECT_EQ(SourceOf(3, 3), (Source{99, 99}));
}

TEST_F(BlendRegionDrag, EventsOutsideTheRegionModeDoNothing)
{
    LoadNumberedBlend(2, 2);
    // Mode 1 is the whole-picture blend, in which the drag handlers neither draw an outline nor
    // blend.
    State.BlendMode = 1;
    Drag(Canvas(2, 2), Canvas(5, 5));
    EXPECT_EQ(SourceOf(3, 3), (Source{99, 99}));
    EXPECT_TRUE(Ui.Outlines.empty());
    EXPECT_EQ(State.BlendMode, 1);
}

}  // namespace
