// The history of changes: every Undo and Redo gives back exactly the pictures and weights
// the document held along the way, the saved state follows the steps, and the steps stay
// within their budget.
#include "state/Operation.h"
#include "state/DocumentCommands.h"
#include "state/History.h"
#include "files/PictureFiles.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterDecoder.h"
#include "support/FakeShell.h"
#include "tools/Blending.h"
#include "state/Selection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One thing the user does, and whether it is a change that leaves a step.
struct Action {
    // This is the undo name the step must carry once Do has run.
    std::string Name;
    std::function<void(AppState&, FakeShell&)> Do;
};

// A stroke: a block of pixels painted from press to release.
Action Stroke(int32_t x, int32_t y, ColorQuad colour)
{
    // A 5 by 5 block from (x,y) is painted and clipped by Contains. Every write falls between the
    // Operation and End(), so the block forms one step named Spray.
    return {"Spray", [=](AppState& s, FakeShell&) {
                Operation change(s, "Spray", OperationStep::Picture);
                for (int32_t dx = 0; dx < 5; ++dx)
                    for (int32_t dy = 0; dy < 5; ++dy)
                        if (s.ImagePixels.Contains(x + dx, y + dy)) s.ImagePixels(x + dx, y + dy) = colour;
                change.End();
            }};
}

Action Filter(bool cancelled)
{
    return {"Filter: Dark", [=](AppState& s, FakeShell& ui) {
                FilterRecord dark;
                // s.FilterTable and s.FilterCount are replaced on every run, so ApplyFilter(s, 1)
                // always finds this single filter.
                DecodeFilterProgram("\"mov\",\"r2\",\"0\"\r\n", dark);
                dark.Name = "Dark";
                s.FilterTable = {dark};
                s.FilterCount = 1;
                // Small chunks and a zero yield interval make ApplyFilter call the shell's
                // DoEvents often enough to reach the second yield.
                s.FilterRun.ChunkPixels = 500;
                s.FilterRun.YieldInterval = std::chrono::nanoseconds(0);
                int yields = 0;
                // When cancelled, the cancel request arrives on the second yield, partway through
                // the run. The sequences still expect one step named "Filter: Dark" for a
                // cancelled filter.
                ui.OnDoEvents = [&] {
                    if (cancelled && ++yields == 2) s.CancelRequested = true;
                };
                ApplyFilter(s, 1);
                // The callback captures the local yields by reference, so it must be cleared
                // before this lambda returns.
                ui.OnDoEvents = nullptr;
            }};
}

Action Blend()
{
    return {"Image Blend", [](AppState& s, FakeShell&) {
                // An ASSERT inside the lambda returns only from the lambda, and the test goes on
                // from there.
                ASSERT_TRUE(s.BlendPixels.Allocate(0, 3, 0, 3));
                s.BlendPixels.Fill(ColorQuad{0, 0, 255, 125});
                // BlendWidth and BlendHeight are highest indices, matching Allocate(0, 3, 0, 3).
                s.BlendWidth = s.BlendHeight = 3;
                s.BlendFactor = 0.5f;
                BlendWhole(s, true);
            }};
}

Action Clear()
{
    return {"Clear Image", [](AppState& s, FakeShell&) {
                Operation change(s, "Clear Image", OperationStep::Picture);
                ClearImage(s);
                change.End();
            }};
}

// Every pixel changed: successive such steps change the same pieces.
Action Invert()
{
    return {"Invert", [](AppState& s, FakeShell&) {
                Operation change(s, "Invert", OperationStep::Picture);
                // Both loops include the highest index, so every pixel is inverted while alpha
                // stays as it was.
                for (int32_t x = 0; x <= s.ImageWidth; ++x)
                    for (int32_t y = 0; y <= s.ImageHeight; ++y) {
                        ColorQuad& p = s.ImagePixels(x, y);
                        p = ColorQuad{uint8_t(255 - p.Blue), uint8_t(255 - p.Green), uint8_t(255 - p.Red), p.Alpha};
                    }
                change.End();
            }};
}

// A size change: the picture and its weights cut to 100 x 70 from (20, 10).
Action Crop()
{
    return {"Crop", [](AppState& s, FakeShell&) {
                PixelGrid image;
                WeightGrid mask;
                // The picture keeps 100 by 70 pixels, and the weight grid is one larger each way,
                // as CreateDocument makes it. 20+100 stays within the 150 highest mask column.
                ASSERT_TRUE(image.Allocate(0, 99, 0, 69) && mask.Allocate(0, 100, 0, 70));
                for (int32_t x = 0; x <= 100; ++x)
                    for (int32_t y = 0; y <= 70; ++y) {
                        if (x <= 99 && y <= 69) image(x, y) = s.ImagePixels(20 + x, 10 + y);
                        mask(x, y) = s.SelectionMask(20 + x, 10 + y);
                    }
                ASSERT_TRUE(ChangeDocumentSize(s, "Crop", std::move(image), std::move(mask)));
                EXPECT_EQ(s.ImageWidth, 99);
                // 99 plus the 9-column border gives 108.
                EXPECT_EQ(s.SourcePixels.HighX, 108);
            }};
}

Action SelectHalf()
{
    return {"Marking", [](AppState& s, FakeShell&) {
                Operation change(s, "Marking", OperationStep::Selection);
                // 149/2 = 74, so columns 0 to 74 get weight 0.25.
                for (int32_t x = 0; x <= s.ImageWidth / 2; ++x)
                    for (int32_t y = 0; y <= s.ImageHeight; ++y) s.SelectionMask(x, y) = 0.25f;
                change.End();
                // The overlay is rebuilt after End() so that the screen matches the new weights.
                BuildSelectionView(s);
            }};
}

// A Snapshot holds copies of the picture and weight grids.
struct Snapshot {
    PixelGrid Pixels;
    WeightGrid Weights;
    bool operator==(const Snapshot& other) const
    {
        // Sizes are compared first so that memcmp never reads past the shorter grid. Weights are
        // compared as raw bits.
        return Pixels.Size() == other.Pixels.Size() && Weights.Size() == other.Weights.Size() &&
               std::memcmp(Pixels.Data(), other.Pixels.Data(), Pixels.Size() * sizeof(ColorQuad)) == 0 &&
               std::memcmp(Weights.Data(), other.Weights.Data(), Weights.Size() * sizeof(float)) == 0;
    }
};

struct Sequence {
    const char* Name;
    std::vector<Action> Actions;
};

// gtest calls this to print the Sequence parameter by its name.
void PrintTo(const Sequence& s, std::ostream* os) { *os << s.Name; }

// A 150 x 100 picture of varied pixels (three tiles across, two up), just opened.
struct History : ShellFixture, ::testing::WithParamInterface<Sequence> {
    History()
    {
        // The fixture draws on an 800 by 600 canvas.
        Ui.Canvas = IntPoint{800, 600};
        EXPECT_TRUE(CreateTitledPicture(State, "Sketch", 149, 99));
        for (int32_t x = 0; x <= 149; ++x)
            for (int32_t y = 0; y <= 99; ++y)
                State.ImagePixels(x, y) = ColorQuad{uint8_t(x), uint8_t(y), uint8_t(x + y), 125};
        // The pixels are filled before StartHistory, so they form the starting picture and not a
        // step. x+y stays at most 248 and never wraps.
        StartHistory(State, "New Image");
    }
    Snapshot Now() const { return Snapshot{State.ImagePixels, State.SelectionMask}; }
};

TEST_P(History, EveryUndoAndRedoGivesBackThePicturesAlongTheWay)
{
    // along[i] is the document after i actions, so undoing step i must give back along[i-1].
    std::vector<Snapshot> along{Now()};
    for (const Action& action : GetParam().Actions) {
        action.Do(State, Ui);
        along.push_back(Now());
        EXPECT_EQ(UndoName(State), action.Name);
    }
    const size_t steps = along.size() - 1;
    ASSERT_EQ(State.History.Steps.size(), steps);
    // back runs from steps-1 down to 0 and checks each undo against the snapshot before the action
    // it takes back.
    for (size_t back = steps; back-- > 0;) {
        UndoStep(State);
        ASSERT_TRUE(Now() == along[back]) << "after undoing to " << back;
    }
    EXPECT_FALSE(CanUndo(State));
    for (size_t forward = 1; forward <= steps; ++forward) {
        RedoStep(State);
        ASSERT_TRUE(Now() == along[forward]) << "after redoing to " << forward;
    }
    EXPECT_FALSE(CanRedo(State));

    // Back to the middle and a new change there: the steps after it cannot come back.
    GoToHistoryPosition(State, steps / 2);
    // With five actions the history goes back to position 2. The new stroke then drops the three
    // later steps and leaves 2+1.
    ASSERT_TRUE(Now() == along[steps / 2]);
    Stroke(10, 10, ColorQuad{1, 2, 3, 4}).Do(State, Ui);
    EXPECT_EQ(State.History.Steps.size(), steps / 2 + 1);
    EXPECT_FALSE(CanRedo(State));
    UndoStep(State);
    EXPECT_TRUE(Now() == along[steps / 2]);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, History,
    ::testing::Values(Sequence{"ThreeStrokes", {Stroke(1, 1, {9, 9, 9, 9}), Stroke(70, 40, {8, 8, 8, 8}), Stroke(140, 90, {7, 7, 7, 7})}},
                      Sequence{"StrokesAndAFilter", {Stroke(1, 1, {9, 9, 9, 9}), Filter(false), Stroke(64, 64, {7, 7, 7, 7})}},
                      Sequence{"ACancelledFilterAndABlend", {Filter(true), Blend(), Stroke(3, 3, {5, 5, 5, 5})}},
                      Sequence{"ClearAndSelection", {SelectHalf(), Stroke(3, 3, {5, 5, 5, 5}), Clear(), Filter(false)}},
                      Sequence{"WholePictureStepsInARow", {Invert(), Invert(), Filter(false), Invert(), Stroke(64, 64, {7, 7, 7, 7}), Invert()}},
                      Sequence{"ASizeChangeAmongStrokes", {Stroke(30, 30, {9, 9, 9, 9}), SelectHalf(), Crop(), Stroke(3, 3, {5, 5, 5, 5}), Filter(true)}}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.Name); });

struct SavedState : History {};

// Saved is tied to a history position. The selection step sits after that position without moving
// it.
TEST_F(SavedState, FollowsTheStepsAndIgnoresTheSelection)
{
    EXPECT_TRUE(State.ImageSaved);
    Stroke(1, 1, {9, 9, 9, 9}).Do(State, Ui);
    EXPECT_FALSE(State.ImageSaved);
    MarkHistorySaved(State);  // as Save does
    SelectHalf().Do(State, Ui);
    EXPECT_TRUE(State.ImageSaved);  // a selection step changes no picture
    UndoStep(State);
    UndoStep(State);
    EXPECT_FALSE(State.ImageSaved);  // the screen differs from the file: closing asks
    RedoStep(State);
    EXPECT_TRUE(State.ImageSaved);
    RedoStep(State);
    EXPECT_TRUE(State.ImageSaved);

    // Undo after the save, then another change: the saved picture is out of reach.
    UndoStep(State);
    UndoStep(State);
    // The new stroke discards the saved position, so going back to the start gives a picture that
    // differs from the file.
    Stroke(50, 50, {1, 1, 1, 1}).Do(State, Ui);
    UndoStep(State);
    EXPECT_FALSE(State.ImageSaved);
}

TEST_F(SavedState, AStepThatChangesNothingLeavesNoTrace)
{
    // No pixel changes between the Operation and End(), so no step is recorded.
    Operation change(State, "Spray", OperationStep::Picture);
    change.End();
    EXPECT_TRUE(State.ImageSaved);
    EXPECT_FALSE(CanUndo(State));
    EXPECT_FALSE(Ui.Enabled[Command::Undo]);
}

TEST_F(History, WhileAFiltersValuesAreAskedForEveryChangeAndEveryStepWait)
{
    Stroke(1, 1, {9, 9, 9, 9}).Do(State, Ui);
    const Snapshot before = Now();
    State.AskingValues = true;
    {
        Operation change(State, "Clear Image", OperationStep::Picture);
        // While values are being asked for, the Operation does not start, and the UndoStep below
        // is refused too. That makes two refusals, and Applied stays at 1.
        EXPECT_FALSE(change.Started());
    }
    UndoStep(State);
    EXPECT_EQ(Ui.Refusals, 2);
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(State.History.Applied, 1u);

    State.AskingValues = false;
    UndoStep(State);
    EXPECT_EQ(State.History.Applied, 0u);
}

TEST_F(History, ASmallStrokeKeepsOnlyTheTilesItTouched)
{
    Stroke(10, 10, {9, 9, 9, 9}).Do(State, Ui);  // within one 64 x 64 tile
    ASSERT_EQ(State.History.Steps.size(), 1u);
    // A tile's step costs twice 64*64 pixels of ColorQuad.
    EXPECT_EQ(State.History.Steps[0].Pixels.size(), 1u);
    EXPECT_EQ(State.History.Bytes, 2 * 64 * 64 * sizeof(ColorQuad));
    Stroke(62, 62, {9, 9, 9, 9}).Do(State, Ui);  // across four tiles: two side by side in each of two bands
    // The block covers 62 to 66 each way and so crosses 64 in both directions. The pieces sit in
    // two bands, the upper one holding rows 64 to 99, that is 36 rows. The total is
    // 2*(8192+4608)*4 = 102400 bytes.
    EXPECT_EQ(State.History.Steps[1].Pixels.size(), 2u);
    // The upper band is the picture's last 36 rows.
    EXPECT_EQ(State.History.Steps[1].Bytes, 2 * (2 * 64 * 64 + 2 * 64 * 36) * sizeof(ColorQuad));
}

TEST_F(History, TheBudgetDropsTheOldestStepsAndKeepsTheNewest)
{
    const size_t tile = 2 * 64 * 64 * sizeof(ColorQuad);
    SetHistoryBudget(State, 3 * tile);
    // Each stroke sets Blue to i. Only the newest three steps (i = 3, 4, 5) are kept, so three
    // undos stop at Blue 2.
    for (int i = 0; i < 6; ++i) Stroke(10, 10, ColorQuad{uint8_t(i), 0, 0, 0}).Do(State, Ui);
    EXPECT_EQ(State.History.Steps.size(), 3u);
    EXPECT_LE(State.History.Bytes, 3 * tile);
    EXPECT_TRUE(State.History.OlderStepsDropped);
    EXPECT_EQ(State.ImagePixels(10, 10).Blue, 5);
    UndoStep(State);
    EXPECT_EQ(State.ImagePixels(10, 10).Blue, 4);
    UndoStep(State);
    UndoStep(State);
    EXPECT_EQ(State.ImagePixels(10, 10).Blue, 2);
    EXPECT_FALSE(CanUndo(State));

    // A step larger than the whole budget is still kept: the last change can be taken back.
    SetHistoryBudget(State, 10);
    // Clear goes past the 10-byte budget, drops the older steps and remains the only step.
    Clear().Do(State, Ui);
    EXPECT_EQ(State.History.Steps.size(), 1u);
    UndoStep(State);
    EXPECT_EQ(State.ImagePixels(10, 10).Blue, 2);
}

TEST_F(History, NewAndOpenStartANewHistoryNamedForTheDocument)
{
    Stroke(1, 1, {9, 9, 9, 9}).Do(State, Ui);
    // Making a new picture starts a fresh history: nothing to undo or redo, and the picture counts
    // as saved.
    ASSERT_TRUE(CreateTitledPicture(State, "Second", 9, 9));
    EXPECT_EQ(State.History.FirstEntry, "New Image");
    EXPECT_FALSE(CanUndo(State));
    EXPECT_FALSE(Ui.Enabled[Command::Undo]);
    EXPECT_FALSE(Ui.Enabled[Command::Redo]);
    EXPECT_TRUE(State.ImageSaved);
}

}  // namespace

namespace {

TEST_F(SavedState, TheCaptionEndsWithAStarWhileSaveWouldWriteSomething)
{
    // The caption shows the title, and " *" is added while the current position differs from the
    // saved one.
    EXPECT_EQ(Ui.Caption, "Pictavo - Sketch");
    Stroke(1, 1, {9, 9, 9, 9}).Do(State, Ui);
    EXPECT_EQ(Ui.Caption, "Pictavo - Sketch *");
    UndoStep(State);
    EXPECT_EQ(Ui.Caption, "Pictavo - Sketch");
    RedoStep(State);
    EXPECT_EQ(Ui.Caption, "Pictavo - Sketch *");
    MarkHistorySaved(State);
    EXPECT_EQ(Ui.Caption, "Pictavo - Sketch");
    SelectHalf().Do(State, Ui);  // the selection is never an unsaved change
    EXPECT_EQ(Ui.Caption, "Pictavo - Sketch");
    MarkHistoryUnsaved(State);
    EXPECT_EQ(Ui.Caption, "Pictavo - Sketch *");
}

TEST_F(History, ASizeStepCountsTheDocumentItHoldsAfterEveryUndoAndRedo)
{
    const size_t whole = 150 * 100 * sizeof(ColorQuad) + 151 * 101 * sizeof(float);
    const size_t cropped = 100 * 70 * sizeof(ColorQuad) + 101 * 71 * sizeof(float);
    Crop().Do(State, Ui);
    // whole is 60000 + 61004 bytes. After an undo the step holds the cropped grids instead, 28000
    // + 28684 bytes.
    EXPECT_EQ(State.History.Bytes, whole);  // the step keeps the picture before the crop
    UndoStep(State);
    EXPECT_EQ(State.History.Bytes, cropped);  // now it keeps the cropped one
    RedoStep(State);
    EXPECT_EQ(State.History.Bytes, whole);
}

TEST_F(History, OnlyAChangeOfTheStepsCountsForThoseWhoWatchThem)
{
    const uint64_t before = State.History.Changes;
    // Setting the same budget drops no step, so Changes does not move. A stroke and an undo each
    // add one.
    SetHistoryBudget(State, State.History.Budget);  // as Preferences' OK does
    EXPECT_EQ(State.History.Changes, before);
    Stroke(1, 1, {9, 9, 9, 9}).Do(State, Ui);
    EXPECT_EQ(State.History.Changes, before + 1);
    UndoStep(State);
    EXPECT_EQ(State.History.Changes, before + 2);
}

}  // namespace
