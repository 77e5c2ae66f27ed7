/*
 * Drives CanvasMouseDown, CanvasMouseMove and CanvasMouseUp against a document and checks how they
 * route each event by button, CurrentTool, BlendMode and Busy. A left press starts a stroke, which
 * painting tools snapshot for undo; drags feed it, and the left release ends it and marks the
 * picture unsaved. The zoom and move tools and the middle button change only the view. Further
 * suites cover the panel switching and redraws of ChooseTool, and the gap-free stamping of fast
 * strokes. Canvas y counts down from the top while picture rows count up, so the tests convert
 * with Height - y or 599 - y.
 */
#include "ToolTestSupport.h"

#include "state/Operation.h"
#include "state/History.h"
#include "state/View.h"
#include "tools/Spray.h"
#include "tools/ToolDispatch.h"
#include "state/ViewControl.h"

#include <cstring>
#include <optional>

namespace {

using tooltests::DocumentFixture;

// Button bits, combined with LeftButton in the mask the handlers receive, as in LeftButton |
// Right.
constexpr int Right = 2, Middle = 4;

struct Dispatch : DocumentFixture {
    // A black primary and brush cells of intensity 0 make every spray stamp solid black.
    // ImageSaved starts true so a test can see a stroke clear it.
    Dispatch()
    {
        State.PrimaryColor = ColorQuad{0, 0, 0, 0};
        for (auto& column : State.CurrentBrush)
            for (BrushCell& cell : column) cell = BrushCell{1, 1, 1, 0};
        State.ImageSaved = true;
    }
    void Click(float x, float y)
    {
        CanvasMouseDown(State, LeftButton, x, y);
        CanvasMouseUp(State, LeftButton, x, y);
    }
    // Converts a canvas y to the picture row, Height - y; red 0 is the black primary.
    bool PaintedAtCanvas(int32_t x, int32_t y) const { return State.ImagePixels(x, Height - y).Red == 0; }
};

TEST_F(Dispatch, PointerChangesNothing)
{
    State.CurrentTool = ToolNumber::Pointer;
    const PixelGrid before = State.ImagePixels;
    // The pointer tool ignores the whole press, drag and release, so even MousePos stays at (0,0).
    CanvasMouseDown(State, LeftButton, 100, 100);
    CanvasMouseMove(State, LeftButton, 120, 100);
    CanvasMouseUp(State, LeftButton, 120, 100);
    EXPECT_EQ(ChangesSince(before).Count, 0);
    EXPECT_FALSE(State.UndoAvailable);
    EXPECT_FALSE(State.StrokeActive);
    EXPECT_TRUE(State.ImageSaved);
    EXPECT_EQ(State.MousePos, (IntPoint{0, 0}));
}

TEST_F(Dispatch, OnlyTheLeftButtonAloneStrokes)
{
    State.CurrentTool = ToolNumber::Spray;
    // A right press on its own starts no stroke.
    CanvasMouseDown(State, Right, 100, 100);
    EXPECT_FALSE(State.StrokeActive);
    EXPECT_FALSE(PaintedAtCanvas(100, 100));

    CanvasMouseDown(State, LeftButton, 100, 100);
    EXPECT_TRUE(State.StrokeActive);
    EXPECT_TRUE(PaintedAtCanvas(100, 100));
    // Only the left button alone paints. A move with Right added, or with no button, is ignored,
    // yet the stroke stays open.
    CanvasMouseMove(State, LeftButton | Right, 300, 300);  // both buttons held
    EXPECT_FALSE(PaintedAtCanvas(300, 300));
    CanvasMouseMove(State, 0, 400, 300);
    EXPECT_FALSE(PaintedAtCanvas(400, 300));
    CanvasMouseMove(State, LeftButton, 500, 300);
    EXPECT_TRUE(PaintedAtCanvas(500, 300));
    // The move that painted leaves PrevMousePos at its own point.
    EXPECT_EQ(State.PrevMousePos, (IntPoint{500, 300}));

    // A middle release does not end the left stroke.
    CanvasMouseUp(State, Middle, 500, 300);
    EXPECT_TRUE(State.StrokeActive);
    CanvasMouseUp(State, LeftButton, 500, 300);
    EXPECT_FALSE(State.StrokeActive);
    CanvasMouseMove(State, LeftButton, 600, 300);  // after the stroke
    EXPECT_FALSE(PaintedAtCanvas(600, 300));
}

TEST_F(Dispatch, EventPositionsRoundHalvesToEven)
{
    State.CurrentTool = ToolNumber::Spray;
    // Positions round half to even: 100.5 to 100, 101.5 to 102, 102.5 to 102, 2.5 to 2, 3.5 to 4
    // and 4.5 to 4.
    CanvasMouseDown(State, LeftButton, 100.5f, 101.5f);
    EXPECT_EQ(State.MousePos, (IntPoint{100, 102}));
    CanvasMouseMove(State, LeftButton, 102.5f, 2.5f);
    EXPECT_EQ(State.MousePos, (IntPoint{102, 2}));
    CanvasMouseUp(State, LeftButton, 3.5f, 4.5f);
    EXPECT_EQ(State.MousePos, (IntPoint{4, 4}));
    // The release also sets PrevMousePos to the same point as MousePos.
    EXPECT_EQ(State.PrevMousePos, (IntPoint{4, 4}));
}

TEST_F(Dispatch, EveryPressAndDragRedrawsOnce)
{
    State.CurrentTool = ToolNumber::Spray;
    const size_t frames = Ui.Frames.size();
    CanvasMouseDown(State, LeftButton, 100, 100);
    CanvasMouseMove(State, LeftButton, 110, 100);
    CanvasMouseUp(State, LeftButton, 110, 100);
    // The press and the drag redraw once each; the release adds no frame.
    EXPECT_EQ(Ui.Frames.size(), frames + 2);
}

struct StrokeCase {
    const char* Name;
    int16_t Tool;
    bool ChangesPixels;  // takes the snapshot on the press, marks unsaved on the release
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.Name; }

class StrokeBookkeeping : public Dispatch, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(StrokeBookkeeping, OnlyPaintingToolsTakeSnapshotsAndMarkChanges)
{
    const StrokeCase t = GetParam();
    State.CurrentTool = t.Tool;
    State.ImagePixels.Fill(ColorQuad{50, 60, 70, 255});  // the eraser has something to erase
    Click(400, 300);
    // Marking changes no pixels but still records a selection step, so Undo becomes available
    // while ImageSaved stays true.
    EXPECT_EQ(State.UndoAvailable, t.ChangesPixels || t.Tool == ToolNumber::Marking);  // marking: a selection step
    EXPECT_EQ(State.ImageSaved, !t.ChangesPixels);
}

INSTANTIATE_TEST_SUITE_P(Tools, StrokeBookkeeping,
                         ::testing::Values(StrokeCase{"ZoomIn", ToolNumber::ZoomIn, false},
                                           StrokeCase{"ZoomOut", ToolNumber::ZoomOut, false},
                                           StrokeCase{"Move", ToolNumber::Move, false},
                                           StrokeCase{"Spray", ToolNumber::Spray, true},
                                           StrokeCase{"Eraser", ToolNumber::Eraser, true},
                                           StrokeCase{"Marking", ToolNumber::Marking, false}),
                         [](const ::testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.Name); });

TEST_F(Dispatch, UndoOfAStrokeGivesThePictureBeforeThePress)
{
    State.CurrentTool = ToolNumber::Spray;
    const PixelGrid before = State.ImagePixels;
    CanvasMouseDown(State, LeftButton, 400, 300);
    EXPECT_GT(ChangesSince(before).Count, 0);
    CanvasMouseUp(State, LeftButton, 400, 300);
    UndoStep(State);
    // Compares the raw pixel buffers byte for byte, alpha included.
    EXPECT_EQ(std::memcmp(State.ImagePixels.Data(), before.Data(), before.Size() * sizeof(ColorQuad)), 0);
}

TEST_F(Dispatch, AReleaseWithoutAPressChangesNothing)
{
    State.CurrentTool = ToolNumber::Eraser;
    // With no stroke open, the release neither marks the picture unsaved nor adds an undo step.
    CanvasMouseUp(State, LeftButton, 10, 10);
    EXPECT_TRUE(State.ImageSaved);
    EXPECT_FALSE(State.UndoAvailable);
}

TEST_F(Dispatch, ZoomInThreeTimesGivesEight)
{
    State.CurrentTool = ToolNumber::ZoomIn;
    for (int i = 0; i < 3; ++i) Click(400, 300);
    // Each click doubles the zoom: 1, 2, 4, 8.
    EXPECT_EQ(State.Zoom, 8.0f);
}

TEST_F(Dispatch, ZoomOutStopsAtOneOver1024)
{
    State.CurrentTool = ToolNumber::ZoomOut;
    for (int i = 0; i < 10; ++i) Click(400, 300);
    // Ten halvings give 2^-10 = 1/1024, the floor.
    EXPECT_EQ(State.Zoom, 1.0f / 1024);
    const ViewPoint before = State.ViewOffset;
    Click(500, 300);  // an eleventh click does nothing, not even moving the view
    EXPECT_EQ(State.Zoom, 1.0f / 1024);
    EXPECT_EQ(State.ViewOffset, before);
}

TEST_F(Dispatch, ZoomInStopsAt256)
{
    State.CurrentTool = ToolNumber::ZoomIn;
    for (int i = 0; i < 12; ++i) Click(400, 300);
    // 2^8 = 256 is reached on the eighth click; the four clicks after it change nothing.
    EXPECT_EQ(State.Zoom, 256.0f);
}

TEST_F(Dispatch, ZoomClicksKeepTheClickedPixelUnderThePointer)
{
    // Ten clicks, in and out, each at another place off the centre: the pixel under the
    // pointer before each click is still under it after.
    struct Step {
        int16_t Tool;
        int32_t X, Y;
    };
    const Step steps[] = {{ToolNumber::ZoomIn, 500, 300},  {ToolNumber::ZoomIn, 430, 250},
                          {ToolNumber::ZoomIn, 377, 321},  {ToolNumber::ZoomOut, 420, 280},
                          {ToolNumber::ZoomIn, 611, 433},  {ToolNumber::ZoomOut, 250, 180},
                          {ToolNumber::ZoomOut, 333, 377}, {ToolNumber::ZoomIn, 401, 299},
                          {ToolNumber::ZoomOut, 455, 345}, {ToolNumber::ZoomOut, 390, 310}};
    for (const Step& step : steps) {
        State.CurrentTool = step.Tool;
        // The picture column and row under the click point before zooming.
        const int32_t column = PixelColumnAt(State, step.X), row = PixelRowAt(State, step.Y);
        Click(step.X, step.Y);
        EXPECT_EQ(PixelColumnAt(State, step.X), column) << "zoom " << State.Zoom << " at " << step.X;
        EXPECT_EQ(PixelRowAt(State, step.Y), row) << "zoom " << State.Zoom << " at " << step.Y;
    }
    // Five zoom-ins and five zoom-outs bring the zoom back to 1.
    EXPECT_EQ(State.Zoom, 1.0f);
}

TEST_F(Dispatch, MoveDragsThePictureWithTheMouse)
{
    State.CurrentTool = ToolNumber::Move;
    CanvasMouseDown(State, LeftButton, 300, 300);
    EXPECT_EQ(State.ViewOffset, (ViewPoint{0, 0}));  // the press only starts the drag
    CanvasMouseMove(State, LeftButton, 310, 295);
    CanvasMouseMove(State, LeftButton, 330, 305);
    CanvasMouseUp(State, LeftButton, 330, 305);
    // The mouse moved 30 right and 5 down in total from the press, and the offset is that
    // displacement negated.
    EXPECT_EQ(State.ViewOffset, (ViewPoint{-30, -5}));
}

TEST_F(Dispatch, MiddleButtonPansWithAnyToolAndFollowsThePointerAtAnyZoom)
{
    State.Zoom = 4;
    for (int16_t tool : {ToolNumber::Pointer, ToolNumber::Spray, ToolNumber::Marking}) {
        State.CurrentTool = tool;
        State.ViewOffset = ViewPoint{};
        const int32_t left = ImageScreenLeft(State), top = ImageScreenTop(State);
        const PixelGrid before = State.ImagePixels;
        CanvasMouseDown(State, Middle, 400, 300);
        CanvasMouseMove(State, Middle, 380, 290);
        CanvasMouseUp(State, Middle, 360, 280);
        // At zoom 4 the picture's screen edges still move by the full pointer travel, 400 to 360
        // and 300 to 280, not by a quarter of it.
        EXPECT_EQ(ImageScreenLeft(State), left - 40) << tool;
        EXPECT_EQ(ImageScreenTop(State), top - 20) << tool;
        EXPECT_EQ(ChangesSince(before).Count, 0) << tool;
        // Panning with the middle button never opens a stroke.
        EXPECT_FALSE(State.StrokeActive);
    }
}

TEST_F(Dispatch, ThePictureCannotBePannedOutOfSight)
{
    State.CurrentTool = ToolNumber::Move;
    CanvasMouseDown(State, LeftButton, 10, 10);
    // Two large drags in opposite directions reach the limit on each side.
    CanvasMouseMove(State, LeftButton, 5000, 4000);
    CanvasMouseMove(State, LeftButton, -9000, -7000);
    // The picture's lower-right corner stays PictureKeptInSight pixels inside the canvas.
    EXPECT_EQ(ImageScreenLeft(State) + 800, PictureKeptInSight);
    EXPECT_EQ(ImageScreenTop(State) + 600, PictureKeptInSight);
    CanvasMouseMove(State, LeftButton, 9000, 7000);
    // Dragged the other way, the left and top edges stop at 800 and 600 less PictureKeptInSight.
    EXPECT_EQ(ImageScreenLeft(State), 800 - PictureKeptInSight);
    EXPECT_EQ(ImageScreenTop(State), 600 - PictureKeptInSight);
}

TEST_F(Dispatch, ZoomAndMoveWorkWithoutAPicture)
{
    AppState empty;
    empty.Ui = &Ui;
    empty.CurrentTool = ToolNumber::ZoomIn;
    CanvasMouseDown(empty, LeftButton, 500, 300);
    // Zoom works on an empty AppState: one click gives 2.
    EXPECT_EQ(empty.Zoom, 2.0f);
    for (int16_t tool : {ToolNumber::Spray, ToolNumber::Eraser, ToolNumber::Marking}) {
        empty.CurrentTool = tool;
        CanvasMouseDown(empty, LeftButton, 500, 300);
        CanvasMouseUp(empty, LeftButton, 500, 300);
    }
    // Painting tools on an empty state add no undo step.
    EXPECT_FALSE(empty.UndoAvailable);
}

TEST_F(Dispatch, BlendRegionTakesEveryEvent)
{
    // BlendMode 2 hands every canvas event to the blender's region drag, so the spray tool neither
    // strokes nor tracks the mouse.
    State.BlendMode = 2;
    State.CurrentTool = ToolNumber::Spray;
    CanvasMouseDown(State, LeftButton, 400, 300);
    CanvasMouseMove(State, LeftButton, 410, 300);
    EXPECT_FALSE(State.StrokeActive);
    EXPECT_FALSE(State.UndoAvailable);
    EXPECT_EQ(State.MousePos, (IntPoint{0, 0}));
    EXPECT_FALSE(PaintedAtCanvas(400, 300));
}

TEST_F(Dispatch, StrokesWaitWhileALongLoopRuns)
{
    // Busy is set while a long loop runs, and presses and drags must then leave the picture alone.
    State.Busy = true;
    State.CurrentTool = ToolNumber::Spray;
    const PixelGrid before = State.ImagePixels;
    CanvasMouseDown(State, LeftButton, 400, 300);
    CanvasMouseMove(State, LeftButton, 410, 300);
    EXPECT_EQ(ChangesSince(before).Count, 0);
    EXPECT_FALSE(State.UndoAvailable);

    // A region drag for the blender waits too, and its mode stays on for after the loop.
    State.BlendMode = 2;
    CanvasMouseDown(State, LeftButton, 400, 300);
    CanvasMouseUp(State, LeftButton, 420, 320);
    // No region outline is shown, and BlendMode 2 is kept for after the loop.
    EXPECT_FALSE(State.RegionOutlineShown);
    EXPECT_EQ(State.BlendMode, 2);
    EXPECT_EQ(ChangesSince(before).Count, 0);
}

TEST_F(Dispatch, AReleaseWhileALongLoopRunsLeavesTheLoopsStepOpen)
{
    State.CurrentTool = ToolNumber::Spray;
    const PixelGrid before = State.ImagePixels;
    // Opens an undo step over the whole picture before the loop's first write.
    Operation change(State, "Filter", OperationStep::Picture);
    State.Busy = true;
    State.ImagePixels(0, 0) = ColorQuad{1, 2, 3, 4};
    CanvasMouseDown(State, LeftButton, 400, 300);
    // While Busy, the click neither takes a snapshot nor closes an undo step of its own.
    CanvasMouseUp(State, LeftButton, 400, 300);
    State.ImagePixels(Width, Height) = ColorQuad{5, 6, 7, 8};  // the loop goes on after the click
    State.Busy = false;
    // Closing the operation after Busy clears makes one step, from before the first write to after
    // the last.
    change.End();
    UndoStep(State);
    EXPECT_EQ(ChangesSince(before).Count, 0) << "Undo takes back the whole loop";
}

struct ChooseToolCase {
    const char* Name;
    int16_t Tool;
    bool ImageLoaded;
    // The panel that should end up visible, or nullopt when none should.
    std::optional<Panel> Shown;
    int Frames;  // redraws
};

void PrintTo(const ChooseToolCase& c, std::ostream* os) { *os << c.Name; }

class ChoosingTools : public ShellFixture, public ::testing::WithParamInterface<ChooseToolCase> {};

TEST_P(ChoosingTools, HidesThePanelsThenShowsItsOwn)
{
    const ChooseToolCase t = GetParam();
    if (t.ImageLoaded) {
        State.ImageLoaded = true;
        ASSERT_TRUE(CreateDocument(State, 9, 9));
        // Frames from document creation are dropped so that only the redraws of ChooseTool count.
        Ui.Frames.clear();
    }
    ChooseTool(State, t.Tool);
    EXPECT_EQ(State.CurrentTool, t.Tool);
    ASSERT_GE(Ui.PanelChanges.size(), 3u);
    // ChooseTool hides panels first: the first three changes are all hides.
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Ui.PanelChanges[i].second);
    for (Panel p : {Panel::Spray, Panel::Erase, Panel::Marking})
        EXPECT_EQ(Ui.PanelVisible[p], t.Shown == p) << static_cast<int>(p);
    // Tools with a panel redraw once when there is a picture; ZoomIn, Move, and Marking without a
    // picture redraw nothing.
    EXPECT_EQ(static_cast<int>(Ui.Frames.size()), t.Frames);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ChoosingTools,
    ::testing::Values(ChooseToolCase{"ZoomIn", ToolNumber::ZoomIn, true, std::nullopt, 0},
                      ChooseToolCase{"Move", ToolNumber::Move, true, std::nullopt, 0},
                      ChooseToolCase{"Spray", ToolNumber::Spray, true, Panel::Spray, 1},
                      ChooseToolCase{"Eraser", ToolNumber::Eraser, true, Panel::Erase, 1},
                      ChooseToolCase{"Marking", ToolNumber::Marking, true, Panel::Marking, 1},
                      ChooseToolCase{"MarkingWithoutAPicture", ToolNumber::Marking, false, std::nullopt, 0}),
    [](const ::testing::TestParamInfo<ChooseToolCase>& info) { return std::string(info.param.Name); });

TEST_F(Dispatch, SprayToolAlwaysStartsWithBrushOne)
{
    State.BrushLibrary[0][0][0].Intensity = 0.75f;
    SelectBrush(State, 5);
    // Choosing the spray tool resets the brush to number 1, stored at BrushLibrary[0], even though
    // brush 5 was selected.
    ChooseTool(State, ToolNumber::Spray);
    EXPECT_EQ(State.BrushIndex, 1);
    EXPECT_EQ(State.CurrentBrush[0][0].Intensity, 0.75f);
}

TEST_F(Dispatch, MarkingShowsThePictureWithTheLeftOutPartVeiled)
{
    State.ImagePixels.Fill(ColorQuad{10, 200, 30, 40});  // green: a red-channel view showed it black
    ChooseTool(State, ToolNumber::Marking);
    ASSERT_FALSE(Ui.Frames.empty());
    EXPECT_EQ(Ui.Frames.back().Grid, &State.ImagePixels);
    EXPECT_EQ(Ui.Overlay, nullptr);  // all selected: no veil
    // A click at (400,300) marks out canvas row 300, which is picture row 299, in the selection.
    CanvasMouseDown(State, LeftButton, 400, 300);
    CanvasMouseUp(State, LeftButton, 400, 300);
    EXPECT_EQ(Ui.Frames.back().Grid, &State.ImagePixels);
    // After the click the overlay is DisplayPixels: opaque white over left-out pixels and
    // transparent over selected ones.
    EXPECT_EQ(Ui.Overlay, &State.DisplayPixels);
    EXPECT_EQ(State.DisplayPixels(400, 299), (ColorQuad{255, 255, 255, 255}));  // left out
    EXPECT_EQ(State.DisplayPixels(100, 100), (ColorQuad{0, 0, 0, 0}));          // selected
}

TEST_F(Dispatch, PointerLeavesThePanelsAsTheyAre)
{
    ChooseTool(State, ToolNumber::Spray);
    const size_t changes = Ui.PanelChanges.size();
    const size_t frames = Ui.Frames.size();
    // ChoosePointer only switches the tool, with no panel change and no redraw.
    ChoosePointer(State);
    EXPECT_EQ(State.CurrentTool, ToolNumber::Pointer);
    EXPECT_EQ(Ui.PanelChanges.size(), changes);
    EXPECT_EQ(Ui.Frames.size(), frames);
}

}  // namespace

namespace {

// The same solid black spray as Dispatch. Painted takes picture rows, so the tests turn canvas row
// y into 599 - y.
struct Strokes : tooltests::DocumentFixture {
    Strokes()
    {
        State.PrimaryColor = ColorQuad{0, 0, 0, 0};
        for (auto& column : State.CurrentBrush)
            for (BrushCell& cell : column) cell = BrushCell{1, 1, 1, 0};
    }
    bool Painted(int32_t x, int32_t y) const { return State.ImagePixels(x, y).Red == 0; }
};

TEST_F(Strokes, AFastStrokeLeavesNoGapAndIsOneUndoStep)
{
    // Two events 500 pixels apart with a size 8 spray: a solid band, not two dots.
    State.CurrentTool = ToolNumber::Spray;
    SetSpraySize(State, 8);
    const PixelGrid before = State.ImagePixels;
    CanvasMouseDown(State, LeftButton, 100, 300);
    // One drag, 500 right and 100 down, between the press and the move.
    CanvasMouseMove(State, LeftButton, 600, 400);
    CanvasMouseUp(State, LeftButton, 600, 400);
    for (int32_t x = 100; x <= 600; ++x) {
        // The expected row along the segment drops one row every 5 columns; the size 8 spray
        // covers the rounding slack.
        const int32_t y = 599 - (300 + (x - 100) / 5);
        EXPECT_TRUE(Painted(x, y)) << "gap at " << x;
    }
    EXPECT_FALSE(Painted(300, 599 - 300));  // far from the line
    // The whole stroke, press and drag, is a single undo step.
    ASSERT_TRUE(State.UndoAvailable);
    UndoStep(State);
    EXPECT_EQ(ChangesSince(before).Count, 0);
}

TEST_F(Strokes, StampsAlongAreAtMostAQuarterOfTheSizeApart)
{
    // The eraser's 16-pixel square dragged 100 pixels to the right: one solid band from the
    // first square to the last, nothing beyond.
    State.CurrentTool = ToolNumber::Eraser;
    State.EraserSize = 1;
    State.ImagePixels.Fill(ColorQuad{0, 0, 0, 255});
    const PixelGrid before = State.ImagePixels;
    CanvasMouseDown(State, LeftButton, 200, 300);
    // The square spans 193..208 at x = 200 and 293..308 at x = 300.
    CanvasMouseMove(State, LeftButton, 300, 300);
    const Changes erased = ChangesSince(before);
    EXPECT_EQ(erased.Left, 200 - 7);
    EXPECT_EQ(erased.Right, 300 + 8);
    // 193..308 is 116 columns, each 16 rows high, so 1856 pixels and a band with no gaps.
    EXPECT_EQ(erased.Count, int64_t{116} * 16);
}

TEST_F(Strokes, AFastMarkingStrokeClearsABandAndTheOverlayFollows)
{
    State.CurrentTool = ToolNumber::Marking;
    State.StampSize = 2;  // 4 x 4
    CanvasMouseDown(State, LeftButton, 50, 100);
    // One 700-pixel move without a release.
    CanvasMouseMove(State, LeftButton, 750, 100);
    for (int32_t x = 50; x <= 750; ++x) {
        EXPECT_EQ(State.SelectionMask(x, 599 - 100), 0.0f) << x;
        // Mask weight 0 and an opaque veil at every column of picture row 499 show that the
        // overlay updates during the drag.
        EXPECT_EQ(State.DisplayPixels(x, 599 - 100).Alpha, 255) << x;
    }
    EXPECT_EQ(Ui.Overlay, &State.DisplayPixels);
}

}  // namespace
