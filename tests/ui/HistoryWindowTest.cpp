// Edit > Undo and Redo with their keys and texts, and the History panel, driven as a
// person drives them.
#include "MainWindowFixture.h"

#include "state/Operation.h"
#include "state/History.h"
#include "files/PictureFiles.h"
#include "window/HistoryPanel.h"
#include "window/RememberedFiles.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterDecoder.h"

#include <QListWidget>
#include <QTest>

namespace {

struct HistoryWindow : MainWindowFixture {
    HistoryWindow()
    {
        Start();
        // CreateTitledPicture takes the last indices, so 99, 99 gives a 100 x 100 picture.
        EXPECT_TRUE(CreateTitledPicture(Window.State, "Sketch", 99, 99));
        FilterRecord dark;
        // A one-line filter program is decoded and named Dark so that a filter step can be put in
        // the history by name; it is the only entry in the filter table.
        DecodeFilterProgram("\"mov\",\"r2\",\"0\"\r\n", dark);
        dark.Name = "Dark";
        Window.State.FilterTable = {dark};
        Window.State.FilterCount = 1;
    }
    void Paint(uint8_t blue)
    {
        // Opening the Operation before the change and ending it after records one undoable step
        // named Spray.
        Operation change(Window.State, "Spray", OperationStep::Picture);
        Window.State.ImagePixels(1, 1) = ColorQuad{blue, 0, 0, 255};
        change.End();
    }
    // ColorQuad's first field is Blue, so this reads back the value Paint wrote.
    uint8_t Blue() const { return Window.State.ImagePixels(1, 1).Blue; }
    void Keys(int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(&Window, Qt::Key(key), modifiers);
        // Events are run after the key so that the shortcut's effects are settled before the
        // checks.
        QApplication::processEvents();
    }
};

TEST_F(HistoryWindow, CtrlZAndCtrlYWalkTheStepsAndTheMenuNamesThem)
{
    EXPECT_FALSE(Window.mnuUndo->isEnabled());
    EXPECT_FALSE(Window.mnuRedo->isEnabled());
    Paint(10);
    Paint(20);
    ApplyFilter(Window.State, 1);
    // The Undo text names the newest step, and a filter step carries the filter's name after
    // "Filter:".
    EXPECT_EQ(Window.mnuUndo->text(), "Undo Filter: Dark");
    EXPECT_EQ(Window.mnuRedo->text(), "Redo");
    EXPECT_FALSE(Window.mnuRedo->isEnabled());

    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Blue(), 20);
    EXPECT_EQ(Window.mnuRedo->text(), "Redo Filter: Dark");
    EXPECT_TRUE(Window.mnuRedo->isEnabled());
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Blue(), 10);
    EXPECT_EQ(Window.mnuUndo->text(), "Undo Spray");
    Keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Blue(), 20);
    // Ctrl+Shift+Z redoes just as Ctrl+Y does, bringing back the last step.
    Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Window.State.ImagePixels(1, 1).Red, 0);  // the filter again
    EXPECT_FALSE(Window.mnuRedo->isEnabled());

    // Greyed while a run is busy, as the other commands.
    Window.State.Busy = true;
    Window.ShowBusy(true);
    EXPECT_FALSE(Window.mnuUndo->isEnabled());
    Window.State.Busy = false;
    Window.ShowBusy(false);
    EXPECT_TRUE(Window.mnuUndo->isEnabled());
}

TEST_F(HistoryWindow, ThePanelShowsTheStepsAndAClickGoesThere)
{
    Paint(10);
    Paint(20);
    Paint(30);
    Window.mnuHistory->trigger();
    ASSERT_TRUE(Window.History && Window.History->isVisible());
    EXPECT_TRUE(HistoryPanelShown());
    QListWidget* list = Window.History->HistoryList;
    // Three Sprays follow the New Image step, giving four entries, with the newest in bold as the
    // current one.
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), "New Image");
    EXPECT_EQ(list->item(3)->text(), "Spray");
    EXPECT_TRUE(list->item(3)->font().bold());

    // An older entry: the steps after it are undone and greyed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    // Entry 1 is the first Spray, so its blue of 10 comes back.
    EXPECT_EQ(Blue(), 10);
    EXPECT_TRUE(list->item(1)->font().bold());
    // The entries after the current one are drawn in a different colour from it.
    EXPECT_NE(list->item(2)->foreground().color(), list->item(1)->foreground().color());
    // A newer one: redone.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(Blue(), 30);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // Entry 0 goes back past every Spray to the new picture's TransparentWhite.
    EXPECT_EQ(Window.State.ImagePixels(1, 1), TransparentWhite);

    Window.mnuHistory->trigger();
    EXPECT_FALSE(Window.History->isVisible());
    // HistoryPanelShown follows the panel as it is shown and hidden through the menu item.
    EXPECT_FALSE(HistoryPanelShown());
}

TEST_F(HistoryWindow, ThePanelOpensInsideTheScreenWhateverTheMainWindowsSize)
{
    // As at start, before the main window has its final size: far wider than the screen.
    const QRect area = Window.screen()->availableGeometry();
    // Three screens wide and starting 100 pixels in, the main window reaches well past the screen,
    // yet the panel must still open wholly within the available area.
    Window.setGeometry(area.left() + 100, area.top(), area.width() * 3, area.height());
    Window.mnuHistory->trigger();
    ASSERT_TRUE(Window.History && Window.History->isVisible());
    EXPECT_TRUE(area.contains(Window.History->frameGeometry())) << "the panel reaches past the screen's edge";
}

}  // namespace
