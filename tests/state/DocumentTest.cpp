/*
 * These tests cover the rounding helpers, the packed-colour to ColorQuad conversion,
 * CreateDocument's grids and header, ClearImage, the view's placement and canvas-to-image mapping,
 * and Redraw. Redraw's output is read back from FakeShell's recorded Frames, Overlay and
 * ClearCount. Sizes passed to CreateDocument are highest indices, so a picture has one more column
 * and row than the numbers given.
 */
#include "state/DocumentCommands.h"
#include "document/Rounding.h"
#include "state/View.h"
#include "support/FakeShell.h"

#include <gtest/gtest.h>

namespace {

// RoundToInt rounds halves to even and saturates at INT32_MAX. RoundToByte rounds the same way but
// clamps to 0..255 and turns NaN into 0.
TEST(Rounding, HalvesGoToEven)
{
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(3.5), 4);
    EXPECT_EQ(RoundToInt(-2.5), -2);
    EXPECT_EQ(RoundToInt(200.5), 200);
    EXPECT_EQ(RoundToByte(127.5), 128);
    EXPECT_EQ(RoundToByte(128.5), 128);
    EXPECT_EQ(RoundToByte(300), 255);
    EXPECT_EQ(RoundToByte(-4), 0);
    EXPECT_EQ(RoundToByte(std::nan("")), 0);
    EXPECT_EQ(RoundToInt(1e300), INT32_MAX);
}

TEST(ColorToQuad, SwapsChannelsAndSetsAlpha125)
{
    // The byte in bits 16 to 23 (30) lands in the first field, which Invert treats as Blue, and
    // the low byte (10) lands in Red. Alpha is always 125, and -1 gives white.
    const ColorQuad q = ColorToQuad(30 << 16 | 20 << 8 | 10);
    EXPECT_EQ(q, (ColorQuad{30, 20, 10, 125}));
    EXPECT_EQ(ColorToQuad(-1), (ColorQuad{255, 255, 255, 125}));
}

struct Document : ShellFixture {};

TEST_F(Document, CreateMakesWhiteTransparentFullySelectedGrids)
{
    // 800 and 600 are the highest indices, which gives 801 by 601 pixels. The weight grid is one
    // larger each way, and every weight starts at 1. biSizeImage is the pixel count, not a byte
    // count.
    ASSERT_TRUE(CreateDocument(State, 800, 600));
    EXPECT_EQ(State.ImagePixels.Columns, 801);
    EXPECT_EQ(State.ImagePixels.Rows, 601);
    EXPECT_EQ(State.ImagePixels(800, 600), TransparentWhite);
    EXPECT_EQ(State.SelectionMask.Columns, 802);
    EXPECT_EQ(State.SelectionMask(801, 601), 1.0f);
    EXPECT_EQ(State.ImageHeader.biWidth, 801);
    EXPECT_EQ(State.ImageHeader.biHeight, 601);
    EXPECT_EQ(State.ImageHeader.biSizeImage, 801u * 601u);
    EXPECT_EQ(State.ImageHeader.biBitCount, 32);
}

TEST_F(Document, OnePixelPictureHasBorderedSourceAndTwoByTwoMask)
{
    // One pixel gives a source grid of 19 by 19, that is 1 plus a border of 9 on each side. The
    // border is indexed from -9 and starts zeroed.
    ASSERT_TRUE(CreateDocument(State, 0, 0));
    EXPECT_EQ(State.ImagePixels.Size(), 1u);
    EXPECT_EQ(State.SourcePixels.Columns, 19);
    EXPECT_EQ(State.SourcePixels.Rows, 19);
    EXPECT_EQ(State.SourcePixels(-9, 9), ColorQuad{});
    EXPECT_EQ(State.SelectionMask.Size(), 4u);
}

TEST_F(Document, StorageIsBottomUpWithXFastest)
{
    ASSERT_TRUE(CreateDocument(State, 2, 1));
    // Storage runs row by row with x fastest. ImagePixels has 3 columns, so (1,1) is 1*3+1.
    // SourcePixels has 3+18 = 21 columns starting at -9, so (0,0) sits 9 rows and 9 columns in.
    EXPECT_EQ(&State.ImagePixels(1, 1) - State.ImagePixels.Data(), 1 * 3 + 1);
    EXPECT_EQ(&State.SourcePixels(0, 0) - State.SourcePixels.Data(), 9 * 21 + 9);
}

TEST_F(Document, TooLargeLeavesTheOldDocument)
{
    ASSERT_TRUE(CreateDocument(State, 3, 3));
    State.ImagePixels(1, 1) = ColorQuad{1, 2, 3, 4};
    // A refused size returns false before anything is replaced, so the width and the painted pixel
    // survive.
    EXPECT_FALSE(CreateDocument(State, 100000, 100000));
    EXPECT_EQ(State.ImageWidth, 3);
    EXPECT_EQ(State.ImagePixels(1, 1), (ColorQuad{1, 2, 3, 4}));
}

TEST_F(Document, ClearImageNeedsAPicture)
{
    ClearImage(State);  // no document: nothing happens
    // ClearImage acts only once ImageLoaded is set.
    State.ImageLoaded = true;
    ASSERT_TRUE(CreateDocument(State, 1, 1));
    State.ImagePixels(1, 1) = ColorQuad{5, 6, 7, 8};
    ClearImage(State);
    EXPECT_EQ(State.ImagePixels(1, 1), TransparentWhite);
}

struct View : ShellFixture {
    // View's functions and Redraw do nothing useful without ImageLoaded.
    View() { State.ImageLoaded = true; }
};

TEST_F(View, PlacementAndMappingRoundHalvesToEven)
{
    // Widths and heights here are highest indices, set directly without creating grids.
    State.ImageWidth = 399;
    State.ImageHeight = 299;
    EXPECT_EQ(ImageScreenLeft(State), 200);
    EXPECT_EQ(ImageScreenTop(State), 150);
    EXPECT_EQ(CanvasToImageY(State, 150), 299);
    EXPECT_EQ(CanvasToImageY(State, 449), 0);

    State.Zoom = 2;
    State.ImageWidth = 100;
    State.ViewOffset.x = 10;
    EXPECT_EQ(ImageScreenLeft(State), 280);
    // Taking 280 as the left edge at zoom 2, screen column 281 is half an image column in and 283
    // is one and a half. Both land on halves, so rounding to even gives 0 and 2.
    EXPECT_EQ(CanvasToImageX(State, 281), 0);
    EXPECT_EQ(CanvasToImageX(State, 283), 2);
}

TEST_F(View, DrawnSizeFollowsZoom)
{
    ASSERT_TRUE(CreateDocument(State, 100, 10));
    State.Zoom = 2;
    Redraw(State);
    ASSERT_FALSE(Ui.Frames.empty());
    // 101 pixels at zoom 2 give 202. At zoom 0.5 they give 50.5, which rounds to even as 50.
    EXPECT_EQ(Ui.Frames.back().Where.Width, 202);
    State.Zoom = 0.5f;
    Redraw(State);
    EXPECT_EQ(Ui.Frames.back().Where.Width, 50);
    EXPECT_EQ(Ui.Frames.back().Grid, &State.ImagePixels);
}

TEST_F(View, EveryToolShowsThePictureWithTheSelectionOverlay)
{
    ASSERT_TRUE(CreateDocument(State, 3, 3));
    // -1 is included with the tools 0 to 5, so every tool value shows the same grid. The overlay
    // depends only on SelectionPartial.
    for (int16_t tool : {-1, 0, 1, 2, 3, 4, 5}) {
        State.CurrentTool = tool;
        State.SelectionPartial = true;
        Redraw(State);
        EXPECT_EQ(Ui.Frames.back().Grid, &State.ImagePixels) << tool;
        EXPECT_EQ(Ui.Overlay, &State.DisplayPixels) << tool;
        State.SelectionPartial = false;  // everything selected: nothing to lay over it
        Redraw(State);
        EXPECT_EQ(Ui.Overlay, nullptr) << tool;
    }
}

TEST_F(View, NothingIsDrawnWithoutAPicture)
{
    State.ImageLoaded = false;
    Redraw(State);
    EXPECT_TRUE(Ui.Frames.empty());
    // With no picture the canvas is still cleared, so no stale frame is left showing.
    EXPECT_GE(Ui.ClearCount, 1);
}

}  // namespace
