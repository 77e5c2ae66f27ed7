/*
 * Tests loading a blend picture and the blender commands through the Ui shell. It checks how file
 * rows become bottom-up pixels with alpha 125, what stays when a load fails or is cancelled, and
 * how Apply chooses between blending the whole picture at once and waiting for a dragged region.
 * BlendWidth and BlendHeight are largest indexes, one less than the file's size.
 */
#include "BlendFixture.h"

namespace {

struct BlendLoad : BlendFixture {};

TEST_F(BlendLoad, RowsAreTurnedBottomUpWithAlpha125)
{
    // Red is 0xFF and blue is 10x + y + 1, so the first quad field names the file position: 1 for
    // column 0 of the top row, 13 for column 1 of the bottom row.
    LoadBlend(2, 3, [](int32_t x, int32_t y) { return uint32_t(10 * x + y + 1) << 16 | 0x0000FF; });
    EXPECT_TRUE(State.BlendImageLoaded);
    EXPECT_EQ(State.BlendWidth, 1);
    EXPECT_EQ(State.BlendHeight, 2);
    EXPECT_EQ(State.BlendPixels(0, 2), (ColorQuad{1, 0, 255, 125}));   // top-left of the file
    EXPECT_EQ(State.BlendPixels(1, 0), (ColorQuad{13, 0, 255, 125}));  // bottom-right of the file
    EXPECT_EQ(State.BlendHeader.biWidth, 2);
    EXPECT_EQ(State.BlendHeader.biHeight, 3);
    EXPECT_EQ(Ui.DoEventsCount, 2);  // once after each column
}

TEST_F(BlendLoad, UnreadablePictureIsReportedAndTheEarlierOneStays)
{
    LoadPlainBlend(3, 2, 0x00112233);
    EXPECT_FALSE(LoadBlendPicture(State, "/pictures/missing.bmp"));
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Title, "Load Image");
    EXPECT_EQ(Ui.Messages[0].Text,
              "The picture could not be loaded:\n/pictures/missing.bmp\n\ncannot read /pictures/missing.bmp");
    EXPECT_EQ(Ui.Messages[0].Icon, MessageIcon::Error);
    EXPECT_TRUE(State.BlendImageLoaded);
    EXPECT_EQ(State.BlendWidth, 2);
    EXPECT_EQ(State.BlendHeight, 1);
    EXPECT_EQ(State.BlendPixels(2, 1), ColorToQuad(0x00112233));
}

TEST_F(BlendLoad, UnreadableFirstPictureLeavesNoneLoaded)
{
    EXPECT_FALSE(LoadBlendPicture(State, "/pictures/missing.bmp"));
    EXPECT_FALSE(State.BlendImageLoaded);
    EXPECT_TRUE(State.BlendPixels.Empty());
}

TEST_F(BlendLoad, EarlierPictureStaysWholeWhileTheLoadYields)
{
    LoadPlainBlend(2, 2, 0x00000001);
    // Five columns, so the load yields five times, and each yield checks that the earlier picture
    // is still complete: the new pixels must not reach State before the load ends.
    Ui.Pictures["/pictures/next.bmp"] = Picture{5, 4, ColorBuffer(20, 0x00000002)};
    int checks = 0;
    Ui.OnDoEvents = [&] {
        ++checks;
        EXPECT_EQ(State.BlendWidth, 1);
        EXPECT_EQ(State.BlendPixels.Columns, 2);
        EXPECT_EQ(State.BlendPixels(1, 1), ColorToQuad(1));
    };
    ASSERT_TRUE(LoadBlendPicture(State, "/pictures/next.bmp"));
    EXPECT_EQ(checks, 5);
    EXPECT_EQ(State.BlendWidth, 4);
    EXPECT_EQ(State.BlendPixels(4, 3), ColorToQuad(2));
}

TEST_F(BlendLoad, CancelledFileDialogChangesNothing)
{
    // No open answer is queued, so the dialog comes back cancelled and no message is shown.
    EXPECT_FALSE(LoadBlendImage(State));
    EXPECT_FALSE(State.BlendImageLoaded);
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(BlendLoad, ChosenFileIsLoaded)
{
    // A 1 x 1 picture, so its largest column index is 0.
    Ui.Pictures["/pictures/a.jpg"] = Picture{1, 1, {0x00FFFFFF}};
    Ui.OpenAnswers.push_back(FileChoice{"/pictures/a.jpg", "a.jpg"});
    EXPECT_TRUE(LoadBlendImage(State));
    EXPECT_TRUE(State.BlendImageLoaded);
    EXPECT_EQ(State.BlendWidth, 0);
}

struct BlenderCommands : BlendFixture {};

TEST_F(BlenderCommands, ImageBlenderWithoutAPictureOnlySaysSo)
{
    State.CurrentTool = 3;
    EXPECT_FALSE(OpenImageBlender(State));
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Text, "Please Load or Create a Picture first");
    EXPECT_EQ(Ui.Messages[0].Title, "Load/Create Picture First");
    EXPECT_EQ(Ui.Messages[0].Buttons, MessageButtons::Ok);
    EXPECT_EQ(State.CurrentTool, 3);
}

TEST_F(BlenderCommands, ImageBlenderChoosesThePointerAndRedraws)
{
    MakeDocument(3, 3, TransparentWhite);
    State.CurrentTool = 5;
    const size_t frames = Ui.Frames.size();
    EXPECT_TRUE(OpenImageBlender(State));
    EXPECT_EQ(State.CurrentTool, -1);
    EXPECT_EQ(Ui.Frames.size(), frames + 1);
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(BlenderCommands, ApplyWithoutABlendPictureOnlySaysSo)
{
    MakeDocument(3, 3, TransparentWhite);
    EXPECT_FALSE(ApplyBlend(State, true, false, 50));
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Text, "Please Load a Image to Blend first");
    EXPECT_EQ(Ui.Messages[0].Title, "Load Image");
    EXPECT_EQ(State.BlendMode, 0);
    EXPECT_EQ(State.ImagePixels(0, 0), TransparentWhite);
}

TEST_F(BlenderCommands, ApplyWholeBlendsAtOnceWithTheSlidersStrength)
{
    MakeDocument(3, 3, ColorQuad{255, 255, 255, 0});
    LoadPlainBlend(1, 1, 0);
    SetBlendStrength(State, 100);  // the slider is read again at Apply
    EXPECT_TRUE(ApplyBlend(State, true, true, 50));
    EXPECT_EQ(State.BlendMode, 1);
    EXPECT_EQ(State.BlendFactor, 0.5f);
    // White with alpha 0 is mixed halfway toward black with alpha 125, so 127.5 rounds to 128 and
    // 62.5 to 62, both half to even; with the second flag true the single blend pixel is
    // stretched, so even the far corner (3, 3) changes.
    EXPECT_EQ(State.ImagePixels(3, 3), (ColorQuad{128, 128, 128, 62}));  // stretched over all
}

// With the first flag false, Apply only sets mode 2 and the factor; the pixels and the undo
// history wait for the drag's release.
TEST_F(BlenderCommands, ApplyRegionWaitsForTheDrag)
{
    MakeDocument(3, 3, TransparentWhite);
    LoadPlainBlend(1, 1, 0);
    EXPECT_TRUE(ApplyBlend(State, false, true, 30));
    EXPECT_EQ(State.BlendMode, 2);
    EXPECT_FLOAT_EQ(State.BlendFactor, 0.3f);
    EXPECT_EQ(State.ImagePixels(0, 0), TransparentWhite);
    EXPECT_FALSE(State.UndoAvailable);
}

}  // namespace
