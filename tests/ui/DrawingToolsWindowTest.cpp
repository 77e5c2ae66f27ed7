/*
 * Drives the drawing tools through the main window the way a user would. Letter keys on the canvas
 * choose tools and show their option strips, and mouse drags on the canvas draw into the picture.
 * The undo and redo actions then take each drawing back as one step. DrawingWindow maps image
 * pixels to canvas points and counts the pixels that are no longer white, which is how each test
 * tells whether anything was drawn. Strip widgets are found by object name and checked to write
 * their values into the window's drawing state, and a last test checks text rasterising on its
 * own.
 */
#include "MainWindowFixture.h"

#include "state/History.h"
#include "files/PictureFiles.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "window/TextRaster.h"
#include "window/Toolbox.h"
#include "tools/DrawingTools.h"
#include "tools/ToolDispatch.h"
#include "tools/ToolKeys.h"
#include "tools/ui/DrawingPanels.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// The picture's starting colour. ChangedPixels counts every pixel that differs from it.
constexpr ColorQuad White{255, 255, 255, 0};

// A started window with a white 200 x 100 picture, its canvas holding the keys.
struct DrawingWindow : MainWindowFixture {
    DrawingWindow()
    {
        Start();
        Window.State.ImageTitle = "Test";
        // The arguments are the highest pixel indices, giving a 200 x 100 picture. The tests later
        // walk x from 0 to 199 and y from 0 to 99.
        EXPECT_TRUE(NewPicture(Window.State, 199, 99));
        Window.activateWindow();
        // The canvas widget Back takes the focus, so the letters typed at it reach the tool keys.
        Window.Back->setFocus();
        QApplication::processEvents();
    }
    // The canvas point over image pixel (x, y) at zoom 1.
    QPoint CanvasOf(int32_t x, int32_t y) const
    {
        // Image rows count up from the bottom, so y is flipped against ImageHeight: pixel (x, 0)
        // lands ImageHeight rows below the image's top on the canvas.
        return QPoint(ImageScreenLeft(Window.State) + x, ImageScreenTop(Window.State) + (Window.State.ImageHeight - y));
    }
    void Key(QWidget* where, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(where, key, modifiers);
        QApplication::processEvents();
    }
    void MoveHeld(QPoint to, Qt::MouseButton button)
    {
        // The move event carries the held button in its buttons argument, as the moves of a real
        // drag do.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), Window.Back->mapToGlobal(QPointF(to)), Qt::NoButton, button, {});
        QApplication::sendEvent(Window.Back, &move);
    }
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(Window.Back, button, {}, from);
        // Passes through the midpoint before reaching the end, as a real drag passes points in
        // between.
        MoveHeld((from + to) / 2, button);
        MoveHeld(to, button);
        QTest::mouseRelease(Window.Back, button, {}, to);
    }
    int64_t ChangedPixels() const
    {
        int64_t changed = 0;
        const PixelGrid& p = Window.State.ImagePixels;
        // Walks the grid's own bounds, LowX to HighX and LowY to HighY, both inclusive.
        for (int32_t y = p.LowY; y <= p.HighY; ++y)
            for (int32_t x = p.LowX; x <= p.HighX; ++x) changed += !(p(x, y) == White);
        return changed;
    }
};

struct KeyCase {
    const char* Name;
    Qt::Key Key;
    // The ToolNumber the key must select; Strip is the object name of the options panel it must
    // show.
    int16_t Tool;
    const char* Strip;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.Name; }

class EachToolInTheWindow : public DrawingWindow, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EachToolInTheWindow, ItsKeyShowsItsStripAndItsDrawingIsOneStepUndoAndRedoFollow)
{
    const KeyCase& t = GetParam();
    Key(Window.Back, t.Key);
    EXPECT_EQ(Window.State.CurrentTool, t.Tool);
    EXPECT_TRUE(Window.MainTools->Tool[t.Tool]->isChecked());
    auto* strip = Window.findChild<QWidget*>(t.Strip);
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->isVisible());
    // The tool button's tip must end with the key's letter in parentheses, e.g. "(P)" for
    // Qt::Key_P. This works because Qt's letter key codes equal their uppercase character codes.
    EXPECT_TRUE(Window.MainTools->Tool[t.Tool]->toolTip().endsWith(QString("(%1)").arg(QChar(static_cast<int>(t.Key)))));

    // Drags from image (20, 20) to (120, 70), well inside the 200 x 100 picture.
    Drag(CanvasOf(20, 20), CanvasOf(120, 70));
    const int64_t changed = ChangedPixels();
    EXPECT_GT(changed, 0);
    // The drag must leave exactly one undo step, named after the tool.
    EXPECT_EQ(UndoName(Window.State), DrawingToolName(t.Tool));
    EXPECT_FALSE(Window.State.Drag.Active);
    Window.mnuUndo->trigger();
    EXPECT_EQ(ChangedPixels(), 0);
    Window.mnuRedo->trigger();
    EXPECT_EQ(ChangedPixels(), changed);
    // After redo, the canvas frame at the drag's start must show the picture's pixel there, so the
    // canvas was redrawn.
    EXPECT_EQ(QColor(Window.Back->Frame().pixel(CanvasOf(20, 20))),
              QColor(Window.State.ImagePixels(20, 20).Red, Window.State.ImagePixels(20, 20).Green,
                     Window.State.ImagePixels(20, 20).Blue));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, EachToolInTheWindow,
    ::testing::Values(KeyCase{"Pencil", Qt::Key_P, ToolNumber::Pencil, "PencilFrame"},
                      KeyCase{"Brush", Qt::Key_B, ToolNumber::Brush, "BrushFrame"},
                      KeyCase{"Line", Qt::Key_L, ToolNumber::Line, "LineFrame"},
                      KeyCase{"Rectangle", Qt::Key_R, ToolNumber::Rectangle, "ShapeFrame"},
                      KeyCase{"Ellipse", Qt::Key_O, ToolNumber::Ellipse, "ShapeFrame"},
                      KeyCase{"Fill", Qt::Key_F, ToolNumber::Fill, "FillFrame"},
                      KeyCase{"Gradient", Qt::Key_G, ToolNumber::Gradient, "GradientFrame"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.Name); });

TEST_F(DrawingWindow, TheOlderToolsHaveLettersAndShiftZZoomsOut)
{
    // Z alone is zoom in; Shift+Z is checked after the loop for zoom out.
    const std::pair<Qt::Key, int16_t> keys[] = {{Qt::Key_Z, ToolNumber::ZoomIn}, {Qt::Key_H, ToolNumber::Move},
                                                {Qt::Key_A, ToolNumber::Spray},  {Qt::Key_E, ToolNumber::Eraser},
                                                {Qt::Key_M, ToolNumber::Marking}, {Qt::Key_K, ToolNumber::Picker}};
    for (const auto& [key, tool] : keys) {
        Key(Window.Back, key);
        EXPECT_EQ(Window.State.CurrentTool, tool) << QKeySequence(key).toString().toStdString();
        EXPECT_TRUE(Window.MainTools->Tool[tool]->isChecked());
    }
    Key(Window.Back, Qt::Key_Z, Qt::ShiftModifier);
    EXPECT_EQ(Window.State.CurrentTool, ToolNumber::ZoomOut);
}

TEST_F(DrawingWindow, LettersTypedInAFieldOrWithCtrlChooseNoTool)
{
    Key(Window.Back, Qt::Key_B);
    auto* size = Window.findChild<QSpinBox*>("BrushSize");
    ASSERT_TRUE(size);
    size->setFocus();
    size->selectAll();
    // With the spin box focused, L is typed into the box and is not taken as a tool letter. The
    // selected text is replaced, so 3 becomes the value.
    Key(size, Qt::Key_L);
    Key(size, Qt::Key_3);
    EXPECT_EQ(Window.State.CurrentTool, ToolNumber::Brush);
    EXPECT_EQ(size->value(), 3);
    EXPECT_EQ(Window.State.Drawing.BrushSize, 3);
    Window.Back->setFocus();
    // Ctrl+L at the canvas must not choose the Line tool either.
    Key(Window.Back, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Window.State.CurrentTool, ToolNumber::Brush);
}

TEST_F(DrawingWindow, TheStripsSettingsReachTheTools)
{
    Key(Window.Back, Qt::Key_R);
    auto* shape = Window.findChild<ShapePanel*>("ShapeFrame");
    ASSERT_TRUE(shape);
    shape->ShapeStyleChoice->setCurrentIndex(2);
    shape->ShapeWidth->setValue(3);
    shape->ShapeAntialias->setChecked(true);
    EXPECT_EQ(Window.State.Drawing.Shape, ShapeStyle::Both);
    EXPECT_EQ(Window.State.Drawing.ShapeWidth, 3);
    EXPECT_TRUE(Window.State.Drawing.ShapeAntialias);
    // The square runs from 10 to 60. So (10, 30) lies on its left edge and checks the outline,
    // while (30, 30) lies inside and checks the fill in this secondary colour.
    Window.State.SecondaryColor = ColorQuad{0, 0, 255, 0};
    Drag(CanvasOf(10, 10), CanvasOf(60, 60));
    EXPECT_EQ(Window.State.ImagePixels(10, 30), (ColorQuad{0, 0, 0, 0}));
    EXPECT_EQ(Window.State.ImagePixels(30, 30), (ColorQuad{0, 0, 255, 0}));
    auto* fill = Window.findChild<FillPanel*>("FillFrame");
    fill->FillTolerance->setValue(40);
    fill->FillContiguous->setChecked(false);
    EXPECT_EQ(Window.State.Drawing.FillTolerance, 40);
    EXPECT_FALSE(Window.State.Drawing.FillContiguous);
    Window.findChild<GradientPanel*>("GradientFrame")->GradientShapeChoice->setCurrentIndex(1);
    EXPECT_TRUE(Window.State.Drawing.GradientRadial);
}

TEST_F(DrawingWindow, EscapeDropsAShapeBeingDragged)
{
    Key(Window.Back, Qt::Key_L);
    // A press and a held move with no release make the line only a preview. It shows on the canvas
    // frame at (50, 10) while the picture pixel stays white.
    QTest::mousePress(Window.Back, Qt::LeftButton, {}, CanvasOf(10, 10));
    MoveHeld(CanvasOf(100, 10), Qt::LeftButton);
    EXPECT_EQ(QColor(Window.Back->Frame().pixel(CanvasOf(50, 10))), QColor(0, 0, 0));
    EXPECT_EQ(Window.State.ImagePixels(50, 10), White);
    // Escape while the button is still down drops the preview. The release that follows must then
    // draw nothing and leave no undo step.
    Key(Window.Back, Qt::Key_Escape);
    QTest::mouseRelease(Window.Back, Qt::LeftButton, {}, CanvasOf(100, 10));
    EXPECT_EQ(ChangedPixels(), 0);
    EXPECT_EQ(QColor(Window.Back->Frame().pixel(CanvasOf(50, 10))), QColor(255, 255, 255));
    EXPECT_FALSE(Window.mnuUndo->isEnabled());
}

TEST_F(DrawingWindow, CtrlClickPicksWithADrawingTool)
{
    Window.State.ImagePixels(30, 30) = ColorQuad{10, 20, 30, 0};
    Key(Window.Back, Qt::Key_O);
    // Ctrl with the right button picks into the secondary colour instead of drawing an ellipse.
    // The one changed pixel is the pixel set above.
    QTest::mouseClick(Window.Back, Qt::RightButton, Qt::ControlModifier, CanvasOf(30, 30));
    EXPECT_EQ(Window.State.SecondaryColor, (ColorQuad{10, 20, 30, 0}));
    EXPECT_EQ(ChangedPixels(), 1);
}

TEST_F(DrawingWindow, TypedTextGoesOnTheCanvasAndEnterKeepsItAsOneStep)
{
    Key(Window.Back, Qt::Key_T);
    EXPECT_TRUE(Window.findChild<QWidget*>("TextFrame")->isVisible());
    // A click at image (20, 80) starts a text. Its box runs right from x = 20 and down from y =
    // 80.
    QTest::mouseClick(Window.Back, Qt::LeftButton, {}, CanvasOf(20, 80));
    ASSERT_TRUE(TextBeingEdited(Window.State));
    // Every key is the text's now: letters of tools, and Ctrl+Z, do nothing else.
    QTest::keyClicks(Window.Back, "Hi");
    Key(Window.Back, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Window.State.Drag.Text, "Hi");
    EXPECT_EQ(Window.State.CurrentTool, ToolNumber::Text);
    EXPECT_EQ(ChangedPixels(), 0);
    // Enter ends the editing and writes the text into the picture as one undo step named Text.
    Key(Window.Back, Qt::Key_Return);
    EXPECT_FALSE(TextBeingEdited(Window.State));
    EXPECT_EQ(UndoName(Window.State), "Text");
    const int64_t changed = ChangedPixels();
    EXPECT_GT(changed, 10);
    // Every changed pixel lies in the text's box, right and below of the click.
    const QFontMetrics metrics([] {
        QFont font("DejaVu Sans");
        font.setPixelSize(24);
        return font;
    }());
    for (int32_t y = 0; y <= 99; ++y)
        for (int32_t x = 0; x <= 199; ++x)
            if (!(Window.State.ImagePixels(x, y) == White)) {
                EXPECT_GE(x, 20);
                EXPECT_LT(x, 20 + metrics.horizontalAdvance("Hi") + 4);
                // Image y counts upward, so text below the click has a smaller y, between 80 -
                // height and 80.
                EXPECT_LE(y, 80);
                EXPECT_GT(y, 80 - metrics.height());
            }
    Window.mnuUndo->trigger();
    EXPECT_EQ(ChangedPixels(), 0);
}

TEST(TextRaster, CoversSomeOfItsBoxAsHighAsTheFontsLine)
{
    TextStyle style;
    style.Size = 30;
    CoverageMask coverage;
    // The coverage mask holds one byte per pixel, from 0 for uncovered to 255 for fully covered.
    ASSERT_TRUE(RasteriseText(style, "Hi", coverage));
    QFont font(QString::fromStdString(style.Family));
    font.setPixelSize(30);
    // The mask is one font line tall, as QFontMetrics::height gives for the same family and size.
    EXPECT_EQ(coverage.Area.Rows(), QFontMetrics(font).height());
    int64_t covered = 0, solid = 0;
    for (uint8_t c : coverage.Cover) {
        covered += c > 0;
        solid += c == 255;
    }
    EXPECT_GT(solid, 50);
    // Under half the box is covered, so the mask holds the glyph shapes and not a filled box.
    EXPECT_LT(covered, coverage.Area.Count() / 2);
    // Without antialiasing every pixel is covered wholly or not at all.
    style.Antialias = false;
    ASSERT_TRUE(RasteriseText(style, "Hi", coverage));
    for (uint8_t c : coverage.Cover) ASSERT_TRUE(c == 0 || c == 255);
    EXPECT_FALSE(RasteriseText(style, "", coverage));
}

}  // namespace
