/*
 * Drives the picture-blend dialog of the real main window through its menu entry, buttons, slider
 * and canvas, and checks the document state it changes. The ImageBlender fixture starts the
 * window, creates a document, writes small picture files to the temporary folder and queues them
 * as answers to the dialog's file chooser. Tests then read back the labels' pixmaps and the
 * state's blend fields. Sizes given to the document and read back as widths are last indices, so a
 * 9 by 9 picture is 10 pixels a side. Stored rows run from the bottom, and ColorQuad braces list
 * blue, green, red, then the alpha byte.
 */
#include "MainWindowFixture.h"

#include "state/DocumentCommands.h"
#include "document/Rounding.h"
#include "window/CanvasWidget.h"
#include "window/Theme.h"
#include "tools/Blending.h"
#include "tools/ui/FrmImageBlend.h"
#include "tools/ui/StrengthSamples.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Starting in the constructor gives every test a running window before its first step.
struct ImageBlender : MainWindowFixture {
    ImageBlender() { Start(); }

    // Marks the picture loaded, titled and saved, and fills every pixel with fill; w and h are
    // last indices, so 9 gives 10 pixels.
    void MakePicture(int32_t w, int32_t h, ColorQuad fill)
    {
        Window.State.ImageLoaded = true;
        ASSERT_TRUE(CreateDocument(Window.State, w, h));
        Window.State.ImagePixels.Fill(fill);
        Window.State.ImageTitle = "New_Image";
        Window.State.ImageSaved = true;
    }

    // processEvents lets the dialog show before tests check isVisible; the returned pointer is
    // null when the menu refused to open the dialog.
    FrmImageBlend* Open()
    {
        Window.mnuImgBlend->trigger();
        QApplication::processEvents();
        return Window.ImageBlend;
    }

    // A picture file in the temporary folder, colours given row by row from the top.
    std::string WritePicture(const QString& name, int width, int height, const std::vector<QRgb>& colors)
    {
        // RGB32 has no alpha, so the fourth byte of each loaded pixel comes from the loader (125
        // in the checks below).
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, y, colors[size_t(y * width + x)]);
        const std::string path = PathOf(name);
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }

    void LoadThrough(FrmImageBlend* dialog, const std::string& path)
    {
        // The path is queued as the next file-dialog answer before the click, because the click is
        // what asks for a file.
        Files.push_back(FileChoice{path, QFileInfo(QString::fromStdString(path)).fileName().toStdString()});
        QTest::mouseClick(dialog->CmdLoadImage, Qt::LeftButton);
    }

    // Converting to RGB32 lets pixel() compare directly with qRgb values, whatever format the
    // label's pixmap has.
    static QImage Shown(const QLabel* box) { return box->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(ImageBlender, WithoutAPictureOnlyShowsTheMessage)
{
    // With no picture the menu only reports, as a pair of text then title, and no dialog is
    // returned.
    EXPECT_EQ(Open(), nullptr);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], (std::pair<std::string, std::string>{"Please Load or Create a Picture first",
                                                                "Load/Create Picture First"}));
}

TEST_F(ImageBlender, OpensWithItsControlsAsDocumented)
{
    MakePicture(9, 9, TransparentWhite);
    // A tool chosen beforehand is cleared to -1 once the dialog opens.
    Window.State.CurrentTool = 3;
    FrmImageBlend* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Window.State.CurrentTool, -1);
    EXPECT_FALSE(Window.State.BlendImageLoaded);
    EXPECT_EQ(dialog->palette().color(QPalette::Window), ThemeColor);
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);

    EXPECT_EQ(dialog->findChild<QGroupBox*>("FrameMain")->title(), "Blend Picture");
    EXPECT_EQ(dialog->findChild<QGroupBox*>("BlendFrame")->title(), "Blend Amount:");
    EXPECT_EQ(dialog->findChild<QPushButton*>("CmdLoadImage")->text(), "Load Image");
    EXPECT_EQ(dialog->findChild<QPushButton*>("cmdApply")->text(), "Apply");
    EXPECT_EQ(dialog->findChild<QPushButton*>("CmdCancel")->text(), "Cancel");
    EXPECT_EQ(dialog->OptWhole->text(), "Blend Whole Image");
    EXPECT_TRUE(dialog->OptWhole->isChecked());
    EXPECT_EQ(dialog->ChScale->text(), "Scale Image to Picture Size");
    EXPECT_FALSE(dialog->ChScale->isChecked());
    EXPECT_TRUE(dialog->ChScale->isEnabled());
    EXPECT_EQ(dialog->OptSelect->text(), "Select Custom Region to Blend");
    EXPECT_FALSE(dialog->Info->isVisible());
    EXPECT_EQ(dialog->Info->toPlainText(), "You will have to select the custom region after hitting Apply.");
    EXPECT_EQ(dialog->BlendVal->minimum(), 0);
    EXPECT_EQ(dialog->BlendVal->maximum(), 100);
    EXPECT_EQ(dialog->BlendVal->value(), 50);
    EXPECT_EQ(dialog->BlendVal->orientation(), Qt::Horizontal);
    EXPECT_EQ(dialog->TxtBlend->text(), "50");
    EXPECT_FALSE(dialog->TxtBlend->isEnabled());
    EXPECT_EQ(dialog->TxtBlend->alignment(), Qt::AlignCenter);
    for (const char* name : {"BlendImage", "PA", "PB", "Prev"}) EXPECT_NE(dialog->findChild<QLabel*>(name), nullptr) << name;
    // PA's pixmap is a 34 by 34 sample.
    EXPECT_EQ(Shown(dialog->PA).size(), QSize(34, 34));
    // The starting factor is the slider's 50 divided by 100.
    EXPECT_EQ(Window.State.BlendFactor, 0.5f);
}

TEST_F(ImageBlender, RegionOptionGreysOutScalingAndShowsTheHint)
{
    MakePicture(9, 9, TransparentWhite);
    FrmImageBlend* dialog = Open();
    // Choosing the region disables scaling and shows the hint, since the region is picked only
    // after Apply.
    QTest::mouseClick(dialog->OptSelect, Qt::LeftButton);
    EXPECT_TRUE(dialog->OptSelect->isChecked());
    EXPECT_FALSE(dialog->ChScale->isEnabled());
    EXPECT_TRUE(dialog->Info->isVisible());
    QTest::mouseClick(dialog->OptWhole, Qt::LeftButton);
    EXPECT_TRUE(dialog->ChScale->isEnabled());
    EXPECT_FALSE(dialog->Info->isVisible());
}

TEST_F(ImageBlender, SliderUpdatesTheTextTheFactorAndTheSample)
{
    MakePicture(9, 9, TransparentWhite);
    FrmImageBlend* dialog = Open();
    const QImage documentSample = DocumentSampleImage().convertToFormat(QImage::Format_RGB32);
    const QImage blendSample = BlendSampleImage().convertToFormat(QImage::Format_RGB32);
    // The two samples must differ, or the preview checks below could not tell them apart.
    ASSERT_NE(documentSample, blendSample);

    // At 100 the factor is 1.0 and the preview is wholly the blend sample.
    dialog->BlendVal->setValue(100);
    EXPECT_EQ(dialog->TxtBlend->text(), "100");
    EXPECT_EQ(Window.State.BlendFactor, 1.0f);
    EXPECT_EQ(Shown(dialog->Prev), blendSample);

    // From 100 one page step lands on 90; the factor is compared loosely because 0.9 is inexact as
    // a float.
    dialog->BlendVal->triggerAction(QAbstractSlider::SliderPageStepSub);  // one scroll step
    EXPECT_EQ(dialog->TxtBlend->text(), "90");
    EXPECT_FLOAT_EQ(Window.State.BlendFactor, 0.9f);

    dialog->BlendVal->setValue(0);
    EXPECT_EQ(dialog->TxtBlend->text(), "0");
    EXPECT_EQ(Shown(dialog->Prev), documentSample);

    dialog->BlendVal->setValue(50);
    const QImage half = Shown(dialog->Prev);
    // At 50 each channel of the preview is blend * 0.5 + document * 0.5, rounded with the
    // document's own RoundToByte.
    const QRgb a = blendSample.pixel(20, 5), b = documentSample.pixel(20, 5);
    EXPECT_EQ(qRed(half.pixel(20, 5)), RoundToByte(qRed(a) * 0.5f + qRed(b) * 0.5f));
    EXPECT_EQ(qBlue(half.pixel(20, 5)), RoundToByte(qBlue(a) * 0.5f + qBlue(b) * 0.5f));
}

TEST_F(ImageBlender, ApplyWithoutABlendPictureSaysSoAndStaysOpen)
{
    MakePicture(9, 9, TransparentWhite);
    FrmImageBlend* dialog = Open();
    // Apply before any blend picture only reports; the dialog stays up and BlendMode stays 0.
    QTest::mouseClick(dialog->cmdApply, Qt::LeftButton);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], (std::pair<std::string, std::string>{"Please Load a Image to Blend first", "Load Image"}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Window.State.BlendMode, 0);
}

TEST_F(ImageBlender, LoadImageFillsTheBlendPictureAndDrawsThePreview)
{
    MakePicture(9, 9, TransparentWhite);
    FrmImageBlend* dialog = Open();
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), grey = qRgb(90, 90, 90);
    // The 4 by 3 file reads from the top: red green red green, then blue grey blue grey, then four
    // reds.
    LoadThrough(dialog, WritePicture("blend.bmp", 4, 3, {red, green, red, green, blue, grey, blue, grey, red, red, red, red}));
    EXPECT_TRUE(Window.State.BlendImageLoaded);
    // 3 and 2 are last indices of the 4 by 3 file.
    EXPECT_EQ(Window.State.BlendWidth, 3);
    EXPECT_EQ(Window.State.BlendHeight, 2);
    // Row 2 of the stored picture is the file's top row, because rows are stored from the bottom.
    EXPECT_EQ(Window.State.BlendPixels(0, 2), (ColorQuad{0, 0, 255, 125}));  // top-left of the file
    EXPECT_EQ(Window.State.BlendPixels(1, 1), (ColorQuad{90, 90, 90, 125}));
    EXPECT_TRUE(Messages.empty());

    // Scale = inner width 240 / BlendWidth 3 = 80: each picture pixel is an 80-pixel square
    // from the top-left corner, and what does not fit is cut.
    const QImage preview = Shown(dialog->BlendImage);
    ASSERT_EQ(preview.size(), QSize(240, 180));
    // Tracing (170, 170): 170 / 80 = 2 gives column 2 of the file's row 2, which is red; the
    // file's fourth column would start at 240 and is cut.
    EXPECT_EQ(preview.pixel(10, 10), red);
    EXPECT_EQ(preview.pixel(90, 10), green);
    EXPECT_EQ(preview.pixel(90, 90), grey);
    EXPECT_EQ(preview.pixel(170, 170), red);
}

TEST_F(ImageBlender, OnePixelWideBlendPictureIsPreviewedAtItsOwnSize)
{
    MakePicture(9, 9, TransparentWhite);
    FrmImageBlend* dialog = Open();
    // With BlendWidth 0 the preview is drawn at scale one, so only two pixels are coloured and the
    // rest of the label stays black.
    LoadThrough(dialog, WritePicture("line.bmp", 1, 2, {qRgb(255, 0, 0), qRgb(0, 0, 255)}));
    const QImage preview = Shown(dialog->BlendImage);
    EXPECT_EQ(preview.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(preview.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(preview.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(preview.pixel(0, 2), qRgb(0, 0, 0));
}

TEST_F(ImageBlender, UnreadableFileKeepsTheEarlierPicture)
{
    MakePicture(9, 9, TransparentWhite);
    FrmImageBlend* dialog = Open();
    LoadThrough(dialog, WritePicture("good.bmp", 2, 2, {qRgb(1, 2, 3), qRgb(1, 2, 3), qRgb(1, 2, 3), qRgb(1, 2, 3)}));
    QFile bad(QString::fromStdString(PathOf("bad.bmp")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    // The failed load reports once with title Load Image and keeps the 2 by 2 picture; qRgb(1, 2,
    // 3) reads back as {3, 2, 1} in blue-first order.
    LoadThrough(dialog, PathOf("bad.bmp"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].second, "Load Image");
    EXPECT_TRUE(Window.State.BlendImageLoaded);
    EXPECT_EQ(Window.State.BlendWidth, 1);
    EXPECT_EQ(Window.State.BlendPixels(0, 0), (ColorQuad{3, 2, 1, 125}));
}

TEST_F(ImageBlender, CancelHidesAndKeepsTheSettings)
{
    MakePicture(9, 9, TransparentWhite);
    FrmImageBlend* dialog = Open();
    dialog->BlendVal->setValue(70);
    QTest::mouseClick(dialog->OptSelect, Qt::LeftButton);
    QTest::mouseClick(dialog->CmdCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Window.State.BlendMode, 0);
    // Reopening returns the same dialog object with the slider and option as they were left.
    EXPECT_EQ(Open(), dialog);
    EXPECT_EQ(dialog->BlendVal->value(), 70);
    EXPECT_TRUE(dialog->OptSelect->isChecked());
}

TEST_F(ImageBlender, ApplyWholeStretchedBlendsAtOnceAndHides)
{
    MakePicture(9, 9, ColorQuad{255, 255, 255, 0});
    FrmImageBlend* dialog = Open();
    LoadThrough(dialog, WritePicture("black.bmp", 1, 1, {qRgb(0, 0, 0)}));
    // Scaling stretches the single black pixel over the whole picture.
    dialog->ChScale->setChecked(true);
    QTest::mouseClick(dialog->cmdApply, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Window.State.BlendMode, 1);
    // Tracing the far corner: white 255 and black 0 at factor 0.5 give 128 per channel, and alpha
    // 0 with 125 gives 62.
    EXPECT_EQ(Window.State.ImagePixels(9, 9), (ColorQuad{128, 128, 128, 62}));
    EXPECT_TRUE(Window.mnuUndo->isEnabled());
    EXPECT_FALSE(Window.State.ImageSaved);
}

TEST_F(ImageBlender, RegionDragShowsTheGreenOutlineThenBlends)
{
    MakePicture(9, 9, ColorQuad{255, 255, 255, 0});
    FrmImageBlend* dialog = Open();
    LoadThrough(dialog, WritePicture("black.bmp", 1, 1, {qRgb(0, 0, 0)}));
    QTest::mouseClick(dialog->OptSelect, Qt::LeftButton);
    dialog->BlendVal->setValue(100);
    // In region mode Apply only hides the dialog and sets BlendMode 2; pixel (5, 5) is still
    // untouched white.
    QTest::mouseClick(dialog->cmdApply, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(Window.State.BlendMode, 2);
    EXPECT_EQ(Window.State.ImagePixels(5, 5), (ColorQuad{255, 255, 255, 0}));

    CanvasWidget* canvas = Window.Back;
    // The drag spans 120 by 80 canvas pixels around the canvas centre.
    const QPoint from(canvas->width() / 2 - 60, canvas->height() / 2 - 40);
    const QPoint to(canvas->width() / 2 + 60, canvas->height() / 2 + 40);
    // Through the canvas's own mouse events, as the tool dispatch hands them over.
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &move);
    EXPECT_TRUE(canvas->RegionOutlineVisible());
    // Points between the corners are read from a grab of the canvas, one on each side of the
    // outline.
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(from.x() + 30, from.y()), qRgb(0, 255, 0));  // SelTop
    EXPECT_EQ(shown.pixel(from.x() + 30, to.y()), qRgb(0, 255, 0));    // SelBot
    EXPECT_EQ(shown.pixel(from.x(), from.y() + 20), qRgb(0, 255, 0));  // SelLef
    EXPECT_EQ(shown.pixel(to.x(), from.y() + 20), qRgb(0, 255, 0));    // SelRig
    // A point inside the rectangle is not outline colour.
    EXPECT_EQ(shown.pixel(from.x() + 30, from.y() + 20), qRgb(128, 128, 128));

    // Release hides the outline, returns BlendMode to 0 and blends at factor 1, so every pixel
    // becomes black with alpha 125.
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    EXPECT_FALSE(canvas->RegionOutlineVisible());
    EXPECT_EQ(Window.State.BlendMode, 0);
    // The region covers the whole 10 x 10 picture in the middle of the canvas.
    EXPECT_EQ(Window.State.ImagePixels(0, 0), (ColorQuad{0, 0, 0, 125}));
    EXPECT_EQ(Window.State.ImagePixels(9, 9), (ColorQuad{0, 0, 0, 125}));
    EXPECT_TRUE(Window.mnuUndo->isEnabled());
}

}  // namespace
