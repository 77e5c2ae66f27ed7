/*
 * Tests blending the whole document at once. Without stretch, the blend picture is laid one to one
 * from the bottom-left corner and cut at the document's edges. With stretch, each document pixel
 * takes the source column and row scaled to it, rounded half to even. Unselected pixels stay as
 * they were, and nothing is redrawn.
 */
#include "BlendFixture.h"

namespace {

constexpr ColorQuad Untouched{9, 99, 99, 0};  // reads as source (99, 99)

struct BlendWholeImage : BlendFixture {
    // Full strength, so every changed pixel carries the blend colour exactly and SourceOf reads
    // back its source.
    BlendWholeImage() { SetBlendStrength(State, 100); }
};

TEST_F(BlendWholeImage, SmallerPictureChangesOnlyTheBottomLeftBlockOfItsSize)
{
    MakeDocument(3, 3, Untouched);
    LoadNumberedBlend(2, 2);
    BlendWhole(State, false);
    for (int32_t x = 0; x <= 3; ++x)
        for (int32_t y = 0; y <= 3; ++y) {
            const std::pair<int, int> expected = x <= 1 && y <= 1 ? std::pair{x, y} : std::pair{99, 99};
            EXPECT_EQ(SourceOf(x, y), expected) << x << "," << y;
        }
}

TEST_F(BlendWholeImage, LargerPictureIsCutAboveAndRightOfTheDocument)
{
    MakeDocument(2, 1, Untouched);
    LoadNumberedBlend(5, 4);
    BlendWhole(State, false);
    for (int32_t x = 0; x <= 2; ++x)
        for (int32_t y = 0; y <= 1; ++y) EXPECT_EQ(SourceOf(x, y), (std::pair{x, y})) << x << "," << y;
}

TEST_F(BlendWholeImage, StretchedColumnsAndRowsAreRoundedHalvesToEven)
{
    MakeDocument(9, 4, Untouched);
    // Column x takes x x 3 / 9 and row y takes y x 2 / 4; x = 4 gives 1.33, so 1, and x = 5 gives
    // 1.67, so 2.
    LoadNumberedBlend(4, 3);  // BW 3, BH 2: rx = 1/3, ry = 1/2
    BlendWhole(State, true);
    const int columns[] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3};
    const int rows[] = {0, 0, 1, 2, 2};  // 0.5 gives 0, 1.5 gives 2
    for (int32_t x = 0; x <= 9; ++x)
        for (int32_t y = 0; y <= 4; ++y) EXPECT_EQ(SourceOf(x, y), (std::pair{columns[x], rows[y]})) << x << "," << y;
    EXPECT_EQ(SourceOf(0, 0), (std::pair{0, 0}));
    EXPECT_EQ(SourceOf(9, 4), (std::pair{3, 2}));  // top-right takes top-right
}

TEST_F(BlendWholeImage, StretchedCornersMeetForLargeOddSizes)
{
    // Odd sizes give ratios such as 254 / 799 that do not divide evenly, yet the corners still
    // land on the blend picture's corners.
    MakeDocument(799, 599, Untouched);
    LoadNumberedBlend(255, 200);
    BlendWhole(State, true);
    EXPECT_EQ(SourceOf(0, 0), (std::pair{0, 0}));
    EXPECT_EQ(SourceOf(799, 0), (std::pair{254, 0}));
    EXPECT_EQ(SourceOf(0, 599), (std::pair{0, 199}));
    EXPECT_EQ(SourceOf(799, 599), (std::pair{254, 199}));
}

TEST_F(BlendWholeImage, StretchOntoOnePixelColumnOrRowTakesTheFirstOne)
{
    // With a largest column index of 0 the document is one column wide; it takes column 0 while
    // the rows still map one to one.
    MakeDocument(0, 2, Untouched);
    LoadNumberedBlend(3, 3);
    BlendWhole(State, true);
    for (int32_t y = 0; y <= 2; ++y) EXPECT_EQ(SourceOf(0, y), (std::pair{0, y}));

    MakeDocument(2, 0, Untouched);
    BlendWhole(State, true);
    for (int32_t x = 0; x <= 2; ++x) EXPECT_EQ(SourceOf(x, 0), (std::pair{x, 0}));
}

TEST_F(BlendWholeImage, UnselectedPixelsStayInBothModes)
{
    for (const bool stretch : {false, true}) {
        MakeDocument(3, 3, Untouched);
        State.SelectionMask(1, 2) = 0;
        LoadNumberedBlend(4, 4);
        BlendWhole(State, stretch);
        EXPECT_EQ(State.ImagePixels(1, 2), Untouched);
        EXPECT_EQ(SourceOf(2, 1), (std::pair{2, 1}));
    }
}

TEST_F(BlendWholeImage, DoesNotRedrawOrYield)
{
    MakeDocument(3, 3, Untouched);
    LoadNumberedBlend(4, 4);
    const size_t frames = Ui.Frames.size();
    const int yields = Ui.DoEventsCount;
    BlendWhole(State, true);
    EXPECT_EQ(Ui.Frames.size(), frames);
    EXPECT_EQ(Ui.DoEventsCount, yields);
}

}  // namespace
