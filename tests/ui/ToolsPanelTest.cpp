/*
 * Exercises the tool panels of the main window through real clicks and slider moves: how the brush
 * library loads, how the spray, eraser and marking panels show and set sizes, how toolbox buttons
 * choose tools, and how strokes on the canvas change the picture. Each test first starts the
 * window, mostly through StartWithShippedBrushes, and calls NewDocument only where a picture is
 * needed. Tests that open a file push the chosen path onto Files before triggering the command,
 * and read any message shown from Messages.
 */
#include "MainWindowFixture.h"

#include "files/PictureFiles.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "window/ProgressStrip.h"
#include "window/Toolbox.h"
#include "tools/ToolDispatch.h"
#include "tools/ui/ToolPanels.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <vector>

namespace {

// A started window reading the shipped brush library, with a 200 x 100 picture.
struct Tools : MainWindowFixture {
    // Found by object name in StartWithShippedBrushes; they stay null in tests that call only
    // Start.
    SprayPanel* Spray = nullptr;
    EraserPanel* Eraser = nullptr;
    MarkingPanel* Marking = nullptr;

    void StartWithShippedBrushes()
    {
        // Set before Start, because the brush library is read while the window starts.
        Window.State.ProgramFolder = PICTAVO_SOURCE_DIR "/resources";
        Start();
        Spray = Window.findChild<SprayPanel*>("SprayFrame");
        Eraser = Window.findChild<EraserPanel*>("FrameErase");
        Marking = Window.findChild<MarkingPanel*>("FrameSel");
        ASSERT_TRUE(Spray && Eraser && Marking);
        // The window's own member must point at the same panel the name lookup found.
        ASSERT_EQ(Window.SprayFrame, Spray);
    }
    void NewDocument()
    {
        Window.State.ImageTitle = "Test";
        // Width and height passed are the highest indexes, since the grids span 0..w inclusive:
        // 199 x 99 gives a 200 x 100 picture.
        ASSERT_TRUE(NewPicture(Window.State, 199, 99));
    }
    // Indexes 0 to 5; the tests use 3 for spray, 4 for eraser and 5 for marking, as the panels
    // they show confirm.
    void ClickTool(int index) { QTest::mouseClick(Window.MainTools->Tool[index], Qt::LeftButton); }
    // The preview is 22 x 22, so (11, 11) is its middle and (0, 0) a corner.
    QColor PreviewPixel(int x, int y) const { return QColor(Spray->SprayDisplay->pixmap().toImage().pixel(x, y)); }
    // The canvas point over image pixel (x, y) at zoom 1.
    QPoint CanvasOf(int32_t x, int32_t y) const
    {
        // Image rows count up from the bottom and canvas rows down from the top: with height 99,
        // image row 50 lies 49 canvas rows below the picture's top edge.
        return QPoint(ImageScreenLeft(Window.State) + x, ImageScreenTop(Window.State) + (Window.State.ImageHeight - y));
    }
};

TEST_F(Tools, ABrushFileDeclaringAVastPictureIsSkippedAtStartUp)
{
    // The library and its list are written into the fixture's folder before Start reads them.
    QDir(Folder.path()).mkdir("Brushes");
    QFile vast(QString::fromStdString(PathOf("Brushes/vast.gif")));
    ASSERT_TRUE(vast.open(QIODevice::WriteOnly));
    // 35 bytes declaring 16000 x 16000 pixels: decoding it would cost a minute and gigabytes.
    vast.write(QByteArray::fromHex("474946383961803e803e800000ffffff0000002c00000000010001000002024401003b"));
    vast.close();
    QImage dot(2, 2, QImage::Format_RGB32);
    dot.fill(qRgb(0, 0, 0));
    ASSERT_TRUE(dot.save(QString::fromStdString(PathOf("Brushes/dot.png"))));
    QFile list(QString::fromStdString(PathOf("Brushes.ini")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // Lines are read in order, so the vast file names slot 0 and the dot slot 1.
    list.write("/vast.gif\r\n/dot.png\r\n");
    list.close();
    Start();
    // The skipped file leaves slot 0 without its blue set, while the dot still lands in slot 1
    // rather than moving up.
    EXPECT_EQ(Window.State.BrushLibrary[0][0][0].Blue, 0.0f);
    EXPECT_EQ(Window.State.BrushLibrary[1][0][0].Blue, 1.0f);
    // Black pixels read as intensity 0, and cells past the 2 x 2 picture, such as [2][2], as 1,
    // which paints nothing.
    EXPECT_EQ(Window.State.BrushLibrary[1][0][0].Intensity, 0.0f);
    EXPECT_EQ(Window.State.BrushLibrary[1][2][2].Intensity, 1.0f);
}

TEST_F(Tools, PanelsCarryTheirControls)
{
    StartWithShippedBrushes();
    EXPECT_FALSE(Spray->isVisible());
    EXPECT_EQ(Spray->toolTip(), "Brush Panal");
    EXPECT_EQ(Spray->Label1->text(), "Spray Type:");
    EXPECT_EQ(Spray->Label2->text(), "Spray Size:");
    EXPECT_EQ(Spray->PrevSpray->text(), "<");
    EXPECT_EQ(Spray->NextSpray->text(), ">");
    EXPECT_TRUE(Spray->NextSpray->font().bold());
    EXPECT_EQ(Spray->NextSpray->toolTip(), "Next Brush Style");
    EXPECT_EQ(Spray->PrevSpray->toolTip(), "Previous Brush Style");
    EXPECT_EQ(Spray->SprayDisplay->toolTip(), "Brush Style Preview");
    EXPECT_EQ(Spray->SprayDisplay->size(), QSize(22, 22));
    EXPECT_EQ(Spray->SSpraySize->minimum(), 1);
    EXPECT_EQ(Spray->SSpraySize->maximum(), 350);
    EXPECT_EQ(Spray->SSpraySize->value(), 64);
    EXPECT_EQ(Spray->TSpraySize->text(), "64");
    // Disabled, so the number only follows the slider.
    EXPECT_FALSE(Spray->TSpraySize->isEnabled());
    EXPECT_EQ(Eraser->Label3->text(), "Eraser Size:");
    EXPECT_EQ(Eraser->SEraserSize->value(), 4);
    EXPECT_EQ(Eraser->SEraserSize->maximum(), 6);
    EXPECT_EQ(Eraser->TEraserSize->text(), "4");
    EXPECT_EQ(Marking->Label4->text(), "Selection Size:");
    EXPECT_TRUE(Marking->SelCircleO->isChecked());
    EXPECT_TRUE(Marking->SelCircleO->text().isEmpty());
    EXPECT_EQ(Marking->SelSize->maximum(), 16);
    EXPECT_EQ(Marking->SelSizeCount->text(), "4");
}

TEST_F(Tools, SprayToolShowsItsPanelAndBrushOne)
{
    StartWithShippedBrushes();
    ClickTool(3);
    EXPECT_EQ(Window.State.CurrentTool, 3);
    EXPECT_TRUE(Spray->isVisible());
    // Brushes count from 1 in BrushIndex, against 0 in BrushLibrary.
    EXPECT_EQ(Window.State.BrushIndex, 1);
    // Brush 1, the soft round, is dark in the middle and white at the corners.
    EXPECT_LT(PreviewPixel(11, 11).red(), 40);
    EXPECT_EQ(PreviewPixel(0, 0), QColor(255, 255, 255));

    ClickTool(4);
    EXPECT_FALSE(Spray->isVisible());
    EXPECT_TRUE(Eraser->isVisible());
    QTest::mouseClick(Window.MainTools->TLSelNone, Qt::LeftButton);
    EXPECT_EQ(Window.State.CurrentTool, -1);
    EXPECT_TRUE(Eraser->isVisible());  // the pointer leaves the panel shown
}

TEST_F(Tools, BrushButtonsCycleThroughAllSixteen)
{
    StartWithShippedBrushes();
    ClickTool(3);
    // Stepping back from brush 1 wraps to 16, and forward from 16 wraps to 1.
    QTest::mouseClick(Spray->PrevSpray, Qt::LeftButton);
    EXPECT_EQ(Window.State.BrushIndex, 16);
    QTest::mouseClick(Spray->NextSpray, Qt::LeftButton);
    EXPECT_EQ(Window.State.BrushIndex, 1);
    QTest::mouseClick(Spray->NextSpray, Qt::LeftButton);
    EXPECT_EQ(Window.State.BrushIndex, 2);
    // Brush 2, the hard round, is black to near its edge.
    EXPECT_EQ(PreviewPixel(11, 11), QColor(0, 0, 0));
    EXPECT_EQ(PreviewPixel(3, 11), QColor(0, 0, 0));
}

TEST_F(Tools, ShippedLibraryFillsEverySlot)
{
    StartWithShippedBrushes();
    // The failure message adds 1 to match the brush numbers the panel uses.
    for (int n = 0; n < 16; ++n) {
        const BrushShape& brush = Window.State.BrushLibrary[n];
        float darkest = 1;
        for (const auto& column : brush)
            for (const BrushCell& cell : column) {
                // Every cell of the shipped brushes has red 1, and intensity below 0.5 somewhere,
                // since low intensity is where a brush paints.
                EXPECT_EQ(cell.Red, 1.0f);
                darkest = std::min(darkest, cell.Intensity);
            }
        EXPECT_LT(darkest, 0.5f) << "brush " << n + 1 << " paints almost nothing";
    }
}

TEST_F(Tools, ScrollBarsSetTheSizes)
{
    StartWithShippedBrushes();
    Spray->SSpraySize->setValue(350);
    EXPECT_EQ(Spray->TSpraySize->text(), "350");
    // 5.46875 is 350 / 64, and 64 is the slider's starting value.
    EXPECT_EQ(Window.State.SprayScale, 5.46875f);
    // A single step, as an arrow click gives, moves the eraser from 4 to 5.
    Eraser->SEraserSize->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Eraser->TEraserSize->text(), "5");
    Eraser->SEraserSize->setValue(6);
    EXPECT_EQ(Eraser->TEraserSize->text(), "6");
    EXPECT_EQ(Window.State.EraserSize, 6);

    // The marking size is taken when the thumb is let go, not while it is dragged.
    Marking->SelSize->setSliderDown(true);
    Marking->SelSize->setSliderPosition(9);
    // Neither the state nor the count label moves while the thumb is held down.
    EXPECT_EQ(Window.State.StampSize, 4);
    EXPECT_EQ(Marking->SelSizeCount->text(), "4");
    Marking->SelSize->setSliderDown(false);
    EXPECT_EQ(Window.State.StampSize, 9);
    EXPECT_EQ(Marking->SelSizeCount->text(), "9");
}

TEST_F(Tools, MarkingOptionsChooseWhatTheStampWrites)
{
    StartWithShippedBrushes();
    NewDocument();
    ClickTool(5);
    ASSERT_TRUE(Marking->isVisible());
    QTest::mouseClick(Marking->SelBoxO, Qt::LeftButton);
    // The two options are exclusive: the box turns StampClears off and the circle turns it back
    // on.
    EXPECT_FALSE(Window.State.StampClears);
    EXPECT_FALSE(Marking->SelCircleO->isChecked());
    QTest::mouseClick(Marking->SelCircleO, Qt::LeftButton);
    EXPECT_TRUE(Window.State.StampClears);
}

TEST_F(Tools, TheChosenToolStaysPressedAlsoWhenACommandChoosesThePointer)
{
    StartWithShippedBrushes();
    NewDocument();
    // Lists every pressed button, so comparing with a one-element vector also proves that no other
    // button is pressed.
    const auto pressed = [this] {
        std::vector<int> down;
        if (Window.MainTools->TLSelNone->isChecked()) down.push_back(-1);
        for (int i = 0; i < 6; ++i)
            if (Window.MainTools->Tool[i]->isChecked()) down.push_back(i);
        return down;
    };
    EXPECT_EQ(pressed(), std::vector<int>{-1});
    ClickTool(3);
    EXPECT_EQ(pressed(), std::vector<int>{3});
    ClickTool(3);  // a second click keeps it chosen
    EXPECT_EQ(pressed(), std::vector<int>{3});
    // The filter list and the blender both reset CurrentTool to -1 and press the pointer button.
    Window.mnuFilters->trigger();  // the filter list puts the pointer in the hand
    EXPECT_EQ(Window.State.CurrentTool, -1);
    EXPECT_EQ(pressed(), std::vector<int>{-1});
    ClickTool(5);
    Window.mnuImgBlend->trigger();  // so does the blender
    EXPECT_EQ(Window.State.CurrentTool, -1);
    EXPECT_EQ(pressed(), std::vector<int>{-1});
}

TEST_F(Tools, MarkingToolNeedsAPicture)
{
    StartWithShippedBrushes();
    // Without a picture the tool is still chosen but its panel stays hidden until the tool is
    // clicked again once a picture exists.
    ClickTool(5);
    EXPECT_EQ(Window.State.CurrentTool, 5);
    EXPECT_FALSE(Marking->isVisible());
    NewDocument();
    // ColorQuad{0, 0, 100, 0} shows as red 100 on the canvas, so its first three fields are blue,
    // green and red.
    Window.State.ImagePixels.Fill(ColorQuad{0, 0, 100, 0});
    ClickTool(5);
    EXPECT_TRUE(Marking->isVisible());
    // The picture itself, all of it selected: nothing veils it.
    const QPoint centre = CanvasOf(100, 50);
    // Frame is the canvas as drawn; a full selection leaves the picture's colour unchanged there.
    EXPECT_EQ(QColor(Window.Back->Frame().pixel(centre)), QColor(100, 0, 0));
}

TEST_F(Tools, DraggingTheSprayPaintsThePicture)
{
    StartWithShippedBrushes();
    NewDocument();
    ClickTool(3);
    QTest::mouseClick(Spray->NextSpray, Qt::LeftButton);  // the hard round
    Window.State.PrimaryColor = ColorQuad{0, 0, 255, 0};
    // The right button does not paint: the new picture stays white under it.
    QTest::mousePress(Window.Back, Qt::RightButton, {}, CanvasOf(50, 50));
    EXPECT_EQ(Window.State.ImagePixels(50, 50), (ColorQuad{255, 255, 255, 0}));
    QTest::mouseRelease(Window.Back, Qt::RightButton, {}, CanvasOf(50, 50));

    QTest::mousePress(Window.Back, Qt::LeftButton, {}, CanvasOf(50, 50));
    // Built by hand so that the move carries the left button as held, turning it into a drag of
    // 100 pixels in one event.
    QMouseEvent move(QEvent::MouseMove, QPointF(CanvasOf(150, 50)), Window.Back->mapToGlobal(QPointF(CanvasOf(150, 50))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Window.Back, &move);
    QTest::mouseRelease(Window.Back, Qt::LeftButton, {}, CanvasOf(150, 50));
    // The colour, not the alpha: overlapping stamps raise it where the brush's white edge falls.
    auto red = [this](int32_t x, int32_t y) {
        const ColorQuad q = Window.State.ImagePixels(x, y);
        return q.Red == 255 && q.Green == 0 && q.Blue == 0;
    };
    EXPECT_TRUE(red(50, 50));
    EXPECT_TRUE(red(150, 50));
    EXPECT_TRUE(red(100, 50));  // stamped along between the two events
    EXPECT_EQ(QColor(Window.Back->Frame().pixel(CanvasOf(150, 50))), QColor(255, 0, 0));
    // A stroke records an undo step and marks the picture unsaved.
    EXPECT_TRUE(Window.mnuUndo->isEnabled());
    EXPECT_FALSE(Window.State.ImageSaved);
}

TEST_F(Tools, SelectMenuInvertsAndSelectsAll)
{
    StartWithShippedBrushes();
    NewDocument();
    ASSERT_TRUE(Window.mnuSelect->isEnabled());
    // Inverting gives 0, so a new picture starts fully selected, and select all brings back 1.
    Window.mnuSelInv->trigger();
    EXPECT_EQ(Window.State.SelectionMask(10, 10), 0.0f);
    Window.mnuSelAll->trigger();
    EXPECT_EQ(Window.State.SelectionMask(10, 10), 1.0f);
}

TEST_F(Tools, MaskFromAFileHidesTheMarkingPanel)
{
    StartWithShippedBrushes();
    NewDocument();
    ClickTool(5);
    QImage mask(4, 4, QImage::Format_RGB32);
    // A uniform fill, so every picture point reads 128 / 255 whatever size the mask has.
    mask.fill(QColor(128, 0, 0));
    const std::string path = PathOf("mask.bmp");
    ASSERT_TRUE(mask.save(QString::fromStdString(path)));
    // The queued entry answers the next file choice the window asks for.
    Files.push_back(FileChoice{path, "mask.bmp"});
    Window.mnuLoadMask->trigger();
    EXPECT_EQ(Window.State.SelectionMask(100, 50), 128.0f / 255.0f);
    EXPECT_FALSE(Marking->isVisible());
    EXPECT_FALSE(Window.FilterFrame->isVisible());
    EXPECT_TRUE(Messages.empty());

    // A path never written, so loading fails with one message and the earlier mask stays.
    Files.push_back(FileChoice{PathOf("nothing.bmp"), "nothing.bmp"});
    Window.mnuLoadMask->trigger();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].second, "Load Selection Mask");
    EXPECT_EQ(Window.State.SelectionMask(100, 50), 128.0f / 255.0f);
    EXPECT_FALSE(Window.FilterFrame->isVisible());
}

}  // namespace
