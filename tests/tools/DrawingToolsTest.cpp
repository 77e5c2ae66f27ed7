/*
 * Drives the drawing tools through the same mouse, key and text calls the canvas uses, on a
 * DocumentFixture whose picture starts white with a black primary and a red secondary colour.
 * Results are read three ways: ChangesSince against a white copy of the picture, Shown for the
 * frame the UI last presented (where previews appear), and UndoName, UndoStep and RedoStep for the
 * history. A parameterised suite runs every listed drawing tool through one drag and its undo and
 * redo. The single tests cover preview against commit, button colours, Shift squaring, Ctrl
 * picking, middle-button panning, refusal while another Operation is open, the text tool and the
 * tool letter table.
 */
#include "ToolTestSupport.h"

#include "state/History.h"
#include "state/Operation.h"
#include "state/View.h"
#include "tools/DrawingTools.h"
#include "tools/ToolDispatch.h"
#include "tools/ToolKeys.h"

namespace {

using tooltests::DocumentFixture;

constexpr ColorQuad White{255, 255, 255, 0};
constexpr ColorQuad Black{0, 0, 0, 0};
constexpr ColorQuad Red{0, 0, 255, 0};

// Canvas (x, y) lies over picture pixel (x, 599 - y).
struct Drawing : DocumentFixture {
    // White is the background so that any mark a tool leaves shows up as a change. Every presented
    // frame is copied into Shown, so tests can check a preview that has not reached the picture
    // yet.
    Drawing()
    {
        State.ImagePixels.Fill(White);
        State.PrimaryColor = Black;
        State.SecondaryColor = Red;
        Ui.OnPresent = [this](const PixelGrid& grid) { Shown = grid; };
    }
    PixelGrid Shown;  // the last frame's picture
    // Presses, moves once to the midpoint, moves to the end and releases, so tools that draw while
    // moving get at least two moves. For (100, 100) to (200, 150) the middle move lands at (150.0,
    // 125.0); the division is in float, so an odd span keeps its half pixel.
    void Drag(int button, IntPoint from, IntPoint to, bool shift = false)
    {
        CanvasMouseDown(State, button, from.x, from.y, false, shift);
        CanvasMouseMove(State, button, (from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f, shift);
        CanvasMouseMove(State, button, to.x, to.y, shift);
        CanvasMouseUp(State, button, to.x, to.y, shift);
    }
    // Flips canvas y into the picture's rows. Canvas (30, 10), for example, reads picture pixel
    // (30, Height - 10).
    ColorQuad AtCanvas(int32_t x, int32_t y) const { return State.ImagePixels(x, Height - y); }
};

// Pairs a tool number with the history name it must record; the same name also becomes the
// generated test's name.
struct ToolCase {
    const char* Name;
    int16_t Tool;
};
// gtest calls this to print a case by its name in listings and failure messages.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.Name; }

class EachDrawingTool : public Drawing, public ::testing::WithParamInterface<ToolCase> {};

// One left drag must change at least one pixel, leave one undo step named after the tool, and end
// the drag. Undo must then restore an all-white picture, and redo must restore the drawn picture
// exactly.
TEST_P(EachDrawingTool, DrawsOneHistoryStepNamedAfterItThatUndoAndRedoFollow)
{
    const ToolCase& t = GetParam();
    ChooseTool(State, t.Tool);
    EXPECT_EQ(State.CurrentTool, t.Tool);
    Drag(LeftButton, IntPoint{100, 100}, IntPoint{200, 150});
    const PixelGrid drawn = State.ImagePixels;
    // The white reference is copied from the drawn grid before it is filled, so it has the same
    // bounds as the picture it is compared with.
    const PixelGrid white = [&] {
        PixelGrid grid = drawn;
        grid.Fill(White);
        return grid;
    }();
    EXPECT_GT(ChangesSince(white).Count, 0);
    EXPECT_EQ(UndoName(State), t.Name);
    EXPECT_FALSE(State.Drag.Active);
    UndoStep(State);
    EXPECT_EQ(ChangesSince(white).Count, 0);
    RedoStep(State);
    EXPECT_EQ(ChangesSince(drawn).Count, 0);
}

INSTANTIATE_TEST_SUITE_P(Tools, EachDrawingTool,
                         ::testing::Values(ToolCase{"Pencil", ToolNumber::Pencil}, ToolCase{"Brush", ToolNumber::Brush},
                                           ToolCase{"Line", ToolNumber::Line},
                                           ToolCase{"Rectangle", ToolNumber::Rectangle},
                                           ToolCase{"Ellipse", ToolNumber::Ellipse}, ToolCase{"Fill", ToolNumber::Fill},
                                           ToolCase{"Gradient", ToolNumber::Gradient}),
                         [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.Name); });

// With the Line tool, the preview is only in the presented frame while the button is held. After
// DropDrawing, a release writes nothing and records no history step.
TEST_F(Drawing, AShapeShowsWhileDraggedButIsWrittenOnlyAtTheRelease)
{
    ChooseTool(State, ToolNumber::Line);
    CanvasMouseDown(State, LeftButton, 10, 10);
    CanvasMouseMove(State, LeftButton, 50, 10);
    // Asserted first, because indexing an empty Shown below would not be meaningful.
    ASSERT_FALSE(Shown.Empty());
    EXPECT_EQ(Shown(30, Height - 10), Black);
    EXPECT_EQ(AtCanvas(30, 10), White);
    // Moving on takes back what the earlier preview drew.
    CanvasMouseMove(State, LeftButton, 10, 50);
    EXPECT_EQ(Shown(30, Height - 10), White);
    EXPECT_EQ(Shown(10, Height - 30), Black);
    EXPECT_TRUE(DropDrawing(State));  // Escape
    EXPECT_EQ(Shown(10, Height - 30), White);
    // This release comes after the drawing was dropped, so the line must not appear in the
    // picture.
    CanvasMouseUp(State, LeftButton, 10, 50);
    EXPECT_EQ(AtCanvas(10, 30), White);
    EXPECT_FALSE(CanUndo(State));
}

// The right button draws with the secondary colour. In Both style, the rectangle's outline takes
// the primary colour and its inside takes the secondary. The bounds are inclusive, so x = 111, one
// past the dragged 110, stays white.
TEST_F(Drawing, TheRightButtonDrawsInTheSecondaryAndBothOutlinesInOneAndFillsInTheOther)
{
    ChooseTool(State, ToolNumber::Pencil);
    Drag(RightButton, IntPoint{10, 10}, IntPoint{20, 10});
    EXPECT_EQ(AtCanvas(15, 10), Red);
    ChooseTool(State, ToolNumber::Rectangle);
    State.Drawing.Shape = ShapeStyle::Both;
    Drag(LeftButton, IntPoint{100, 100}, IntPoint{110, 110});
    EXPECT_EQ(AtCanvas(100, 105), Black);
    EXPECT_EQ(AtCanvas(105, 105), Red);
    EXPECT_EQ(AtCanvas(111, 105), White);
}

TEST_F(Drawing, ShiftSquaresARectangle)
{
    ChooseTool(State, ToolNumber::Rectangle);
    Drag(LeftButton, IntPoint{100, 100}, IntPoint{120, 105}, true);
    // A 21 x 21 square: its far edge lies below where the pointer was let go.
    EXPECT_EQ(AtCanvas(110, 120), Black);
    // The side at x = 120 is drawn as well, while the inside at (110, 110) stays white.
    EXPECT_EQ(AtCanvas(120, 115), Black);
    EXPECT_EQ(AtCanvas(110, 110), White);
}

// A press with Ctrl held and a drawing tool picks the colour under the click into the primary
// colour, and a middle-button drag moves ViewOffset. Neither action adds a history step.
TEST_F(Drawing, CtrlClickPicksAndTheMiddleButtonPansWithADrawingTool)
{
    State.ImagePixels(300, Height - 200) = ColorQuad{1, 2, 3, 0};
    ChooseTool(State, ToolNumber::Brush);
    CanvasMouseDown(State, LeftButton, 300, 200, true);
    CanvasMouseUp(State, LeftButton, 300, 200);
    EXPECT_EQ(State.PrimaryColor, (ColorQuad{1, 2, 3, 0}));
    EXPECT_FALSE(CanUndo(State));
    const ViewPoint before = State.ViewOffset;
    State.Zoom = 4;
    CanvasMouseDown(State, MiddleButton, 300, 200);
    CanvasMouseMove(State, MiddleButton, 340, 200);
    CanvasMouseUp(State, MiddleButton, 340, 200);
    EXPECT_FALSE(State.ViewOffset == before);
    EXPECT_FALSE(CanUndo(State));
}

TEST_F(Drawing, APressWhileAnotherChangeRunsIsRefused)
{
    ChooseTool(State, ToolNumber::Line);
    {
        // The Operation stays open until the closing brace, so both mouse calls happen while
        // another change is running.
        Operation other(State, "Other", OperationStep::Picture);
        CanvasMouseDown(State, LeftButton, 10, 10);
        CanvasMouseUp(State, LeftButton, 50, 10);
    }
    // The refusal is counted once, for the press, and the release that follows draws nothing.
    EXPECT_EQ(Ui.Refusals, 1);
    EXPECT_EQ(AtCanvas(30, 10), White);
}

// Replaces text rendering with a fixed block per character, then clicks the Text tool at canvas
// (100, 100), so each test starts with text editing open at that point.
struct Typing : Drawing {
    Typing()
    {
        // Each character a solid block 2 wide and 3 high.
        Ui.OnRenderText = [](const TextStyle&, const std::string& text, CoverageMask& coverage) {
            // The rectangle is Left, Bottom, Right, Top. For "Hi" it is x 0..3 and y 0..2, which
            // is 4 x 3 = 12 pixels, the count the commit check expects.
            coverage.Reset(PixelRect{0, 0, static_cast<int32_t>(2 * text.size()) - 1, 2});
            std::fill(coverage.Cover.begin(), coverage.Cover.end(), uint8_t{255});
            return true;
        };
        ChooseTool(State, ToolNumber::Text);
        CanvasMouseDown(State, LeftButton, 100, 100);
        CanvasMouseUp(State, LeftButton, 100, 100);
    }
};

TEST_F(Typing, ShowsTheTextFromItsClickAndWritesItOnEnter)
{
    ASSERT_TRUE(TextBeingEdited(State));
    TypeText(State, "Hi");
    // (103, 102) is the far corner of that 4 x 3 block, counted from the click. It is black in the
    // frame but still white in the picture.
    EXPECT_EQ(Shown(103, Height - 102), Black);
    EXPECT_EQ(AtCanvas(103, 102), White);
    TypeText(State, "\xc3\xa9");  // é: one character of two bytes
    // A single erase removes both bytes of the two-byte character, and only those bytes, so the
    // text is back to "Hi".
    EraseLastCharacter(State);
    EXPECT_EQ(State.Drag.Text, "Hi");
    CommitText(State);
    EXPECT_FALSE(TextBeingEdited(State));
    EXPECT_EQ(UndoName(State), "Text");
    const Changes changes = ChangesSince([&] {
        PixelGrid white = State.ImagePixels;
        white.Fill(White);
        return white;
    }());
    // The committed block spans canvas x 100..103 and canvas y 100..102, which is picture rows
    // Height - 100 down to Height - 102.
    EXPECT_EQ(changes.Count, 12);
    EXPECT_EQ(changes.Left, 100);
    EXPECT_EQ(changes.Right, 103);
    EXPECT_EQ(changes.Top, Height - 100);
    EXPECT_EQ(changes.Bottom, Height - 102);
}

TEST_F(Typing, ThePreviewLaysTheTextOverThePictureAsItIsNow)
{
    TypeText(State, "H");
    // The picture changes under the text (an Undo from the menu): the canvas shows both.
    State.ImagePixels(300, 300) = Red;
    // The preview is composed over the picture as it is now, so the direct change and the text
    // both show.
    Redraw(State);
    EXPECT_EQ(Shown(300, 300), Red);
    EXPECT_EQ(Shown(100, Height - 100), Black);
    // The text still exists only in the preview.
    EXPECT_EQ(State.ImagePixels(100, Height - 100), White);
}

TEST_F(Typing, AClickElsewhereCommitsAndEscapeDrops)
{
    TypeText(State, "H");
    // A click away from the text commits it.
    CanvasMouseDown(State, LeftButton, 300, 300);
    CanvasMouseUp(State, LeftButton, 300, 300);
    EXPECT_EQ(UndoName(State), "Text");
    EXPECT_FALSE(TextBeingEdited(State));
    // This press starts a fresh edit. Escape then drops it without a step, so only the first Text
    // step is left, and one undo empties the history.
    CanvasMouseDown(State, LeftButton, 300, 300);
    TypeText(State, "i");
    EXPECT_TRUE(DropDrawing(State));
    EXPECT_EQ(AtCanvas(300, 300), White);
    EXPECT_EQ(UndoName(State), "Text");
    UndoStep(State);
    EXPECT_FALSE(CanUndo(State));
}

TEST(ToolKeys, LettersChooseTheirToolsAndShiftZZoomsOut)
{
    EXPECT_EQ(ToolForKey('p', false), ToolNumber::Pencil);
    EXPECT_EQ(ToolForKey('Z', false), ToolNumber::ZoomIn);
    EXPECT_EQ(ToolForKey('Z', true), ToolNumber::ZoomOut);
    // Shift+P has no tool, so Shift is part of the key and not ignored.
    EXPECT_EQ(ToolForKey('P', true), std::nullopt);
    EXPECT_EQ(ToolForKey('Q', false), std::nullopt);
    EXPECT_EQ(ToolKeyName(ToolNumber::ZoomOut), "Shift+Z");
    // No letter is given twice.
    for (size_t i = 0; i < ToolKeys.size(); ++i)
        for (size_t j = i + 1; j < ToolKeys.size(); ++j)
            EXPECT_FALSE(ToolKeys[i].Letter == ToolKeys[j].Letter && ToolKeys[i].Shift == ToolKeys[j].Shift);
}

}  // namespace
