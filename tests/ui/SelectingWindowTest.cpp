/*
 * Exercises the selection tools through the started main window by sending key clicks and mouse
 * drags to the canvas widget `Back`, then reading `SelectionMask`, the pixels and the Undo menu
 * text. The fixture fills a 200 x 100 picture whose red and green channels are a pixel's x and y,
 * so any pixel that has moved shows where it came from. Summing the mask measures how much is
 * selected. A move floats the selection until Return, Enter or another command lands it, and
 * Escape or Undo puts it back without a history step.
 */
#include "MainWindowFixture.h"

#include "state/History.h"
#include "state/Operation.h"
#include "files/PictureFiles.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "window/Toolbox.h"
#include "tools/MoveSelected.h"
#include "tools/ToolDispatch.h"
#include "tools/ui/ToolPanels.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QInputDialog>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <string>

namespace {

// A started window with a 200 x 100 picture whose pixels tell where they are.
struct Selecting : MainWindowFixture {
    void SetUp() override
    {
        Start();
        Window.State.ImageTitle = "Test";
        // The arguments are the highest x and y, inclusive, which gives 200 x 100 pixels, as the
        // loops below count 0..199 and 0..99.
        ASSERT_TRUE(NewPicture(Window.State, 199, 99));
        // Painted as a step, so the history knows the picture.
        Operation paint(Window.State, "Pattern", OperationStep::Picture);
        for (int32_t y = 0; y <= 99; ++y)
            for (int32_t x = 0; x <= 199; ++x) Window.State.ImagePixels(x, y) = Marked(x, y);
        paint.End();
        // A moved selection leaves this colour behind, which MoveWithArrowsLandsOnReturnAsOneStep
        // checks at the old spot.
        Window.State.SecondaryColor = ColorQuad{255, 255, 255, 0};
        Redraw(Window.State);
        // The tools' letters reach the tools while the canvas of the active window has the keys.
        Window.activateWindow();
        // Key clicks go to `Back`, so it needs the focus before any test presses a tool's letter.
        Window.Back->setFocus();
        QApplication::processEvents();
    }
    // Red is x and green is y, both small enough for a byte (199 and 99), so each pixel's origin
    // can be read from it.
    static ColorQuad Marked(int32_t x, int32_t y) { return ColorQuad{uint8_t(x), uint8_t(y), 9, OpenedAlpha}; }
    QPoint CanvasOf(int32_t x, int32_t y) const
    {
        // Picture rows count up from the bottom while screen rows count down, so y is flipped
        // against `ImageHeight`: higher rows are nearer the top of the canvas.
        return QPoint(ImageScreenLeft(Window.State) + x, ImageScreenTop(Window.State) + (Window.State.ImageHeight - y));
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Window.Back, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    // A drag on the canvas from pixel a to pixel b with the keys held, as the mouse gives it.
    void Drag(QPoint a, QPoint b, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QTest::mousePress(Window.Back, Qt::LeftButton, keys, CanvasOf(a.x(), a.y()));
        // The move is sent by hand, with the left button reported as held, between the press and
        // the release, so the tool sees a drag and not a click.
        QMouseEvent move(QEvent::MouseMove, QPointF(CanvasOf(b.x(), b.y())), Window.Back->mapToGlobal(QPointF(CanvasOf(b.x(), b.y()))),
                         Qt::NoButton, Qt::LeftButton, keys);
        QApplication::sendEvent(Window.Back, &move);
        QTest::mouseRelease(Window.Back, Qt::LeftButton, keys, CanvasOf(b.x(), b.y()));
    }
    // Mask values run from 0 to 1. With no selection every pixel counts 1, giving 20000, the value
    // the undo and deselect tests expect.
    double SelectedSum() const
    {
        double sum = 0;
        for (int32_t y = 0; y <= 99; ++y)
            for (int32_t x = 0; x <= 199; ++x) sum += Window.State.SelectionMask(x, y);
        return sum;
    }
    std::string UndoText() const { return Window.mnuUndo->text().toStdString(); }
};

TEST_F(Selecting, EachToolByItsKeyWithItsStrip)
{
    Key(Qt::Key_S);
    EXPECT_EQ(Window.State.CurrentTool, ToolNumber::RectangleSelect);
    EXPECT_TRUE(Window.MainTools->Tool[ToolNumber::RectangleSelect]->isChecked());
    EXPECT_FALSE(Window.FrameSelectShape->isHidden());
    Key(Qt::Key_S, Qt::ShiftModifier);
    EXPECT_EQ(Window.State.CurrentTool, ToolNumber::EllipseSelect);
    Key(Qt::Key_S, Qt::ShiftModifier);
    EXPECT_EQ(Window.State.CurrentTool, ToolNumber::Lasso);
    EXPECT_TRUE(Window.MainTools->Tool[ToolNumber::Lasso]->isChecked());
    Key(Qt::Key_W);
    EXPECT_EQ(Window.State.CurrentTool, ToolNumber::MagicWand);
    EXPECT_TRUE(Window.FrameSelectShape->isHidden());
    EXPECT_FALSE(Window.FrameMagicWand->isHidden());
    Key(Qt::Key_V);
    EXPECT_EQ(Window.State.CurrentTool, ToolNumber::MoveSelected);
    EXPECT_TRUE(Window.FrameMagicWand->isHidden());
    // The toolbox buttons choose them too.
    QTest::mouseClick(Window.MainTools->Tool[ToolNumber::EllipseSelect], Qt::LeftButton);
    EXPECT_EQ(Window.State.CurrentTool, ToolNumber::EllipseSelect);
}

struct ModifierCase {
    std::string Name;
    Qt::KeyboardModifiers Keys;
    // Each drag from 10 to 19 covers 10 x 10 = 100 pixels, and the second drag shares 50 of them
    // with the first: adding gives 150, while Ctrl alone and Shift with Ctrl both give 50.
    double Sum;  // a 10 x 10 square, then another overlapping it by half
};
void PrintTo(const ModifierCase& t, std::ostream* os) { *os << t.Name; }

class SelectingModifiers : public Selecting, public ::testing::WithParamInterface<ModifierCase> {};

TEST_P(SelectingModifiers, KeysHeldAtThePressChooseTheMode)
{
    Key(Qt::Key_S);
    Drag({10, 10}, {19, 19});
    Drag({15, 10}, {24, 19}, GetParam().Keys);
    EXPECT_EQ(SelectedSum(), GetParam().Sum);
}

INSTANTIATE_TEST_SUITE_P(Modes, SelectingModifiers,
                         ::testing::Values(ModifierCase{"None", Qt::NoModifier, 100},
                                           ModifierCase{"Shift", Qt::ShiftModifier, 150},
                                           ModifierCase{"Ctrl", Qt::ControlModifier, 50},
                                           ModifierCase{"ShiftCtrl", Qt::ShiftModifier | Qt::ControlModifier, 50}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(Selecting, ASelectionIsAStepThatUndoesAndRedoesWithItsOutline)
{
    Key(Qt::Key_S);
    Drag({10, 10}, {59, 39});
    // From 10 to 59 is 50 columns and from 10 to 39 is 30 rows, both counted inclusive.
    EXPECT_EQ(SelectedSum(), 50.0 * 30.0);
    EXPECT_TRUE(Window.Back->SelectionOutlineShown());
    EXPECT_EQ(UndoText(), "Undo Rectangle Select");
    // A selection is an undo step that leaves the picture's pixels alone.
    EXPECT_FALSE(Window.State.History.Steps.back().ChangesPicture);
    Window.mnuUndo->trigger();
    EXPECT_EQ(SelectedSum(), 200.0 * 100.0);
    EXPECT_FALSE(Window.Back->SelectionOutlineShown());
    Window.mnuRedo->trigger();
    EXPECT_EQ(SelectedSum(), 50.0 * 30.0);
    EXPECT_TRUE(Window.Back->SelectionOutlineShown());
}

TEST_F(Selecting, TheStripsModeAndTheWand)
{
    Key(Qt::Key_W);
    auto* wand = Window.findChild<MagicWandPanel*>("FrameMagicWand");
    ASSERT_TRUE(wand);
    wand->WandTolerance->setValue(0);
    wand->WandContiguous->setChecked(false);
    // Black, but for a green row 5 and a red row 6: tolerance 0 takes one row.
    Window.State.ImagePixels.Fill(ColorQuad{0, 0, 0, OpenedAlpha});
    for (int32_t x = 0; x <= 199; ++x) {
        Window.State.ImagePixels(x, 5) = ColorQuad{0, 200, 0, OpenedAlpha};
        Window.State.ImagePixels(x, 6) = ColorQuad{0, 0, 200, 0};
    }
    QTest::mouseClick(Window.Back, Qt::LeftButton, Qt::NoModifier, CanvasOf(3, 5));
    EXPECT_EQ(SelectedSum(), 200.0);
    EXPECT_EQ(UndoText(), "Undo Magic Wand");
    wand->WandMode->setCurrentIndex(int(SelectionMode::Add));
    EXPECT_EQ(Window.State.SelectMode, SelectionMode::Add);
    QTest::mouseClick(Window.Back, Qt::LeftButton, Qt::NoModifier, CanvasOf(3, 6));
    EXPECT_EQ(SelectedSum(), 400.0);
}

TEST_F(Selecting, DeselectAndFeatherAreSelectionSteps)
{
    Key(Qt::Key_S);
    Drag({50, 20}, {149, 79});
    // The rectangle runs from x 50 to 149. After a feather of 6, pixel 48, just outside it, is
    // partly selected and edge pixel 50 is less than fully selected.
    Window.mnuFeather->trigger();
    auto* ask = Window.findChild<QInputDialog*>("FeatherDialog");
    ASSERT_TRUE(ask);
    ask->setIntValue(6);
    ask->accept();
    EXPECT_GT(Window.State.SelectionMask(48, 50), 0.0f);
    EXPECT_LT(Window.State.SelectionMask(50, 50), 1.0f);
    EXPECT_EQ(UndoText(), "Undo Feather");
    Window.mnuDeselect->trigger();
    EXPECT_EQ(SelectedSum(), 200.0 * 100.0);
    EXPECT_FALSE(Window.Back->SelectionOutlineShown());
    EXPECT_EQ(UndoText(), "Undo Deselect");
    Window.mnuUndo->trigger();
    EXPECT_LT(Window.State.SelectionMask(50, 50), 1.0f);
    // Only the first painted step counts as a picture change; Feather and Deselect change the
    // selection alone.
    for (const HistoryStep& step : Window.State.History.Steps) EXPECT_EQ(step.ChangesPicture, step.Name == "Pattern");
}

TEST_F(Selecting, MoveWithArrowsLandsOnReturnAsOneStep)
{
    Key(Qt::Key_S);
    Drag({10, 10}, {19, 19});
    Key(Qt::Key_V);
    // Right moves one pixel and Shift+Up moves ten, so the pixel from (10, 10) lands at (11, 20).
    Key(Qt::Key_Right);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    ASSERT_TRUE(Window.State.Floating);
    Key(Qt::Key_Return);
    EXPECT_FALSE(Window.State.Floating);
    EXPECT_EQ(Window.State.ImagePixels(11, 20), Marked(10, 10));
    EXPECT_EQ(Window.State.ImagePixels(10, 10), Window.State.SecondaryColor);
    EXPECT_EQ(Window.State.SelectionMask(11, 20), 1.0f);
    EXPECT_EQ(Window.State.SelectionMask(10, 10), 0.0f);
    EXPECT_EQ(UndoText(), "Undo Move Selected");
    EXPECT_TRUE(Window.windowTitle().endsWith("*"));
    Window.mnuUndo->trigger();
    EXPECT_EQ(Window.State.ImagePixels(10, 10), Marked(10, 10));
    EXPECT_EQ(Window.State.SelectionMask(10, 10), 1.0f);
    Window.mnuRedo->trigger();
    EXPECT_EQ(Window.State.ImagePixels(11, 20), Marked(10, 10));
}

TEST_F(Selecting, EscapeOrUndoDuringAMovePutsEverythingBack)
{
    Key(Qt::Key_S);
    Drag({10, 10}, {19, 19});
    const std::string undo = UndoText();
    // The same check runs once with Escape and once with Undo. Dragging from (15, 15) to (45, 35)
    // shifts the selection by (30, 20), so (10, 10) shows up at (40, 30) while it floats.
    for (bool escape : {true, false}) {
        Key(Qt::Key_V);
        Drag({15, 15}, {45, 35});
        ASSERT_TRUE(Window.State.Floating);
        EXPECT_EQ(Window.State.ImagePixels(40, 30), Marked(10, 10));
        if (escape)
            Key(Qt::Key_Escape);
        else
            Window.mnuUndo->trigger();
        EXPECT_FALSE(Window.State.Floating);
        EXPECT_EQ(Window.State.ImagePixels(10, 10), Marked(10, 10));
        EXPECT_EQ(Window.State.ImagePixels(40, 30), Marked(40, 30));
        // The Undo text is unchanged, so a cancelled move leaves no step in the history.
        EXPECT_EQ(UndoText(), undo);
    }
}

TEST_F(Selecting, AnotherCommandLandsTheMoveFirst)
{
    Key(Qt::Key_S);
    Drag({10, 10}, {19, 19});
    Key(Qt::Key_V);
    Key(Qt::Key_Right);
    // The pending move lands as its own step before Select Inverse runs, so one Undo returns to
    // "Move Selected".
    Window.mnuSelInv->trigger();
    EXPECT_FALSE(Window.State.Floating);
    EXPECT_EQ(Window.State.ImagePixels(11, 10), Marked(10, 10));
    EXPECT_EQ(UndoText(), "Undo Select Inverse");
    Window.mnuUndo->trigger();
    EXPECT_EQ(UndoText(), "Undo Move Selected");
}

TEST_F(Selecting, PasteIntoPictureFloatsAndLandsOrGoes)
{
    QImage piece(4, 2, QImage::Format_ARGB32);
    piece.fill(QColor(255, 0, 0, 255));
    // Of the 8 pixels, 7 are opaque, hence the sum of 7 checked after landing.
    piece.setPixelColor(3, 1, QColor(0, 255, 0, 0));  // wholly see-through: stays out
    QApplication::clipboard()->setImage(piece);
    Window.mnuPasteInto->trigger();
    ASSERT_TRUE(Window.State.Floating);
    EXPECT_EQ(Window.State.CurrentTool, ToolNumber::MoveSelected);
    // At the top left of the view: the whole picture shows, so its top left pixel.
    EXPECT_EQ(Window.State.ImagePixels(0, 99).Red, 255);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Window.State.Floating);
    EXPECT_EQ(Window.State.ImagePixels(0, 99), Marked(0, 99));
    Window.mnuPasteInto->trigger();
    // One pixel down moves the piece onto rows 98 and 97. Pixel (3, 97) sits under the see-through
    // pixel and keeps its own colour, and row 99 comes back to its original pixels.
    Key(Qt::Key_Down);
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Window.State.ImagePixels(0, 98), (ColorQuad{0, 0, 255, OpenedAlpha}));
    EXPECT_EQ(Window.State.ImagePixels(3, 97), Marked(3, 97));
    EXPECT_EQ(Window.State.ImagePixels(0, 99), Marked(0, 99));
    EXPECT_EQ(SelectedSum(), 7.0);
    EXPECT_EQ(UndoText(), "Undo Paste into Picture");
    Window.mnuUndo->trigger();
    EXPECT_EQ(Window.State.ImagePixels(0, 98), Marked(0, 98));
    EXPECT_EQ(SelectedSum(), 200.0 * 100.0);
}

}  // namespace
