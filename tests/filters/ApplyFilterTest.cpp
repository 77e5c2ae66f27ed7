/*
 * Tests ApplyFilter, which runs a decoded program once for each pixel, going column by column, and
 * mixes each result into the pixel by its selection weight. It yields to the event loop between
 * chunks and records an undo step. ShellFixture supplies State and a recording Ui. Each test
 * builds a picture with Make, calls ApplyFilter with a one-based filter number, then reads back
 * pixels, undo, messages, panel changes and progress widths. The later tests cover the per-pixel
 * step budget, the question asked about runaway programs, and how registers are set up.
 */
#include "filters/ApplyFilter.h"
#include "document/Rounding.h"
#include "state/History.h"
#include "filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

// Every channel differs and none is 0 or 255, so the cases below can tell which register feeds
// which channel: r1 is alpha, r2 red, r3 green and r4 blue.
const ColorQuad Old{40, 60, 100, 125};  // blue, green, red, alpha

// A picture of (width + 1) x (height + 1) pixels, all Old and fully selected, with the
// given programs as filters 1, 2, ...
struct ApplyFilterTest : ShellFixture {
    // CreateDocument takes the largest x and y, so Make(1, 1) gives 2 x 2 pixels. FilterCount must
    // follow the table so that filter 1 names the first program. The fixed seed makes the random
    // registers repeat from run to run.
    void Make(int32_t width, int32_t height, const std::vector<std::string>& programs)
    {
        ASSERT_TRUE(CreateDocument(State, width, height));
        State.ImageLoaded = true;
        State.ImagePixels.Fill(Old);
        for (const std::string& text : programs) State.FilterTable.push_back(Program(text));
        State.FilterCount = static_cast<int32_t>(State.FilterTable.size());
        State.FixedRandomSeed = 7;
    }
    ColorQuad At(int32_t x, int32_t y) { return State.ImagePixels(x, y); }
    // Yields after every `pixels` pixels of the documented order rather than by the clock.
    void YieldEvery(int64_t pixels)
    {
        // ChunkPixels sets the pixel count between yields, and the zero interval keeps the clock
        // from deciding them, so the tests can count yields exactly.
        State.FilterRun.ChunkPixels = pixels;
        State.FilterRun.YieldInterval = std::chrono::nanoseconds(0);
    }
};

// Text is the program, Weight the selection value given to every pixel, and Expected the pixel at
// (1, 1) afterwards.
struct MixCase {
    const char* Name;
    std::string Text;
    float Weight;
    ColorQuad Expected;
};

void PrintTo(const MixCase& c, std::ostream* os) { *os << c.Name; }

struct Mixing : ApplyFilterTest, ::testing::WithParamInterface<MixCase> {};

// Worked half case: blue (40 + 20) / 2 = 30, green (60 + 10) / 2 = 35, red (100 + 0) / 2 = 50,
// alpha (125 + 25) / 2 = 75, so alpha mixes like the colours.
TEST_P(Mixing, WeighsClampsAndRounds)
{
    Make(1, 1, {GetParam().Text});
    State.SelectionMask.Fill(GetParam().Weight);
    ApplyFilter(State, 1);
    EXPECT_EQ(At(1, 1), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mixing,
    ::testing::Values(
        MixCase{"WeightOneTakesTheResult", "mov,r1,255,mov,r2,0,mov,r3,10,mov,r4,20", 1, ColorQuad{20, 10, 0, 255}},
        MixCase{"WeightHalfGivesTheMidpointAlphaIncluded", "mov,r1,25,mov,r2,0,mov,r3,10,mov,r4,20", 0.5f,
                ColorQuad{30, 35, 50, 75}},
        MixCase{"WeightZeroLeavesThePixel", "mov,r1,0,mov,r2,0,mov,r3,0,mov,r4,0", 0, Old},
        MixCase{"ClampsAboveAndBelow", "mov,r2,300,mov,r3,-20", 1, ColorQuad{40, 0, 255, 125}},
        MixCase{"HalvesRoundToEven", "mov,r2,127.5,mov,r3,128.5,mov,r4,0.5", 1, ColorQuad{0, 128, 128, 125}},
        MixCase{"NotANumberCountsAsZero", "div,r2,0,0,div,r3,1,0,div,r4,-1,0", 1, ColorQuad{0, 255, 0, 125}},
        MixCase{"EmptyProgramKeepsEveryChannel", "des,nothing", 1, Old},
        MixCase{"ChannelsStartFromThePixel", "add,r1,r1,1,add,r2,r2,1,add,r3,r3,1,add,r4,r4,1", 1,
                ColorQuad{41, 61, 101, 126}}),
    [](const auto& info) { return info.param.Name; });

TEST_F(ApplyFilterTest, PixelsReadTheUnfilteredCopyAndTheZeroBorder)
{
    // A row of 12 pixels with red x + 1. Red reads nine pixels to the left, so x ≤ 8 fall on the
    // zero border. x = 11 reads x = 2 and gets 3, its value before filtering, although x = 2 was
    // already written to 0. Green reads one pixel to the right, so the last pixel reads the
    // border.
    Make(11, 0, {"mov,r2,cr-9+0,mov,r3,cg+1+0"});
    for (int32_t x = 0; x <= 11; ++x) State.ImagePixels(x, 0).Red = static_cast<uint8_t>(x + 1);
    ApplyFilter(State, 1);
    for (int32_t x = 0; x <= 8; ++x) EXPECT_EQ(At(x, 0).Red, 0) << x;
    EXPECT_EQ(At(9, 0).Red, 1);
    EXPECT_EQ(At(11, 0).Red, 3);
    EXPECT_EQ(At(10, 0).Green, Old.Green);
    EXPECT_EQ(At(11, 0).Green, 0);  // beyond the right edge
}

TEST_F(ApplyFilterTest, CancelAtTheSecondYieldLeavesHalfAPictureThatUndoRestores)
{
    // Yields come after pixels 99 and 199. The cancel set in the second yield stops the run before
    // pixel 200, which is column 6, row 20.
    Make(9, 29, {"mov,r2,0"});  // 10 columns of 30 pixels: 200 pixels end at column 6, row 19
    YieldEvery(100);
    int yields = 0;
    // Busy must stay true while the event loop runs; a busy State makes ApplyFilter refuse, as
    // RefusedRunsDoNothing shows.
    Ui.OnDoEvents = [&] {
        EXPECT_TRUE(State.Busy);
        if (++yields == 2) State.CancelRequested = true;
    };
    ApplyFilter(State, 1);
    EXPECT_EQ(yields, 2);
    EXPECT_EQ(At(5, 29).Red, 0);
    EXPECT_EQ(At(6, 19).Red, 0);
    EXPECT_EQ(At(6, 20).Red, Old.Red);
    EXPECT_EQ(At(9, 0).Red, Old.Red);
    EXPECT_FALSE(State.Busy);
    EXPECT_FALSE(Ui.PanelVisible[Panel::Progress]);
    EXPECT_FALSE(Ui.Frames.empty());
    // Undo must bring back all 300 pixels, so the step is recorded even when the run ends early.
    UndoStep(State);
    for (int32_t x = 0; x <= 9; ++x)
        for (int32_t y = 0; y <= 29; ++y) ASSERT_EQ(At(x, y), Old);
}

TEST_F(ApplyFilterTest, YieldsBetweenChunksWithProgressByColumn)
{
    // Progress is the column of the last finished pixel over the largest x, 9. After pixels 199,
    // 399, 599 and 799 that column is 1, 3, 5 and 7, following an initial width of 0.
    Make(9, 99, {"mov,r2,0"});  // 1000 pixels, 100 to a column
    State.SelectionMask(4, 0) = 0;  // unselected pixels count like the others
    YieldEvery(200);
    ApplyFilter(State, 1);
    EXPECT_EQ(Ui.DoEventsCount, 4);  // after pixels 199, 399, 599 and 799; none after the last
    const int32_t bar = Ui.ProgressBarWidth();
    EXPECT_EQ(Ui.ProgressWidths, (std::vector<int32_t>{0, RoundToInt(bar * 1 / 9.0), RoundToInt(bar * 3 / 9.0),
                                                       RoundToInt(bar * 5 / 9.0), RoundToInt(bar * 7 / 9.0)}));
    // The Progress panel is shown first and the Marking panel hidden, and Progress is hidden last.
    ASSERT_GE(Ui.PanelChanges.size(), 3u);
    EXPECT_EQ(Ui.PanelChanges[0], std::make_pair(Panel::Progress, true));
    EXPECT_EQ(Ui.PanelChanges[1], std::make_pair(Panel::Marking, false));
    EXPECT_EQ(Ui.PanelChanges.back(), std::make_pair(Panel::Progress, false));
    EXPECT_TRUE(State.UndoAvailable);
    // The unselected pixel keeps Old while the next pixel in its column is filtered.
    EXPECT_EQ(At(4, 0).Red, Old.Red);
    EXPECT_EQ(At(4, 1).Red, 0);
}

TEST_F(ApplyFilterTest, YieldsByTheClockEvenWhenAPixelTakesLong)
{
    // A backward loop spends the whole step budget on every pixel: far slower than any
    // shipped filter, and still the run must come back to the event loop.
    Make(4, 4, {"add,r5,r5,1,jmp,0"});  // 25 pixels: more than the first chunk
    // Each pixel runs until the step budget, so only the 1 ms clock can bring the run back to the
    // event loop this early.
    State.FilterRun.YieldInterval = std::chrono::milliseconds(1);
    ApplyFilter(State, 1);
    EXPECT_GE(Ui.DoEventsCount, 1);
}

TEST_F(ApplyFilterTest, NothingSelectedChangesNothingAndLeavesNoStep)
{
    Make(3, 3, {"mov,r2,0"});
    // A zero mask leaves every pixel as it was, so the run neither yields nor records an undo
    // step.
    State.SelectionMask.Fill(0);
    ApplyFilter(State, 1);
    EXPECT_EQ(Ui.DoEventsCount, 0);
    EXPECT_EQ(At(2, 2), Old);
    EXPECT_FALSE(State.UndoAvailable);
}

TEST_F(ApplyFilterTest, OnePixelWidePictureKeepsTheStripEmpty)
{
    // The largest x is 0, so every progress width stays 0 rather than dividing by it. 401 pixels
    // yield after pixels 99, 199, 299 and 399, giving four widths after the first.
    Make(0, 400, {"mov,r2,0"});
    YieldEvery(100);
    ApplyFilter(State, 1);
    EXPECT_EQ(At(0, 400).Red, 0);
    EXPECT_EQ(Ui.ProgressWidths, (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

TEST_F(ApplyFilterTest, ChangedPixelsMarkTheDocumentUnsaved)
{
    // Filter 1 only sets a description, so no pixel changes and ImageSaved stays true. Filter 2
    // changes red and clears it.
    Make(2, 2, {"des,nothing", "mov,r2,0"});
    State.ImageSaved = true;
    ApplyFilter(State, 1);
    EXPECT_TRUE(State.ImageSaved);
    ApplyFilter(State, 2);
    EXPECT_FALSE(State.ImageSaved);
}

TEST_F(ApplyFilterTest, RefusedRunsDoNothing)
{
    Make(2, 2, {"mov,r2,0"});
    State.Busy = true;
    ApplyFilter(State, 1);  // another long loop is running
    State.Busy = false;
    ApplyFilter(State, 0);
    ApplyFilter(State, 2);  // beyond FilterCount
    ApplyFilter(State, -1);
    State.ImageLoaded = false;
    ApplyFilter(State, 1);
    EXPECT_EQ(At(1, 1), Old);
    EXPECT_FALSE(State.UndoAvailable);
    // No panel was shown or hidden, so each refused call returned before the run set anything up.
    EXPECT_TRUE(Ui.PanelChanges.empty());
}

TEST_F(ApplyFilterTest, ReloadingTheLibraryDuringAYieldDoesNotDisturbTheRun)
{
    Make(9, 99, {"mov,r2,0"});
    YieldEvery(100);
    Ui.OnDoEvents = [&] {
        // The run still reaches the last pixel after the table is emptied, so it does not read its
        // program from FilterTable once started.
        State.FilterTable.clear();
        State.FilterCount = 0;
    };
    ApplyFilter(State, 1);
    EXPECT_EQ(At(9, 99).Red, 0);
}

TEST_F(ApplyFilterTest, ReplacedGridsDuringAYieldStopTheRun)
{
    Make(9, 99, {"mov,r2,0"});
    YieldEvery(100);
    // A new document during the yield replaces the grids the run writes. The run must stop after
    // this one yield and clear Busy.
    Ui.OnDoEvents = [&] { ASSERT_TRUE(CreateDocument(State, 4, 4)); };
    ApplyFilter(State, 1);
    EXPECT_EQ(Ui.DoEventsCount, 1);
    EXPECT_FALSE(State.Busy);
}

TEST_F(ApplyFilterTest, RandomNumbersDifferByPixelAndFollowTheSeed)
{
    // r6, r7 and r8 hold numbers in [0, 1), scaled by 255 into red, green and blue. Neighbours and
    // channels differ, seed 7 repeats the picture byte for byte, and seed 8 changes it.
    Make(20, 0, {"mul,r2,r6,255,mul,r3,r7,255,mul,r4,r8,255"});
    ApplyFilter(State, 1);
    const PixelGrid first = State.ImagePixels;
    EXPECT_NE(first(0, 0), first(1, 0));
    EXPECT_NE(first(0, 0).Red, first(0, 0).Green);

    State.ImagePixels.Fill(Old);
    ApplyFilter(State, 1);
    EXPECT_TRUE(std::equal(first.Data(), first.Data() + first.Size(), State.ImagePixels.Data()));

    State.ImagePixels.Fill(Old);
    State.FixedRandomSeed = 8;
    ApplyFilter(State, 1);
    EXPECT_FALSE(std::equal(first.Data(), first.Data() + first.Size(), State.ImagePixels.Data()));
}

TEST_F(ApplyFilterTest, PrepareRegistersSetsEveryRegister)
{
    Make(30, 20, {});
    State.PrimaryColor = ColorQuad{4, 3, 2, 1};
    State.SecondaryColor = ColorQuad{8, 7, 6, 5};
    State.FilterRun.CurrentX = 12;
    State.FilterRun.CurrentY = 13;
    // Filling with -1 first means any register PrepareRegisters skips would show up.
    State.FilterRun.FilterRegisters.fill(-1);
    SeedFilterRandom(State);
    PrepareRegisters(State);
    const auto& r = State.FilterRun.FilterRegisters;
    for (int n : {1, 2, 3, 4, 5, 23, 50, 99}) EXPECT_EQ(r[n], 0.0f) << n;
    for (int n : {6, 7, 8}) {
        EXPECT_GE(r[n], 0.0f);
        EXPECT_LT(r[n], 1.0f);
    }
    EXPECT_NE(r[6], r[7]);
    // r9 and r10 hold the two sizes given to CreateDocument. r11..r14 and r15..r18 hold the
    // primary and secondary colours in alpha, red, green, blue order: ColorQuad{4, 3, 2, 1} has
    // alpha 1, so 1 comes first. r19 and r20 hold CurrentX and CurrentY, followed by two fixed
    // constants.
    const std::vector<float> fixed{30, 20, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 3.1415f, 0.0174527777f};
    EXPECT_EQ(std::vector<float>(r.begin() + 9, r.begin() + 23), fixed);
}

TEST(PackColorQuad, PutsBlueFirstInMemory)
{
    // The arguments come in register order (alpha, red, green, blue), and memory holds them
    // reversed.
    const ColorQuad q = PackColorQuad(1, 2, 3, 4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&q);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{4, 3, 2, 1}));
}

}  // namespace

namespace {

// Pixels of the bottom row loop for ever; the others finish at once.
const char* const BottomRowLoops = "cmp,r20,0,jne,3,jmp,0";
// Every pixel turns red 0 and then loops for ever.
const char* const EveryPixelLoops = "mov,r2,0,add,r40,r40,1,jmp,1";

TEST_F(ApplyFilterTest, PixelsEndedOnTheStepBudgetAreCountedAndToldAfterTheRun)
{
    // 3 x 2 pixels. r20 is CurrentY, so the three pixels with y = 0 repeat jmp,0 until the budget;
    // the rest jump to slot 3, past the last slot, and finish.
    Make(2, 1, {BottomRowLoops, "mov,r2,0"});
    ApplyFilter(State, 1);
    EXPECT_EQ(State.FilterRun.PixelsOutOfSteps, 3);
    EXPECT_FALSE(State.FilterRun.StoppedAsRunaway);
    ASSERT_EQ(Ui.Messages.size(), 1u);
    // One message after the run gives the count of pixels that ran out of steps.
    EXPECT_EQ(Ui.Messages[0].Text, StepBudgetText(3));
    EXPECT_EQ(Ui.Messages[0].Text.rfind("3 pixels ended on the step budget of 1,000,000 steps per pixel", 0), 0u);

    Ui.Messages.clear();
    ApplyFilter(State, 2);  // a program that finishes says nothing
    EXPECT_EQ(State.FilterRun.PixelsOutOfSteps, 0);
    EXPECT_TRUE(Ui.Messages.empty());
}

// 1,001 pixels that all loop: after the first 1,000 the window asks whether to stop.
TEST_F(ApplyFilterTest, WhenTheFirstThousandPixelsAllEndOnTheBudgetTheUserMayStop)
{
    // 1,001 pixels in one column; each one writes red 0 before it loops.
    Make(0, 1000, {EveryPixelLoops});
    for (const MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No}) {
        Ui.Messages.clear();
        State.ImagePixels.Fill(Old);
        // The queued answer is what the Yes/No question returns.
        Ui.MessageAnswers = {answer};
        ApplyFilter(State, 1);
        ASSERT_GE(Ui.Messages.size(), 1u);
        EXPECT_EQ(Ui.Messages[0].Buttons, MessageButtons::YesNo);
        EXPECT_NE(Ui.Messages[0].Text.find("The first 1,000 pixels all ended on the step budget: " + RunawayText()),
                  std::string::npos)
            << Ui.Messages[0].Text;
        const bool stopped = answer == MessageAnswer::Yes;
        EXPECT_EQ(State.FilterRun.StoppedAsRunaway, stopped);
        // Yes stops right after the thousandth pixel, so the count is 1000 and pixel 1000 keeps
        // Old. No lets all 1001 run, and the usual budget message follows second.
        EXPECT_EQ(State.FilterRun.PixelsOutOfSteps, stopped ? 1000 : 1001);
        // The last pixel is filtered only when the run went on; a stopped run says no more.
        EXPECT_EQ(At(0, 999).Red, 0);
        EXPECT_EQ(At(0, 1000).Red, stopped ? Old.Red : 0);
        EXPECT_EQ(Ui.Messages.size(), stopped ? 1u : 2u);
        if (!stopped) {
            EXPECT_EQ(Ui.Messages[1].Text, StepBudgetText(1001));
        }
    }
}

}  // namespace
