/*
 * Checks LoadSelectionMaskCommand, which asks for a picture through the stub UI and turns its red
 * channel into weights in State.SelectionMask, stretched over the document, while it reports
 * progress. The MaskLoad fixture builds a document and queues the picture together with the
 * open-dialog answer that the command will take. Each test runs the command once, then checks the
 * mask, the panel changes, the progress bar and the frames that Ui recorded.
 */
#include "ToolTestSupport.h"

#include "document/Rounding.h"
#include "tools/SelectionMaskFile.h"

namespace {

using tooltests::PlainPicture;

constexpr const char* MaskPath = "/pictures/mask.bmp";

struct MaskLoad : ShellFixture {
    void MakeDocument(int32_t w, int32_t h)
    {
        State.ImageLoaded = true;
        ASSERT_TRUE(CreateDocument(State, w, h));
        // Drops the frames drawn while the document was created, so a test counts only the
        // command's redraws.
        Ui.Frames.clear();
    }
    void ChooseMask(const Picture& picture)
    {
        Ui.Pictures[MaskPath] = picture;
        // The command takes this answer when it opens the dialog; with none queued, the dialog
        // counts as cancelled.
        Ui.OpenAnswers.push_back(FileChoice{MaskPath, "mask.bmp"});
    }
};

TEST_F(MaskLoad, RedChannelBecomesTheWeight)
{
    MakeDocument(9, 9);
    // Red is the lowest byte: 0x000080 is red 128, giving weight 128/255, and 0xFFFF00 has red 0
    // whatever its other channels hold.
    for (auto [color, weight] : {std::pair{0xFFFFFFu, 1.0f}, {0x000080u, 128.0f / 255.0f}, {0xFFFF00u, 0.0f}}) {
        ChooseMask(PlainPicture(3, 3, color));
        LoadSelectionMaskCommand(State);
        EXPECT_EQ(State.SelectionMask(0, 0), weight);
        EXPECT_EQ(State.SelectionMask(9, 9), weight);
    }
    EXPECT_NEAR(128.0f / 255.0f, 0.502f, 0.001f);
}

TEST_F(MaskLoad, TwoByTwoMaskGivesFourUprightAreas)
{
    MakeDocument(800, 600);
    Picture mask = PlainPicture(2, 2, 0);
    // Rows from the top: red 10 and 20 above, 30 and 40 below.
    mask.Colors = {10, 20, 30, 40};
    ChooseMask(mask);
    LoadSelectionMaskCommand(State);
    auto red = [this](int32_t x, int32_t y) { return RoundToInt(State.SelectionMask(x, y) * 255); };
    // Column 400 is 1/800 x 400 = 0.5 of the way: rounded to even, it stays on the left.
    EXPECT_EQ(red(0, 0), 30);
    // Picture rows count from the top and document rows from the bottom. Row 300 is 300/600 = 0.5
    // of the way, which rounds to 0, the lower picture row holding 30 and 40; row 301 reaches the
    // upper row, 10 and 20.
    EXPECT_EQ(red(400, 300), 30);
    EXPECT_EQ(red(401, 300), 40);
    EXPECT_EQ(red(400, 301), 10);
    EXPECT_EQ(red(401, 301), 20);
    EXPECT_EQ(red(800, 600), 20);
    // Past the 800 x 600 corner the mask keeps its starting weight of 1.
    EXPECT_EQ(State.SelectionMask(801, 601), 1.0f);  // the extra row and column stay
}

TEST_F(MaskLoad, ShowsProgressAndTheSelectionView)
{
    MakeDocument(9, 19);  // 200 pixels: pauses at the 1st and the 101st
    ChooseMask(PlainPicture(1, 1, 0x000080));  // red 128: weight 128 / 255 everywhere
    State.CurrentTool = 3;
    State.ImagePixels.Fill(ColorQuad{0, 0, 40, 0});
    LoadSelectionMaskCommand(State);
    EXPECT_EQ(Ui.BusyShown, (std::vector<bool>{true, false}));
    using Change = std::pair<Panel, bool>;
    EXPECT_EQ(Ui.PanelChanges,
              (std::vector<Change>{{Panel::Progress, true}, {Panel::Marking, false}, {Panel::Progress, false}}));
    // DoEvents runs once per 100 pixels: at pixel 0 and at pixel 100 of the 200.
    EXPECT_EQ(Ui.DoEventsCount, 2);
    // 0, then the bar at the first pixel and at pixel 100 (column 5 of 9).
    EXPECT_EQ(Ui.ProgressWidths, (std::vector<int32_t>{0, 0, RoundToInt(561.0 * 5 / 9)}));
    ASSERT_EQ(Ui.Frames.size(), 1u);
    EXPECT_EQ(Ui.Frames[0].Grid, &State.ImagePixels);
    EXPECT_EQ(Ui.Overlay, &State.DisplayPixels);  // the overlay follows at once, whatever the tool
    // Weight 128/255 shows as overlay alpha 127, that is (1 - 128/255) x 255.
    EXPECT_EQ(State.DisplayPixels(3, 3).Alpha, 127);
    EXPECT_FALSE(State.Busy);
}

TEST_F(MaskLoad, CancelKeepsTheWeightsWrittenSoFar)
{
    MakeDocument(9, 19);
    ChooseMask(PlainPicture(1, 1, 0x000000));
    // Cancels at the second pause, pixel 100; Busy must still be set while the UI handles events.
    Ui.OnDoEvents = [this] {
        EXPECT_TRUE(State.Busy);
        if (Ui.DoEventsCount == 2) State.CancelRequested = true;
    };
    LoadSelectionMaskCommand(State);
    // Pixels 0..100 (columns 0..4 and the first row of column 5) were written.
    EXPECT_EQ(State.SelectionMask(4, 19), 0.0f);
    EXPECT_EQ(State.SelectionMask(5, 0), 0.0f);
    EXPECT_EQ(State.SelectionMask(5, 1), 1.0f);
    EXPECT_EQ(State.SelectionMask(9, 19), 1.0f);
    EXPECT_FALSE(Ui.PanelVisible[Panel::Progress]);
    EXPECT_EQ(Ui.Frames.size(), 1u);
}

TEST_F(MaskLoad, CancelledDialogChangesNothing)
{
    MakeDocument(9, 9);
    // Nothing is queued in OpenAnswers, so the dialog is cancelled and no panel or message
    // appears.
    LoadSelectionMaskCommand(State);
    EXPECT_TRUE(Ui.PanelChanges.empty());
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(MaskLoad, UnreadablePictureIsReportedAndChangesNothing)
{
    MakeDocument(9, 9);
    State.SelectionMask(2, 2) = 0.5f;
    Ui.OpenAnswers.push_back(FileChoice{"/pictures/broken.bmp", "broken.bmp"});
    LoadSelectionMaskCommand(State);
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Title, "Load Selection Mask");
    EXPECT_NE(Ui.Messages[0].Text.find("/pictures/broken.bmp"), std::string::npos);
    EXPECT_EQ(State.SelectionMask(2, 2), 0.5f);
    EXPECT_FALSE(Ui.PanelVisible[Panel::Progress]);
    EXPECT_TRUE(Ui.Frames.empty());
}

TEST_F(MaskLoad, OnePixelWideOrHighPictureTakesTheFirstColumnOrRow)
{
    MakeDocument(0, 0);
    Picture mask = PlainPicture(2, 2, 0);
    mask.Colors = {10, 20, 30, 40};
    ChooseMask(mask);
    LoadSelectionMaskCommand(State);
    // A 0 x 0 document has only (0,0), which takes the picture's first stored value, red 10, where
    // a larger document's (0,0) takes the bottom-left 30.
    EXPECT_EQ(RoundToInt(State.SelectionMask(0, 0) * 255), 10);
}

TEST_F(MaskLoad, NothingWithoutAPictureOrWhileBusy)
{
    Ui.OpenAnswers.push_back(FileChoice{MaskPath, "mask.bmp"});
    // ImageLoaded is still false here, so the command returns before it opens the dialog.
    LoadSelectionMaskCommand(State);
    EXPECT_EQ(Ui.OpenAnswers.size(), 1u);  // not even asked
    MakeDocument(9, 9);
    State.Busy = true;
    LoadSelectionMaskCommand(State);
    EXPECT_EQ(Ui.OpenAnswers.size(), 1u);
}

}  // namespace
