/*
 * Checks how the keyboard behaves in each small dialog the main window opens. Each DialogCase
 * opens its dialog through the window's own menu action or handler, then hands back the control to
 * type into. The DialogKeys fixture finds the dialog's two buttons by object name and counts their
 * clicked signals with QSignalSpy while one key is typed. The parameterised tests run Enter,
 * keypad Enter, Escape and the main window's Ctrl shortcuts against every case. DialogKeysInPlace
 * covers three behaviours the table cannot express: the New Image dialog's effect on the picture,
 * the code box keeping Enter, and Enter on a focused button.
 */
#include "MainWindowFixture.h"

#include "files/PictureFiles.h"
#include "window/FrmAbout.h"
#include "window/FrmPhotoProperties.h"
#include "window/FrmColorSelector.h"
#include "window/FrmNewImageDialog.h"
#include "window/Toolbox.h"
#include "compiler/ui/CodeEditor.h"
#include "compiler/ui/FrmFilterCreater.h"
#include "filters/ui/FrmFilter.h"
#include "tools/ui/FrmImageBlend.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// One dialog or small window: how to open it, where the key is typed, and the two buttons
// Enter and Escape stand for.
struct DialogCase {
    // Used as the test name's suffix at the instantiation below, so it must be a valid test name,
    // with no spaces.
    std::string Name;
    std::function<QWidget*(FrmMain&)> Open;  // returns the control that has the focus
    // Object names looked up with findChild inside the dialog. About and Properties give one name
    // for both buttons, so a single click counts for either key.
    const char* DefaultButton;
    const char* CancelButton;
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.Name; }

// Lets the dialog take its show events before checking that it is visible. Then gives the focus to
// the control the key will be typed into, as a user's click into it would.
QWidget* Shown(QWidget* dialog, QWidget* focus)
{
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    focus->setFocus();
    return focus;
}

const DialogCase Cases[] = {
    {"NewImage",
     [](FrmMain& w) {
         w.mnuNew->trigger();
         return Shown(w.NewImageDialog, w.NewImageDialog->PicTitel);
     },
     "Create", "Cancel"},
    {"ColorSelector",
     [](FrmMain& w) {
         w.PrimaryColor_DblClick();
         return Shown(w.ColorSelector, w.ColorSelector->TRed);
     },
     "CAccept", "CCancel"},
    {"FilterList",
     [](FrmMain& w) {
         w.mnuFilters->trigger();
         return Shown(w.FilterList, w.FilterList->FList);
     },
     "cmdApply", "cmdCancel"},
    {"FilterCreator",
     [](FrmMain& w) {
         w.mnuFilterCreater->trigger();
         return Shown(w.FilterCreater, w.FilterCreater->FilterName);
     },
     "cmdCreate", "cmdCancel"},
    {"ImageBlender",
     [](FrmMain& w) {
         // The blender is opened with a 10 x 10 picture loaded; most other cases start with none.
         NewPicture(w.State, 10, 10);
         w.mnuImgBlend->trigger();
         return Shown(w.ImageBlend, w.ImageBlend->ChScale);
     },
     "cmdApply", "CmdCancel"},
    {"About",
     [](FrmMain& w) {
         w.mnuAbout->trigger();
         // The About window is looked up among the main window's children by its type.
         auto* about = w.findChild<FrmAbout*>();
         // Both the dialog and the focused control are the About window itself, so no child
         // control gets the key.
         return Shown(about, about);
     },
     "cmdClose", "cmdClose"},
    {"Properties",
     [](FrmMain& w) {
         NewPicture(w.State, 10, 10);
         w.mnuProperties->trigger();
         // The focus goes to the close button, which is both the default and the cancel button
         // here.
         return Shown(w.PropertiesDialog, w.PropertiesDialog->cmdClose);
     },
     "cmdClose", "cmdClose"},
};

// Start() runs in the constructor, before each parameterised test body.
struct DialogKeys : MainWindowFixture, ::testing::WithParamInterface<DialogCase> {
    DialogKeys() { Start(); }

    // Types the key into the focused control and reports which buttons were pressed.
    std::pair<int, int> Press(Qt::Key key)
    {
        // The dialog is opened inside Press, so every key test starts from a dialog that was just
        // shown.
        QWidget* focus = GetParam().Open(Window);
        // The dialog is the focused control's top-level window, so a case need not return the
        // dialog itself.
        QWidget* dialog = focus->window();
        auto* defaultButton = dialog->findChild<QPushButton*>(GetParam().DefaultButton);
        auto* cancelButton = dialog->findChild<QPushButton*>(GetParam().CancelButton);
        EXPECT_TRUE(defaultButton && cancelButton);
        // With a button missing, {-1, -1} also makes the count checks fail, and no null button is
        // used.
        if (!defaultButton || !cancelButton) return {-1, -1};
        // The spies are made after the dialog is open, so clicks made while opening it are not
        // counted.
        QSignalSpy defaultPressed(defaultButton, &QPushButton::clicked);
        QSignalSpy cancelPressed(cancelButton, &QPushButton::clicked);
        QTest::keyClick(focus, key);
        // Delivers any events the key posted before the counts are read.
        QApplication::processEvents();
        return {int(defaultPressed.count()), int(cancelPressed.count())};
    }
};

TEST_P(DialogKeys, EnterPressesTheDefaultButton)
{
    const auto [defaultPressed, cancelPressed] = Press(Qt::Key_Return);
    EXPECT_EQ(defaultPressed, 1);
    // When both names refer to the same button, the one click Enter makes is also a cancel click.
    // The cancel count is therefore checked only when the buttons differ.
    if (std::string(GetParam().DefaultButton) != GetParam().CancelButton) {
        EXPECT_EQ(cancelPressed, 0);
    }
}

TEST_P(DialogKeys, KeypadEnterPressesTheDefaultButtonToo)
{
    // Qt::Key_Enter is the keypad key, while Key_Return is the main Enter key. Only the default
    // count is checked for it.
    EXPECT_EQ(Press(Qt::Key_Enter).first, 1);
}

TEST_P(DialogKeys, EscapePressesCancel)
{
    const auto [defaultPressed, cancelPressed] = Press(Qt::Key_Escape);
    EXPECT_EQ(cancelPressed, 1);
    if (std::string(GetParam().DefaultButton) != GetParam().CancelButton) {
        EXPECT_EQ(defaultPressed, 0);
    }
}

// The main window's menu keys typed in a dialog stay in the dialog: Ctrl+V (the filter
// list) pastes into a text box there, Ctrl+0 fits no picture.
TEST_P(DialogKeys, TheMainWindowsShortcutsDoNotActInTheDialog)
{
    QWidget* focus = GetParam().Open(Window);
    // The spies watch the main window's actions, because a shortcut that reached the main window
    // would trigger its action.
    QSignalSpy fitted(Window.mnuFitWindow, &QAction::triggered);
    QSignalSpy listed(Window.mnuFilters, &QAction::triggered);
    QSignalSpy selectedAll(Window.mnuSelAll, &QAction::triggered);
    QTest::keyClick(focus, Qt::Key_0, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(fitted.count(), 0);
    EXPECT_EQ(listed.count(), 0);
    EXPECT_EQ(selectedAll.count(), 0) << "Ctrl+A in a dialog is the dialog's";
    // Only a line edit with text is checked, since Ctrl+A in an empty box selects nothing to
    // compare.
    if (auto* box = qobject_cast<QLineEdit*>(focus); box && !box->text().isEmpty())
        EXPECT_EQ(box->selectedText(), box->text()) << "Ctrl+A in a text box chooses its text";
    // None of the three keys may close or hide the dialog.
    EXPECT_TRUE(focus->window()->isVisible());

    // In the main window they act as before.
    Window.activateWindow();
    QApplication::processEvents();
    // The same Ctrl+0 sent to the main window now triggers the fit action. This shows that the
    // earlier zero count came from the dialog keeping the key.
    QTest::keyClick(&Window, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(fitted.count(), 1);
}

// Each instance is named by DialogCase::Name, e.g.
// EveryDialog/DialogKeys.EscapePressesCancel/NewImage.
INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogKeys, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.Name; });

// These tests check what a dialog does rather than which button was clicked, so each one opens a
// single dialog directly.
struct DialogKeysInPlace : MainWindowFixture {
    DialogKeysInPlace() { Start(); }
};

TEST_F(DialogKeysInPlace, EscapeHidesTheDialogAndEnterCreatesThePicture)
{
    Window.mnuNew->trigger();
    FrmNewImageDialog* dialog = Window.NewImageDialog;
    QApplication::processEvents();
    // Escape on the title field must hide the dialog without creating a picture.
    QTest::keyClick(dialog->PicTitel, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(Window.State.ImageLoaded);

    // The second trigger shows the same dialog object again, so the pointer taken above is still
    // the one checked.
    Window.mnuNew->trigger();
    QApplication::processEvents();
    QTest::keyClick(dialog->PicTitel, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Window.State.ImageLoaded);
    EXPECT_EQ(Window.State.ImagePixels.Columns, 800);
}

TEST_F(DialogKeysInPlace, EnterInTheFilterCodeStartsANewLine)
{
    Window.mnuFilterCreater->trigger();
    QApplication::processEvents();
    FrmFilterCreater* creator = Window.FilterCreater;
    QSignalSpy created(creator->cmdCreate, &QPushButton::clicked);
    // blockCount counts the lines, so one more block after Enter means the key went into the text
    // and did not reach cmdCreate.
    const int lines = creator->TCode->blockCount();
    creator->TCode->setFocus();
    QTest::keyClick(creator->TCode, Qt::Key_Return);
    EXPECT_EQ(created.count(), 0);
    EXPECT_EQ(creator->TCode->blockCount(), lines + 1);
    EXPECT_TRUE(creator->isVisible());
}

TEST_F(DialogKeysInPlace, EnterOnAFocusedButtonPressesThatButton)
{
    Window.PrimaryColor_DblClick();
    QApplication::processEvents();
    FrmColorSelector* selector = Window.ColorSelector;
    QSignalSpy accepted(selector->CAccept, &QPushButton::clicked);
    QSignalSpy cancelled(selector->CCancel, &QPushButton::clicked);
    // With the focus on CCancel, Enter clicks that button and not CAccept, which Enter presses
    // from the other controls.
    selector->CCancel->setFocus();
    QTest::keyClick(selector->CCancel, Qt::Key_Return);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(accepted.count(), 0);
}

}  // namespace
