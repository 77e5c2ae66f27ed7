// The Image menu, the clipboard and the colour picker, driven as a person drives them: the
// commands and their keys, the size dialogs with Enter and Escape, Copy then Paste as New
// Picture, a blend from the clipboard, and clicks of the picker on the canvas.
#include "MainWindowFixture.h"

#include "state/History.h"
#include "files/PictureFiles.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "window/FrmCanvasSizeDialog.h"
#include "window/FrmResizeDialog.h"
#include "window/Toolbox.h"
#include "support/OrientedJpeg.h"
#include "tools/PixelProbe.h"
#include "tools/ToolDispatch.h"
#include "tools/ui/FrmImageBlend.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

struct ImageMenuWindow : MainWindowFixture {
    ImageMenuWindow()
    {
        Start();
        // The clipboard is cleared so that Paste as New starts greyed and no earlier picture is
        // read from it.
        QApplication::clipboard()->clear();
        // 40 x 30, each pixel saying where it is.
        EXPECT_TRUE(CreateTitledPicture(Window.State, "Sketch", 39, 29));
        // x goes into Blue and y into Green, with red 100 and alpha 125, so each pixel shows where
        // it came from after a turn, flip or crop.
        for (int32_t y = 0; y <= 29; ++y)
            for (int32_t x = 0; x <= 39; ++x)
                Window.State.ImagePixels(x, y) = ColorQuad{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 100, 125};
        Redraw(Window.State);
    }
    AppState& S() { return Window.State; }
    // ImageWidth and ImageHeight are last indices, so one is added to each to give the size, as in
    // 40x30.
    QString Size() const { return QString::number(Window.State.ImageWidth + 1) + "x" + QString::number(Window.State.ImageHeight + 1); }
    void Keys(QWidget* where, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(where, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    void Type(QLineEdit* box, const QString& text)
    {
        // Focus comes first so the keys go to this box, then selectAll so they replace its text.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // A canvas point over picture pixel (x, y).
    QPoint CanvasPointOver(int32_t x, int32_t y)
    {
        // Every canvas point is probed in row order until one lies inside the picture over the
        // wanted pixel, so the answer does not depend on zoom or centring.
        for (int sy = 0; sy < Window.Back->height(); ++sy)
            for (int sx = 0; sx < Window.Back->width(); ++sx) {
                const PixelProbe probe = ProbeCanvasPoint(S(), sx, sy);
                if (probe.Inside && probe.Cx == x && probe.Cy == y) return {sx, sy};
            }
        ADD_FAILURE() << "no canvas point over " << x << "," << y;
        return {};
    }
};

TEST_F(ImageMenuWindow, TheMenuStandsBetweenEditAndViewAndWaitsForAPicture)
{
    QStringList captions;
    for (QAction* menu : Window.menuBar()->actions()) captions << QString(menu->text()).remove('&');
    EXPECT_EQ(captions.indexOf("Image"), captions.indexOf("Edit") + 1);
    EXPECT_TRUE(Window.mnuImage->isEnabled());
    S().Busy = true;
    Window.ShowBusy(true);
    EXPECT_FALSE(Window.mnuImage->isEnabled());
    EXPECT_FALSE(Window.mnuRotateCW->isEnabled());
    EXPECT_FALSE(Window.mnuCopy->isEnabled());
    S().Busy = false;
    Window.ShowBusy(false);
    EXPECT_TRUE(Window.mnuRotateCW->isEnabled());
}

TEST_F(ImageMenuWindow, NoPictureGreysTheMenu)
{
    // A second window, started without a picture, shows the greyed state that the fixture's
    // picture would hide.
    FrmMain fresh;
    fresh.Start();
    QApplication::processEvents();
    EXPECT_FALSE(fresh.mnuImage->isEnabled());
    EXPECT_FALSE(fresh.mnuCrop->isEnabled());
    EXPECT_FALSE(fresh.mnuCopy->isEnabled());
}

TEST_F(ImageMenuWindow, RotationKeysTurnThePictureAndCtrlZTurnsItBack)
{
    // Rows count up from the bottom, so row 29 is the top and this is the top left pixel.
    const ColorQuad topLeft = S().ImagePixels(0, 29);
    Keys(&Window, Qt::Key_H, Qt::ControlModifier);  // clockwise
    EXPECT_EQ(Size(), "30x40");
    // After a clockwise turn the picture is 30 wide and 40 high, and the old top left sits at
    // column 29, row 39, which is the top right.
    EXPECT_EQ(S().ImagePixels(29, 39), topLeft) << "the top left corner goes to the top right";
    EXPECT_EQ(Window.StatusSize->text(), QString("30 \u00d7 40"));
    Keys(&Window, Qt::Key_G, Qt::ControlModifier);  // counter-clockwise
    EXPECT_EQ(S().ImagePixels(0, 29), topLeft);
    Keys(&Window, Qt::Key_J, Qt::ControlModifier);  // half turn
    // After a counter-clockwise turn back and then a half turn, the top left ends at the bottom
    // right, column 39, row 0.
    EXPECT_EQ(S().ImagePixels(39, 0), topLeft);
    Window.mnuFlipH->trigger();
    // Flipping left to right then brings it to the bottom left, and flipping top to bottom brings
    // it back to the top left.
    EXPECT_EQ(S().ImagePixels(0, 0), topLeft);
    Window.mnuFlipV->trigger();
    EXPECT_EQ(S().ImagePixels(0, 29), topLeft);
    EXPECT_EQ(Window.mnuUndo->text(), QString("Undo Flip Vertical"));
    // Five steps were made: two turns, the half turn and two flips. After undoing all five,
    // CanUndo is false, so the picture's creation is not a step that can be undone.
    for (int i = 0; i < 5; ++i) Keys(&Window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Size(), "40x30");
    EXPECT_FALSE(CanUndo(S()));
}

TEST_F(ImageMenuWindow, CropIsGreyedUntilPartIsSelectedThenKeepsThatPart)
{
    // Crop's enabled state is set when the menu is about to show, so the signals are emitted by
    // hand around each check.
    emit Window.mnuImage->aboutToShow();
    EXPECT_FALSE(Window.mnuCrop->isEnabled()) << "everything is selected";
    emit Window.mnuImage->aboutToHide();
    // The mask selects columns 5 to 14 and rows 3 to 7, which is 10 x 5 pixels.
    for (int32_t y = 0; y <= 30; ++y)
        for (int32_t x = 0; x <= 40; ++x) S().SelectionMask(x, y) = (x >= 5 && x <= 14 && y >= 3 && y <= 7) ? 1.0f : 0.0f;
    emit Window.mnuImage->aboutToShow();
    EXPECT_TRUE(Window.mnuCrop->isEnabled());
    emit Window.mnuImage->aboutToHide();
    Keys(&Window, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Size(), "10x5");
    // The old pixel at 5, 3, the kept part's bottom left, is now at 0, 0.
    EXPECT_EQ(S().ImagePixels(0, 0), (ColorQuad{5, 3, 100, 125}));
}

TEST_F(ImageMenuWindow, ResizeDialogTakesPercentKeepsTheAspectAndAnswersEnterAndEscape)
{
    Keys(&Window, Qt::Key_R, Qt::ControlModifier);
    FrmResizeDialog* dialog = Window.ResizeDialog;
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    // The fields open with the picture's size in pixels, and the aspect is kept.
    EXPECT_EQ(dialog->Width.Text->text(), "40");
    EXPECT_EQ(dialog->Height.Text->text(), "30");
    EXPECT_TRUE(dialog->KeepAspect->isChecked());
    EXPECT_EQ(dialog->Method->currentText(), "Best quality");
    // Escape closes the dialog and changes nothing.
    Keys(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Size(), "40x30");

    Window.mnuResize->trigger();
    // In percent both fields read 100; with the aspect kept, 50 percent of 40 x 30 gives 20 x 15.
    dialog->Units->setCurrentIndex(1);  // percent
    EXPECT_EQ(dialog->Width.Text->text(), "100");
    Type(dialog->Width.Text, "50");
    Keys(dialog->Width.Text, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Size(), "20x15");
    EXPECT_EQ(Window.mnuUndo->text(), QString("Undo Resize"));

    // A width beyond the largest picture is reported with the range, and nothing changes.
    Window.mnuResize->trigger();
    dialog->Units->setCurrentIndex(0);
    dialog->KeepAspect->setChecked(false);
    // 0 is below the range and is refused with the range message, so the dialog stays open.
    Type(dialog->Width.Text, "0");
    Keys(dialog->Width.Text, Qt::Key_Return);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back().first, "Please Enter a Number between 1 and 14128163");
    EXPECT_TRUE(dialog->isVisible());
    // With the aspect no longer kept, the height stays at 15, so a width of 7 gives 7 x 15.
    Type(dialog->Width.Text, "7");
    dialog->Method->setCurrentIndex(2);
    Keys(dialog->Width.Text, Qt::Key_Return);
    EXPECT_EQ(Size(), "7x15");
}

TEST_F(ImageMenuWindow, CanvasSizeDialogGrowsAroundTheChosenAnchorWithTheSecondaryColour)
{
    S().SecondaryColor = ColorQuad{1, 2, 3, 4};
    Keys(&Window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    FrmCanvasSizeDialog* dialog = Window.CanvasSizeDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Anchor[4]->isChecked()) << "centred at first";
    EXPECT_EQ(dialog->Anchor[4]->text(), QString::fromUtf8("\u25cf"));
    // Anchor 0 is the top left, as the checks below show: the old top left stays in place.
    QTest::mouseClick(dialog->Anchor[0], Qt::LeftButton);
    // The dot follows the choice, and the others point the way the canvas grows.
    EXPECT_EQ(dialog->Anchor[0]->text(), QString::fromUtf8("\u25cf"));
    EXPECT_EQ(dialog->Anchor[4]->text(), QString::fromUtf8("\u2198"));
    EXPECT_EQ(dialog->Anchor[2]->text(), QString::fromUtf8("\u2192"));
    Type(dialog->Width.Text, "50");
    Type(dialog->Height.Text, "32");
    // Key_Enter, the keypad key, finishes the dialog just as Return does.
    Keys(dialog->Height.Text, Qt::Key_Enter);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Size(), "50x32");
    // The old top left was row 29 of 30 and is now row 31 of 32, so the picture keeps its top left
    // place while the canvas grows right and down.
    EXPECT_EQ(S().ImagePixels(0, 31), (ColorQuad{0, 29, 100, 125})) << "the old top left stays at the top left";
    // Column 49, row 0 is new space at the bottom right, filled with the secondary colour.
    EXPECT_EQ(S().ImagePixels(49, 0), (ColorQuad{1, 2, 3, 4}));
}

// A size the file's format cannot hold is asked about before the dialog hands it on: No
// leaves the dialog open to change it, Yes goes ahead. A size the memory cannot give is
// refused with the amounts.
TEST_F(ImageMenuWindow, SizeDialogsAskBeforeASizeTheFilesFormatCannotHold)
{
    // The .jpg path makes the JPEG size limit apply, and the memory gauge reports a fixed 1 << 30
    // bytes.
    S().ImagePath = "/pictures/sketch.jpg";
    S().MemoryGauge = [] { return std::optional<uint64_t>(uint64_t{1} << 30); };
    Window.mnuCanvasSize->trigger();
    FrmCanvasSizeDialog* dialog = Window.CanvasSizeDialog;
    ASSERT_NE(dialog, nullptr);
    // 70000 is past the 65,500 pixels a JPEG side can hold, so the question is asked.
    Type(dialog->Width.Text, "70000");
    Answers = {MessageAnswer::No};
    Keys(dialog->Width.Text, Qt::Key_Return);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back().second, "Canvas Size");
    EXPECT_NE(Messages.back().first.find("A JPEG file can hold at most 65,500 pixels a side"), std::string::npos);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Size(), "40x30");
    // Answering Yes to the same size goes ahead past the JPEG limit.
    Answers = {MessageAnswer::Yes};
    Keys(dialog->Width.Text, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Size(), "70000x30");

    Messages.clear();
    Window.mnuResize->trigger();
    Window.ResizeDialog->KeepAspect->setChecked(false);
    // With the gauge's amount, 16000 x 16000 is refused, and the picture keeps its size.
    Type(Window.ResizeDialog->Width.Text, "16000");
    Type(Window.ResizeDialog->Height.Text, "16000");
    Keys(Window.ResizeDialog->Height.Text, Qt::Key_Return);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back().second, "Resize");
    EXPECT_NE(Messages.back().first.find("There is not enough memory for a picture of 16000 x 16000 pixels"),
              std::string::npos)
        << Messages.back().first;
    EXPECT_TRUE(Window.ResizeDialog->isVisible());
    EXPECT_EQ(Size(), "70000x30");
}

TEST_F(ImageMenuWindow, CopyThenPasteAsNewPictureMakesAnUnsavedDocument)
{
    EXPECT_FALSE(Window.mnuPasteNew->isEnabled()) << "nothing on the clipboard";
    Keys(&Window, Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(40, 30));
    // The clipboard's top row is picture row 29; pixel x 0, y 29 has red 100, green 29 and blue 0,
    // and its alpha is made full.
    EXPECT_EQ(copied.pixel(0, 0), qRgba(100, 29, 0, 255)) << "opaque, rows from the top";
    EXPECT_TRUE(Window.mnuPasteNew->isEnabled());

    // A change first: the paste asks to save it; No goes on.
    Window.mnuRotate180->trigger();
    // The turn makes an unsaved change, so the paste asks about saving, and No is queued as the
    // answer.
    Answers.push_back(MessageAnswer::No);
    Keys(&Window, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back().first, "Do You Wish to Save your Changes?");
    // The new picture has the copied size; the turn made after the copy is not in it.
    EXPECT_EQ(Size(), "40x30");
    // Copied row 29 comes back at row 29 with x 0, but with OpenedAlpha in place of 125.
    EXPECT_EQ(S().ImagePixels(0, 29), (ColorQuad{0, 29, 100, OpenedAlpha}));
    EXPECT_FALSE(S().ImageSaved);
    EXPECT_EQ(Window.windowTitle(), QString("Pictavo - Pasted_Image *"));  // in no file yet
}

TEST_F(ImageMenuWindow, TheBlenderTakesItsPictureFromTheClipboard)
{
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    QApplication::clipboard()->setImage(red);
    Window.mnuImgBlend->trigger();
    ASSERT_NE(Window.ImageBlend, nullptr);
    QTest::mouseClick(Window.ImageBlend->CmdFromClipboard, Qt::LeftButton);
    EXPECT_TRUE(S().BlendImageLoaded);
    // BlendWidth is a last index, so it is 3 for the 4 pixel wide picture; its red pixels read
    // with red in the third field.
    EXPECT_EQ(S().BlendWidth, 3);
    EXPECT_EQ(S().BlendPixels(0, 0), (ColorQuad{0, 0, 255, OpenedAlpha}));
    // At a blend value of 100, the clipboard picture's colour replaces the pixels it covers, while
    // the document's alpha of 125 stays.
    Window.ImageBlend->BlendVal->setValue(100);
    QTest::mouseClick(Window.ImageBlend->cmdApply, Qt::LeftButton);
    EXPECT_EQ(S().ImagePixels(1, 1), (ColorQuad{0, 0, 255, 125})) << "laid at the bottom left, whole";
    // 20, 20 lies outside the 4 x 4 blend picture and keeps its own value.
    EXPECT_EQ(S().ImagePixels(20, 20), (ColorQuad{20, 20, 100, 125}));

    QApplication::clipboard()->clear();
    // With the clipboard empty, the button reports that there is nothing to blend.
    QTest::mouseClick(Window.ImageBlend->CmdFromClipboard, Qt::LeftButton);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back().first, "The clipboard holds no picture that can be blended in.");
}

TEST_F(ImageMenuWindow, ThePickerTakesColoursWithEitherButtonAndCtrlPicksWhileSpraying)
{
    // Each colour gets its own alpha first, to show that the picker takes only the pixel's colour
    // and keeps these alphas.
    S().PrimaryColor = ColorQuad{0, 0, 0, 200};
    S().SecondaryColor = ColorQuad{0, 0, 0, 10};
    QTest::mouseClick(Window.MainTools->Tool[ToolNumber::Picker], Qt::LeftButton);
    EXPECT_EQ(S().CurrentTool, ToolNumber::Picker);
    QTest::mouseClick(Window.Back, Qt::LeftButton, Qt::NoModifier, CanvasPointOver(7, 9));
    EXPECT_EQ(S().PrimaryColor, (ColorQuad{7, 9, 100, 200}));
    // The swatch's style sheet lists red, green, blue, the reverse of ColorQuad's order.
    EXPECT_EQ(Window.MainTools->PrimaryColor->styleSheet(), "background-color: rgb(100, 9, 7);");
    QTest::mouseClick(Window.Back, Qt::RightButton, Qt::NoModifier, CanvasPointOver(3, 4));
    EXPECT_EQ(S().SecondaryColor, (ColorQuad{3, 4, 100, 10}));
    EXPECT_EQ(Window.MainTools->SecondaryColor->styleSheet(), "background-color: rgb(100, 4, 3);");

    QTest::mouseClick(Window.MainTools->Tool[ToolNumber::Spray], Qt::LeftButton);
    const PixelGrid before = S().ImagePixels;
    // Ctrl with the Spray tool picks the colour and leaves the tool as it is.
    QTest::mouseClick(Window.Back, Qt::LeftButton, Qt::ControlModifier, CanvasPointOver(20, 21));
    EXPECT_EQ(S().PrimaryColor, (ColorQuad{20, 21, 100, 200}));
    EXPECT_EQ(S().CurrentTool, ToolNumber::Spray);
    EXPECT_EQ(std::memcmp(S().ImagePixels.Data(), before.Data(), before.Size() * 4), 0) << "nothing sprayed";
}

TEST_F(ImageMenuWindow, APhotographWithAnOrientationTagOpensUpright)
{
    const std::string path = PathOf("photo.jpg");
    // The JPEG is written with orientation tag 6, and opening applies the tag, so the picture
    // reads 32 wide and 48 high.
    ASSERT_TRUE(oriented::WriteOrientedJpeg(path, 6));
    ASSERT_TRUE(OpenPictureFile(S(), path, "photo.jpg"));
    EXPECT_EQ(Size(), "32x48");
    EXPECT_EQ(Window.StatusSize->text(), QString("32 \u00d7 48"));
    // Column 8, row 39 is 8 pixels in from the top left corner.
    const ColorQuad topLeft = S().ImagePixels(8, 47 - 8);
    // JPEG compression shifts colours slightly, so the corner colour is checked to within 24.
    EXPECT_NEAR(topLeft.Red, 230, 24);
    EXPECT_NEAR(topLeft.Green, 30, 24);
}

}  // namespace
