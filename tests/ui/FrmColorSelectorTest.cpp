/*
 * Drives the colour selector as a user would, through the main window. It opens the selector by
 * double-clicking the primary or secondary colour box, then checks the layout, how the sliders,
 * number boxes and preview stay in step, and how Accept, Cancel and the swap button change the
 * stored colours and their boxes. The fixture starts the window in its constructor, so each test
 * begins with default colours. ColorQuad holds blue, green, red and alpha in that order: setting
 * red 200, green 100, blue 50 and alpha 77 gives ColorQuad{50, 100, 200, 77}.
 */
#include "MainWindowFixture.h"

#include "window/FrmColorSelector.h"
#include "window/Theme.h"
#include "window/Toolbox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// What a colour box or the preview shows in its middle.
QColor Shown(QWidget* box)
{
    // The widget is rendered into an image and only its centre pixel is read, so whatever is drawn
    // at the edges does not affect the result.
    const QImage image = box->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

struct ColorSelector : MainWindowFixture {
    ColorSelector() { Start(); }

    FrmColorSelector* OpenFor(QLabel* box)
    {
        // The double click is what opens the selector. processEvents lets the click's handling
        // finish before the window's selector pointer is read.
        QTest::mouseDClick(box, Qt::LeftButton);
        QApplication::processEvents();
        return Window.ColorSelector;
    }
    FrmColorSelector* OpenPrimary() { return OpenFor(Window.MainTools->PrimaryColor); }
    FrmColorSelector* OpenSecondary() { return OpenFor(Window.MainTools->SecondaryColor); }

    // Selecting all first makes the typed keys replace the old text. keyClicks with an empty
    // string sends no keys, so the Backspace is what empties the box.
    static void Type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);  // the text erased
        QTest::keyClicks(box, text);
    }
    // The user leaves the field with Tab.
    static void Finish(QLineEdit* box)
    {
        // The FocusOut event goes straight to the box and focus does not really move. The tab
        // reason is what the selector sees when a user leaves the field.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        QApplication::processEvents();
    }
    // Both helpers give the components in alpha, red, green, blue order.
    static std::vector<int> Sliders(FrmColorSelector* s)
    {
        return {s->SAlpha->value(), s->SRed->value(), s->SGreen->value(), s->SBlue->value()};
    }
    static QStringList Texts(FrmColorSelector* s)
    {
        return {s->TAlpha->text(), s->TRed->text(), s->TGreen->text(), s->TBlue->text()};
    }
};

TEST_F(ColorSelector, HasItsControlsAndSettings)
{
    FrmColorSelector* s = OpenPrimary();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->size(), QSize(Twips(7830), Twips(7350)));
    EXPECT_EQ(s->palette().color(QPalette::Window), ThemeColor);
    EXPECT_TRUE(s->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(s->windowFlags() & Qt::FramelessWindowHint);
    ASSERT_TRUE(s->findChild<QGroupBox*>());
    EXPECT_EQ(s->findChild<QGroupBox*>()->title(), "Color Selector - Primary Color");
    const std::pair<QLineEdit*, const char*> tips[] = {
        {s->TAlpha, "Alpha Component of Color"}, {s->TRed, "Red Component of Color"},
        {s->TGreen, "Green Component of Color"}, {s->TBlue, "Blue Component of Color"}};
    for (const auto& [box, tip] : tips) EXPECT_EQ(box->toolTip(), tip);
    for (QScrollBar* slider : {s->SAlpha, s->SRed, s->SGreen, s->SBlue}) {
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 255);
    }
    EXPECT_EQ(s->Disp->toolTip(), "Color Preview");
    EXPECT_EQ(s->CAccept->text(), "Accept");
    EXPECT_EQ(s->CAccept->toolTip(), "Accept Current Color");
    EXPECT_EQ(s->CCancel->text(), "Cancel");
    EXPECT_EQ(s->CCancel->toolTip(), "Cancel Operation");
    // Only labels with text are collected, so labels without text don't count. The expected list
    // also fixes their order as findChildren returns them.
    QStringList labels;
    for (const QLabel* label : s->findChildren<QLabel*>())
        if (!label->text().isEmpty()) labels << label->text();
    EXPECT_EQ(labels, QStringList({"Alpha:", "Red:", "Green:", "Blue:"}));
    for (const char* name : {"SAlpha", "TAlpha", "SRed", "TRed", "SGreen", "TGreen", "SBlue", "TBlue", "Disp",
                             "CAccept", "CCancel"})
        EXPECT_TRUE(s->findChild<QWidget*>(name)) << name;
}

TEST_F(ColorSelector, OpensFromTheColourItEdits)
{
    // Blue 30, green 20, red 10 and alpha 200 read on the sliders as 200, 10, 20, 30. The preview
    // ignores alpha and shows QColor(10, 20, 30).
    Window.State.PrimaryColor = ColorQuad{30, 20, 10, 200};
    FrmColorSelector* s = OpenPrimary();
    EXPECT_TRUE(Window.State.ColorTarget);
    EXPECT_EQ(Sliders(s), (std::vector<int>{200, 10, 20, 30}));
    EXPECT_EQ(Texts(s), QStringList({"200", "10", "20", "30"}));
    EXPECT_EQ(s->Disp->palette().color(QPalette::Window), QColor(10, 20, 30));

    s->CCancel->click();
    s = OpenSecondary();
    EXPECT_FALSE(Window.State.ColorTarget);
    // The secondary colour starts as ColorQuad{255, 255, 255, 0}, so alpha reads 0 and each colour
    // reads 255.
    EXPECT_EQ(Sliders(s), (std::vector<int>{0, 255, 255, 255}));
    EXPECT_EQ(Texts(s), QStringList({"0", "255", "255", "255"}));
}

TEST_F(ColorSelector, SlidersWriteTheirTextAndThePreview)
{
    FrmColorSelector* s = OpenPrimary();
    // No events are processed between setValue and the checks, so the text and the preview must
    // change during the call itself. Green stays at the primary colour's starting 0.
    s->SRed->setValue(128);
    s->SBlue->setValue(64);
    EXPECT_EQ(s->TRed->text(), "128");
    EXPECT_EQ(s->Disp->palette().color(QPalette::Window), QColor(128, 0, 64));
    s->SAlpha->setValue(255);  // alpha never shows
    EXPECT_EQ(s->TAlpha->text(), "255");
    EXPECT_EQ(s->Disp->palette().color(QPalette::Window), QColor(128, 0, 64));
}

TEST_F(ColorSelector, TypedNumbersMoveTheSliderRounded)
{
    FrmColorSelector* s = OpenSecondary();
    Type(s->TRed, "12.7");
    EXPECT_EQ(s->SRed->value(), 255);  // nothing happens while the user types
    Finish(s->TRed);
    // "12.7" rounds to 13 when the field is left, and the box is rewritten with the rounded value.
    EXPECT_EQ(s->SRed->value(), 13);
    EXPECT_EQ(s->TRed->text(), "13");
    Type(s->TAlpha, "0");
    Finish(s->TAlpha);
    EXPECT_EQ(s->SAlpha->value(), 0);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ColorSelector, TitleNamesTheColourBeingEdited)
{
    FrmColorSelector* s = OpenPrimary();
    EXPECT_EQ(s->windowTitle(), "Color Selector - Primary Color");
    EXPECT_EQ(s->SelectorFrame->title(), "Color Selector - Primary Color");
    s->CCancel->click();
    s = OpenSecondary();
    EXPECT_EQ(s->windowTitle(), "Color Selector - Secondary Color");
    EXPECT_EQ(s->SelectorFrame->title(), "Color Selector - Secondary Color");
}

TEST_F(ColorSelector, AcceptWithAWrongNumberStillTypedReportsItAndKeepsTheColour)
{
    FrmColorSelector* s = OpenPrimary();
    // 256 is one above the range. Return reports it once, keeps the selector open and leaves the
    // stored blue at 0.
    Type(s->TBlue, "256");
    QTest::keyClick(s->TBlue, Qt::Key_Return);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, "Please Enter a Number between 0 and 255");
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(Window.State.PrimaryColor.Blue, 0);

    Type(s->TBlue, "99");
    QTest::keyClick(s->TBlue, Qt::Key_Return);  // Enter finishes the field and accepts
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(Window.State.PrimaryColor.Blue, 99);
}

TEST_F(ColorSelector, WrongTextIsReportedWithTheRangeAndLeavesTheSlider)
{
    FrmColorSelector* s = OpenSecondary();
    // Each text is refused: out of range, below zero, empty, not a number, or a fraction above
    // 255. Messages is cleared each round so that exactly one message belongs to this text.
    for (const char* text : {"300", "-1", "", "red", "255.5"}) {
        Messages.clear();
        Type(s->TGreen, text);
        EXPECT_TRUE(Messages.empty()) << text;
        Finish(s->TGreen);
        EXPECT_EQ(s->SGreen->value(), 255) << text;
        EXPECT_EQ(s->TGreen->text(), "255") << text;  // the box shows the value that counts again
        ASSERT_EQ(Messages.size(), 1u) << text;
        EXPECT_EQ(Messages[0], std::make_pair(std::string("Please Enter a Number between 0 and 255"),
                                              std::string("Warning!")));
    }
}

TEST_F(ColorSelector, AcceptSetsTheTargetColourAndItsBox)
{
    FrmColorSelector* s = OpenPrimary();
    s->SAlpha->setValue(77);
    s->SRed->setValue(200);
    s->SGreen->setValue(100);
    s->SBlue->setValue(50);
    s->CAccept->click();
    EXPECT_FALSE(s->isVisible());
    // Only the colour being edited changes. Each swatch then shows its colour without alpha.
    EXPECT_EQ(Window.State.PrimaryColor, (ColorQuad{50, 100, 200, 77}));
    EXPECT_EQ(Window.State.SecondaryColor, (ColorQuad{255, 255, 255, 0}));
    EXPECT_EQ(Shown(Window.MainTools->PrimaryColor), QColor(200, 100, 50));
    EXPECT_EQ(Shown(Window.MainTools->SecondaryColor), QColor(255, 255, 255));
}

TEST_F(ColorSelector, CancelKeepsTheColoursAndTheNextOpeningStartsAfresh)
{
    FrmColorSelector* s = OpenSecondary();
    s->SRed->setValue(3);
    // Cancel drops both the moved slider and the wrong text. The next opening reads the stored
    // colour again.
    s->TBlue->setText("300");  // a leftover wrong text
    s->CCancel->click();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(Window.State.SecondaryColor, (ColorQuad{255, 255, 255, 0}));
    s = OpenSecondary();
    EXPECT_EQ(Sliders(s), (std::vector<int>{0, 255, 255, 255}));
    EXPECT_EQ(Texts(s), QStringList({"0", "255", "255", "255"}));
}

TEST_F(ColorSelector, AlphaNeverShowsInTheBoxes)
{
    Window.State.PrimaryColor = ColorQuad{40, 50, 60, 0};
    Window.State.SecondaryColor = ColorQuad{40, 50, 60, 255};
    // The colours are put into state directly, so the swatches are repainted by hand. Alpha 0 and
    // alpha 255 both show the same QColor(60, 50, 40).
    Window.PaintColorSwatches();
    EXPECT_EQ(Shown(Window.MainTools->PrimaryColor), QColor(60, 50, 40));
    EXPECT_EQ(Shown(Window.MainTools->SecondaryColor), QColor(60, 50, 40));
}

TEST_F(ColorSelector, SwapExchangesTheColoursAndBoxesAndTwiceRestores)
{
    Window.State.PrimaryColor = ColorQuad{0, 0, 255, 9};
    Window.PaintColorSwatches();
    // One click exchanges both colours, alpha included, and repaints both boxes. A second click
    // puts everything back.
    QTest::mouseClick(Window.MainTools->Switcha, Qt::LeftButton);
    EXPECT_EQ(Window.State.PrimaryColor, (ColorQuad{255, 255, 255, 0}));
    EXPECT_EQ(Window.State.SecondaryColor, (ColorQuad{0, 0, 255, 9}));
    EXPECT_EQ(Shown(Window.MainTools->PrimaryColor), QColor(255, 255, 255));
    EXPECT_EQ(Shown(Window.MainTools->SecondaryColor), QColor(255, 0, 0));
    QTest::mouseClick(Window.MainTools->Switcha, Qt::LeftButton);
    EXPECT_EQ(Window.State.PrimaryColor, (ColorQuad{0, 0, 255, 9}));
    EXPECT_EQ(Window.State.SecondaryColor, (ColorQuad{255, 255, 255, 0}));
    EXPECT_EQ(Shown(Window.MainTools->PrimaryColor), QColor(255, 0, 0));
    EXPECT_EQ(Shown(Window.MainTools->SecondaryColor), QColor(255, 255, 255));
}

}  // namespace
