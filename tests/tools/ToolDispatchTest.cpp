#include "ToolTestSupport.h"

#include "tools/Spray.h"
#include "tools/ToolDispatch.h"

#include <cstring>
#include <optional>

namespace {

using tooltests::DocumentFixture;

constexpr int Right = 2, Middle = 4;

struct Dispatch : DocumentFixture {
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
    bool PaintedAtCanvas(int32_t x, int32_t y) const { return State.ImagePixels(x, Height - y).Red == 0; }
};

TEST_F(Dispatch, PointerChangesNothing)
{
    State.CurrentTool = ToolNumber::Pointer;
    const PixelGrid before = State.ImagePixels;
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
    CanvasMouseDown(State, Right, 100, 100);
    EXPECT_FALSE(State.StrokeActive);
    EXPECT_FALSE(PaintedAtCanvas(100, 100));

    CanvasMouseDown(State, LeftButton, 100, 100);
    EXPECT_TRUE(State.StrokeActive);
    EXPECT_TRUE(PaintedAtCanvas(100, 100));
    CanvasMouseMove(State, LeftButton | Right, 300, 300);  // both buttons held
    EXPECT_FALSE(PaintedAtCanvas(300, 300));
    CanvasMouseMove(State, 0, 400, 300);
    EXPECT_FALSE(PaintedAtCanvas(400, 300));
    CanvasMouseMove(State, LeftButton, 500, 300);
    EXPECT_TRUE(PaintedAtCanvas(500, 300));
    EXPECT_EQ(State.PrevMousePos, (IntPoint{500, 300}));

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
    CanvasMouseDown(State, LeftButton, 100.5f, 101.5f);
    EXPECT_EQ(State.MousePos, (IntPoint{100, 102}));
    CanvasMouseMove(State, LeftButton, 102.5f, 2.5f);
    EXPECT_EQ(State.MousePos, (IntPoint{102, 2}));
    CanvasMouseUp(State, LeftButton, 3.5f, 4.5f);
    EXPECT_EQ(State.MousePos, (IntPoint{4, 4}));
    EXPECT_EQ(State.PrevMousePos, (IntPoint{4, 4}));
}

TEST_F(Dispatch, EveryPressAndDragRedrawsOnce)
{
    State.CurrentTool = ToolNumber::Spray;
    const size_t frames = Ui.Frames.size();
    CanvasMouseDown(State, LeftButton, 100, 100);
    CanvasMouseMove(State, LeftButton, 110, 100);
    CanvasMouseUp(State, LeftButton, 110, 100);
    EXPECT_EQ(Ui.Frames.size(), frames + 2);
}

struct StrokeCase {
    int16_t Tool;
    bool ChangesPixels;  // takes the snapshot on the press, marks unsaved on the release
};

class StrokeBookkeeping : public Dispatch, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(StrokeBookkeeping, OnlyPaintingToolsTakeSnapshotsAndMarkChanges)
{
    const StrokeCase t = GetParam();
    State.CurrentTool = t.Tool;
    Click(400, 300);
    EXPECT_EQ(State.UndoAvailable, t.ChangesPixels);
    EXPECT_EQ(State.ImageSaved, !t.ChangesPixels);
}

INSTANTIATE_TEST_SUITE_P(Tools, StrokeBookkeeping,
                         ::testing::Values(StrokeCase{ToolNumber::ZoomIn, false}, StrokeCase{ToolNumber::ZoomOut, false},
                                           StrokeCase{ToolNumber::Move, false}, StrokeCase{ToolNumber::Spray, true},
                                           StrokeCase{ToolNumber::Eraser, true},
                                           StrokeCase{ToolNumber::Marking, false}));

TEST_F(Dispatch, SnapshotHoldsThePictureBeforeThePress)
{
    State.CurrentTool = ToolNumber::Spray;
    const PixelGrid before = State.ImagePixels;
    CanvasMouseDown(State, LeftButton, 400, 300);
    EXPECT_GT(ChangesSince(before).Count, 0);
    EXPECT_EQ(std::memcmp(State.UndoPixels.Data(), before.Data(), before.Size() * sizeof(ColorQuad)), 0);
}

TEST_F(Dispatch, ReleaseWithoutAStrokeStillMarksAPaintingToolsChange)
{
    State.CurrentTool = ToolNumber::Eraser;
    CanvasMouseUp(State, LeftButton, 10, 10);
    EXPECT_FALSE(State.ImageSaved);
}

TEST_F(Dispatch, ZoomInThreeTimesGivesEight)
{
    State.CurrentTool = ToolNumber::ZoomIn;
    for (int i = 0; i < 3; ++i) Click(400, 300);
    EXPECT_EQ(State.Zoom, 8.0f);
    EXPECT_EQ(State.ViewOffset, (IntPoint{0, 0}));  // clicks at the centre only zoom
}

TEST_F(Dispatch, ZoomOutStopsAtOneOver1024)
{
    State.CurrentTool = ToolNumber::ZoomOut;
    for (int i = 0; i < 10; ++i) Click(400, 300);
    EXPECT_EQ(State.Zoom, 1.0f / 1024);
    Click(500, 300);  // an eleventh click does nothing, not even re-centring
    EXPECT_EQ(State.Zoom, 1.0f / 1024);
    EXPECT_EQ(State.ViewOffset, (IntPoint{0, 0}));
}

TEST_F(Dispatch, ZoomInStopsAt256)
{
    State.CurrentTool = ToolNumber::ZoomIn;
    for (int i = 0; i < 12; ++i) Click(400, 300);
    EXPECT_EQ(State.Zoom, 256.0f);
}

TEST_F(Dispatch, ZoomRecentresByTheCanvasDistance)
{
    // 100 canvas pixels right of the centre add 100 to the offset, at zoom 1 and again at 2.
    State.CurrentTool = ToolNumber::ZoomIn;
    Click(500, 300);
    EXPECT_EQ(State.Zoom, 2.0f);
    EXPECT_EQ(State.ViewOffset, (IntPoint{100, 0}));
    EXPECT_EQ(State.ZoomAnchor, (IntPoint{500, 300}));
    Click(500, 300);
    EXPECT_EQ(State.Zoom, 4.0f);
    EXPECT_EQ(State.ViewOffset, (IntPoint{200, 0}));
}

TEST_F(Dispatch, ZoomRecentringRoundsHalfCanvasToEven)
{
    Ui.Canvas = IntPoint{801, 603};  // W / 2 = 400.5, H / 2 = 301.5
    State.CurrentTool = ToolNumber::ZoomOut;
    Click(400, 300);
    EXPECT_EQ(State.ViewOffset, (IntPoint{0, -2}));  // -0.5 to 0, -1.5 to -2
}

TEST_F(Dispatch, MoveDragsThePictureWithTheMouse)
{
    State.CurrentTool = ToolNumber::Move;
    CanvasMouseDown(State, LeftButton, 300, 300);
    EXPECT_EQ(State.ViewOffset, (IntPoint{0, 0}));  // the press only starts the drag
    CanvasMouseMove(State, LeftButton, 310, 295);
    CanvasMouseMove(State, LeftButton, 330, 305);
    CanvasMouseUp(State, LeftButton, 330, 305);
    EXPECT_EQ(State.ViewOffset, (IntPoint{-30, -5}));
}

TEST_F(Dispatch, ZoomAndMoveWorkWithoutAPicture)
{
    AppState empty;
    empty.Ui = &Ui;
    empty.CurrentTool = ToolNumber::ZoomIn;
    CanvasMouseDown(empty, LeftButton, 500, 300);
    EXPECT_EQ(empty.Zoom, 2.0f);
    EXPECT_EQ(empty.ViewOffset, (IntPoint{100, 0}));
    for (int16_t tool : {ToolNumber::Spray, ToolNumber::Eraser, ToolNumber::Marking}) {
        empty.CurrentTool = tool;
        CanvasMouseDown(empty, LeftButton, 500, 300);
        CanvasMouseUp(empty, LeftButton, 500, 300);
    }
    EXPECT_FALSE(empty.UndoAvailable);
}

TEST_F(Dispatch, BlendRegionTakesEveryEvent)
{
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
    EXPECT_FALSE(State.RegionOutlineShown);
    EXPECT_EQ(State.BlendMode, 2);
    EXPECT_EQ(ChangesSince(before).Count, 0);
}

struct ChooseToolCase {
    int16_t Tool;
    bool ImageLoaded;
    std::optional<Panel> Shown;
    int Frames;  // redraws
};

class ChoosingTools : public ShellFixture, public ::testing::WithParamInterface<ChooseToolCase> {};

TEST_P(ChoosingTools, HidesThePanelsThenShowsItsOwn)
{
    const ChooseToolCase t = GetParam();
    if (t.ImageLoaded) {
        State.ImageLoaded = true;
        ASSERT_TRUE(CreateDocument(State, 9, 9));
        Ui.Frames.clear();
    }
    ChooseTool(State, t.Tool);
    EXPECT_EQ(State.CurrentTool, t.Tool);
    ASSERT_GE(Ui.PanelChanges.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Ui.PanelChanges[i].second);
    for (Panel p : {Panel::Spray, Panel::Erase, Panel::Marking})
        EXPECT_EQ(Ui.PanelVisible[p], t.Shown == p) << static_cast<int>(p);
    EXPECT_EQ(static_cast<int>(Ui.Frames.size()), t.Frames);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ChoosingTools,
    ::testing::Values(ChooseToolCase{ToolNumber::ZoomIn, true, std::nullopt, 0},
                      ChooseToolCase{ToolNumber::Move, true, std::nullopt, 0},
                      ChooseToolCase{ToolNumber::Spray, true, Panel::Spray, 1},
                      ChooseToolCase{ToolNumber::Eraser, true, Panel::Erase, 1},
                      ChooseToolCase{ToolNumber::Marking, true, Panel::Marking, 1},
                      ChooseToolCase{ToolNumber::Marking, false, std::nullopt, 0}));

TEST_F(Dispatch, SprayToolAlwaysStartsWithBrushOne)
{
    State.BrushLibrary[0][0][0].Intensity = 0.75f;
    SelectBrush(State, 5);
    ChooseTool(State, ToolNumber::Spray);
    EXPECT_EQ(State.BrushIndex, 1);
    EXPECT_EQ(State.CurrentBrush[0][0].Intensity, 0.75f);
}

TEST_F(Dispatch, MarkingToolShowsTheSelectionView)
{
    State.ImagePixels.Fill(ColorQuad{10, 20, 30, 40});
    ChooseTool(State, ToolNumber::Marking);
    ASSERT_FALSE(Ui.Frames.empty());
    EXPECT_EQ(Ui.Frames.back().Grid, &State.DisplayPixels);
    EXPECT_EQ(State.DisplayPixels(5, 5), (ColorQuad{0, 0, 30, 0}));
}

TEST_F(Dispatch, PointerLeavesThePanelsAsTheyAre)
{
    ChooseTool(State, ToolNumber::Spray);
    const size_t changes = Ui.PanelChanges.size();
    const size_t frames = Ui.Frames.size();
    ChoosePointer(State);
    EXPECT_EQ(State.CurrentTool, ToolNumber::Pointer);
    EXPECT_EQ(Ui.PanelChanges.size(), changes);
    EXPECT_EQ(Ui.Frames.size(), frames);
}

}  // namespace
