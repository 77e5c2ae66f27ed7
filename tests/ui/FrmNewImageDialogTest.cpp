/*
 * Drives the New Image dialog through the main window's New command: its controls and defaults,
 * how the size sliders and text boxes keep step, the checks on typed sizes and on the title, and
 * how Create and Cancel change the document. Open triggers the command and returns the window's
 * dialog member, which is null or hidden when the window refuses to open it. The same dialog
 * object is reused between openings. Typed text counts only once the field is finished with Tab,
 * Enter or Create, so tests type with Type, then call Finish, and read any errors from Messages.
 */
#include "MainWindowFixture.h"

#include "files/PictureFiles.h"
#include "window/CanvasWidget.h"
#include "window/FrmNewImageDialog.h"
#include "window/Theme.h"

#include <QGroupBox>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

struct NewImageDialog : MainWindowFixture {
    NewImageDialog() { Start(); }

    FrmNewImageDialog* Open()
    {
        Window.mnuNew->trigger();
        // The dialog opens through the event loop, so pending events are run before the member is
        // read.
        QApplication::processEvents();
        return Window.NewImageDialog;
    }
    // Typing as a person does, one key at a time over the old text.
    static void Type(QLineEdit* box, const QString& text)
    {
        // selectAll makes the first key replace the old text; an empty text types no keys, so a
        // Backspace erases the selection instead.
        box->selectAll();
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);  // the text erased
        QTest::keyClicks(box, text);
    }
    // The user leaves the field with Tab.
    static void Finish(QLineEdit* box)
    {
        // The Tab reason matters, since a focus loss to another window is not checked.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        QApplication::processEvents();
    }
};

TEST_F(NewImageDialog, HasItsControlsAndSettings)
{
    FrmNewImageDialog* dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->size(), QSize(Twips(7335), Twips(4710)));
    EXPECT_EQ(dialog->palette().color(QPalette::Window), ThemeColor);
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    QStringList frames;
    for (const QGroupBox* box : dialog->findChildren<QGroupBox*>()) frames << box->title();
    EXPECT_EQ(frames, QStringList({"Create Image", "Image Properties"}));
    EXPECT_EQ(dialog->PicTitel->text(), "New_Image");
    EXPECT_EQ(dialog->PicTitel->toolTip(), "Title of Image");
    EXPECT_EQ(dialog->Create->text(), "Create");
    EXPECT_EQ(dialog->Create->toolTip(), "Create Empty Canvas");
    EXPECT_EQ(dialog->Cancel->text(), "Cancel");
    EXPECT_EQ(dialog->Cancel->toolTip(), "Cancel Operation");
    EXPECT_EQ(dialog->ScrollX->minimum(), 1);
    EXPECT_EQ(dialog->ScrollX->maximum(), 14128163);  // every size a document holds
    EXPECT_EQ(dialog->ScrollX->value(), 800);
    EXPECT_EQ(dialog->ScrollY->minimum(), 1);
    EXPECT_EQ(dialog->ScrollY->maximum(), 14128163);
    EXPECT_EQ(dialog->ScrollY->value(), 600);
    EXPECT_EQ(dialog->X_Value->text(), "800");
    EXPECT_EQ(dialog->X_Value->toolTip(), "Width of Image");
    EXPECT_EQ(dialog->X_Value->alignment(), Qt::AlignCenter);
    EXPECT_EQ(dialog->Y_Value->text(), "600");
    EXPECT_EQ(dialog->Y_Value->toolTip(), "Height of Image");
    // The object names are checked as well, since findChild looks the controls up by them.
    for (const char* name : {"PicTitel", "Create", "Cancel", "ScrollX", "X_Value", "ScrollY", "Y_Value"})
        EXPECT_TRUE(dialog->findChild<QWidget*>(name)) << name;
}

TEST_F(NewImageDialog, CreateAtOnceMakesTheDefaultPicture)
{
    FrmNewImageDialog* dialog = Open();
    // Create straight after opening uses the defaults 800, 600 and New_Image.
    dialog->Create->click();
    EXPECT_FALSE(dialog->isVisible());
    const AppState& s = Window.State;
    EXPECT_EQ(s.ImagePixels.Columns, 800);  // exactly the size the fields say
    EXPECT_EQ(s.ImagePixels.Rows, 600);
    // The middle pixel is checked as a sample of the TransparentWhite the new picture starts with.
    EXPECT_EQ(s.ImagePixels(400, 300), TransparentWhite);
    EXPECT_EQ(s.ImageTitle, "New_Image");
    EXPECT_EQ(Window.windowTitle(), "Pictavo - New_Image");
    EXPECT_TRUE(Window.mnuSave->isEnabled());
    EXPECT_TRUE(Window.mnuSaveAs->isEnabled());
    EXPECT_TRUE(Window.mnuSelect->isEnabled());
    // A new picture has nothing to undo.
    EXPECT_FALSE(Window.mnuUndo->isEnabled());
    // The white picture is on the canvas.
    const QImage& frame = Window.Back->Frame();
    EXPECT_EQ(frame.pixelColor(frame.width() / 2, frame.height() / 2), QColor(Qt::white));
}

TEST_F(NewImageDialog, SlidersAndTextBoxesStayInStep)
{
    FrmNewImageDialog* dialog = Open();
    // Moving the slider writes its value into the box at once.
    dialog->ScrollX->setValue(1234);
    EXPECT_EQ(dialog->X_Value->text(), "1234");
    Type(dialog->X_Value, "12.7");
    EXPECT_EQ(dialog->ScrollX->value(), 1234);  // nothing happens while the user types
    Finish(dialog->X_Value);
    // Finishing the field rounds 12.7 to the nearest whole number, 13, and writes that back into
    // the box.
    EXPECT_EQ(dialog->ScrollX->value(), 13);
    EXPECT_EQ(dialog->X_Value->text(), "13");
    Type(dialog->Y_Value, "321");
    Finish(dialog->Y_Value);
    EXPECT_EQ(dialog->ScrollY->value(), 321);
    EXPECT_TRUE(Messages.empty());
}

// Typing 2000 once set the slider to 200 from the partial text while the box showed 2000.
TEST_F(NewImageDialog, TypingDoesNotMoveTheSliderThroughPartialNumbers)
{
    FrmNewImageDialog* dialog = Open();
    Type(dialog->X_Value, "2000");
    EXPECT_EQ(dialog->ScrollX->value(), 800);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(NewImageDialog, WrongNumbersAreReportedWithTheRangeWhenTheFieldIsFinished)
{
    FrmNewImageDialog* dialog = Open();
    // Each text fails in a different way: one past the maximum, zero, letters, empty, negative,
    // and 14128163.6, which rounds to 14128164 and so lies one past the maximum.
    for (const char* text : {"14128164", "0", "abc", "", "-5", "14128163.6"}) {
        Messages.clear();
        Type(dialog->X_Value, text);
        Finish(dialog->X_Value);
        // A refused text leaves the slider at the last good value.
        EXPECT_EQ(dialog->ScrollX->value(), 800) << text;
        EXPECT_EQ(dialog->X_Value->text(), "800") << text;  // the box shows the value that counts again
        ASSERT_EQ(Messages.size(), 1u) << text;
        EXPECT_EQ(Messages[0], std::make_pair(std::string("Please Enter a Number between 1 and 14128163"),
                                              std::string("Problem")));
    }
    Messages.clear();
    // The height box has the same range check.
    Type(dialog->Y_Value, "99999999");
    Finish(dialog->Y_Value);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, "Please Enter a Number between 1 and 14128163");
}

TEST_F(NewImageDialog, CreateWithAWrongNumberStillTypedReportsItAndMakesNothing)
{
    FrmNewImageDialog* dialog = Open();
    Type(dialog->X_Value, "14128164");
    // Create checks the text still typed in the box, reports the problem, and keeps the dialog
    // open with no document made.
    dialog->Create->click();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, "Please Enter a Number between 1 and 14128163");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(Window.State.ImageLoaded);

    Type(dialog->X_Value, "1234");
    QTest::keyClick(dialog->X_Value, Qt::Key_Return);  // Enter finishes the field and creates
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Window.State.ImagePixels.Columns, 1234);
}

TEST_F(NewImageDialog, LeavingForAnotherWindowOrCancelChecksNothing)
{
    FrmNewImageDialog* dialog = Open();
    Type(dialog->X_Value, "abc");
    // ActiveWindowFocusReason is the reason sent when the user switches to another window; this
    // focus loss checks nothing.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(dialog->X_Value, &away);
    QApplication::processEvents();
    dialog->Cancel->click();
    EXPECT_TRUE(Messages.empty());
    Open();
    EXPECT_EQ(dialog->X_Value->text(), "800");  // the unfinished text does not come back
}

TEST_F(NewImageDialog, SmallestAndLargestSizes)
{
    FrmNewImageDialog* dialog = Open();
    // 1 is the smallest size the range allows.
    Type(dialog->Y_Value, "1");
    dialog->Create->click();
    EXPECT_EQ(Window.State.ImagePixels.Rows, 1);

    Window.State.ImageSaved = true;  // no save question in between
    dialog = Open();
    // Sizes set with the sliders need no finishing.
    dialog->ScrollX->setValue(1920);
    dialog->ScrollY->setValue(1080);
    dialog->Create->click();
    EXPECT_EQ(Window.State.ImagePixels.Columns, 1920);
    EXPECT_EQ(Window.State.ImagePixels.Rows, 1080);
}

TEST_F(NewImageDialog, TitleIsRequiredButASpaceCounts)
{
    FrmNewImageDialog* dialog = Open();
    // An empty title is refused with its own message.
    dialog->PicTitel->clear();
    dialog->Create->click();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], std::make_pair(std::string("Please Enter a Title for the Picture."), std::string("Problem")));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(Window.State.ImageLoaded);

    dialog->PicTitel->setText(" ");
    dialog->Create->click();
    EXPECT_TRUE(Window.State.ImageLoaded);
    // The title is used as typed, space included, after the separator.
    EXPECT_EQ(Window.windowTitle(), "Pictavo -  ");
}

TEST_F(NewImageDialog, CancelWithoutADocumentChangesNothing)
{
    FrmNewImageDialog* dialog = Open();
    dialog->ScrollX->setValue(100);
    dialog->Cancel->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(Window.State.ImageLoaded);
    EXPECT_FALSE(Window.mnuSave->isEnabled());
    EXPECT_FALSE(Window.mnuSaveAs->isEnabled());
    EXPECT_FALSE(Window.mnuSelect->isEnabled());
    EXPECT_EQ(Window.windowTitle(), "Pictavo");
    const QImage& frame = Window.Back->Frame();
    // With no document the canvas may not have drawn a frame, so the colour is checked only when
    // there is one.
    if (!frame.isNull()) {
        EXPECT_EQ(frame.pixelColor(frame.width() / 2, frame.height() / 2), CanvasGrey);
    }
}

TEST_F(NewImageDialog, KeepsTheLastValuesForTheNextOpening)
{
    FrmNewImageDialog* dialog = Open();
    dialog->PicTitel->setText("Sketch");
    dialog->ScrollX->setValue(320);
    dialog->Cancel->click();
    FrmNewImageDialog* again = Open();
    // The same dialog object comes back, holding the title and width of the last opening even
    // though that opening was cancelled.
    EXPECT_EQ(again, dialog);
    EXPECT_EQ(again->PicTitel->text(), "Sketch");
    EXPECT_EQ(again->X_Value->text(), "320");
}

TEST_F(NewImageDialog, AsksTheSaveQuestionForUnsavedWorkFirst)
{
    CreateTitledPicture(Window.State, "First", 10, 10);
    Window.State.ImageSaved = false;
    Answers = {MessageAnswer::Cancel};
    // Cancel stops the opening, so Open returns either no dialog or one that stays hidden.
    EXPECT_FALSE(Open() && Window.NewImageDialog->isVisible());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, "Do You Wish to Save your Changes?");

    Answers = {MessageAnswer::No};
    FrmNewImageDialog* dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Window.State.ImageTitle, "First");  // nothing replaced until Create
}

TEST_F(NewImageDialog, IsRefusedWhileALongLoopRuns)
{
    Window.State.Busy = true;
    // While Busy is set, the New command does not open the dialog, so Open returns null.
    EXPECT_FALSE(Open());
    Window.State.Busy = false;
}

}  // namespace
