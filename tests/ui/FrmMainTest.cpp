/*
 * Checks the main window as a person meets it: its state and menus after start, the splash steps,
 * the toolbox's menu item and title-strip drag, the close question, and the canvas drawing. Most
 * tests call Start on the fixture's Window and then read its members and State directly. The
 * Quitting fixture builds a loaded, titled, unsaved document and closes it by sending a close
 * event, whose accept flag tells whether the window would go. Answers to the save question are
 * queued in Answers, and each question asked is recorded in Messages.
 */
#include "MainWindowFixture.h"

#include "state/DocumentCommands.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "window/FrmSplash.h"
#include "window/Theme.h"
#include "window/Toolbox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

struct MainWindow : MainWindowFixture {};

TEST_F(MainWindow, StartsWithTheDocumentCommandsDisabled)
{
    Start();
    EXPECT_EQ(Window.windowTitle(), "Pictavo");
    EXPECT_FALSE(Window.mnuSave->isEnabled());
    EXPECT_FALSE(Window.mnuSaveAs->isEnabled());
    EXPECT_FALSE(Window.mnuUndo->isEnabled());
    EXPECT_FALSE(Window.mnuSelect->isEnabled());
    EXPECT_TRUE(Window.mnuToolBox->isChecked());
    EXPECT_EQ(Window.State.CurrentTool, -1);
    // ColorQuad lists blue, green, red, then alpha, so the primary colour is black and the
    // secondary is white.
    EXPECT_EQ(Window.State.PrimaryColor, (ColorQuad{0, 0, 0, 0}));
    EXPECT_EQ(Window.State.SecondaryColor, (ColorQuad{255, 255, 255, 0}));
    EXPECT_EQ(Window.State.StampSize, 4);
    EXPECT_TRUE(Window.State.StampClears);
    EXPECT_EQ(Window.State.EraserSize, 4);
    EXPECT_FALSE(Window.State.ImageLoaded);
    EXPECT_EQ(Window.palette().color(QPalette::Window), ThemeColor);
}

TEST_F(MainWindow, SplashShowsTheStartUpStepsInOrder)
{
    Start();
    // History records every message the splash showed, so the order of the start-up steps is
    // checked, and the splash must have hidden itself after the last one.
    EXPECT_EQ(Window.Splash->History,
              QStringList({"Loading...", "Initializing Program...", "Initializing Sprays...",
                           "Initializing Filters...", "Setting Up Colors...", "Preparing Tools..."}));
    EXPECT_FALSE(Window.Splash->isVisible());
}

TEST_F(MainWindow, MenusCarryTheirCaptionsAndShortcuts)
{
    Start();
    QStringList captions;
    // The marks of the keys that open each menu (Alt and the underlined letter) aside.
    for (QAction* menu : Window.menuBar()->actions()) captions << QString(menu->text()).remove('&');
    EXPECT_EQ(captions,
              QStringList({"File", "Edit", "Image", "View", "Select", "Filters", "Blending Tools", "Window", "Help"}));
    EXPECT_EQ(Window.mnuUndo->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(Window.mnuReuseFilter->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_EQ(Window.mnuFilters->shortcut(), QKeySequence("Ctrl+V"));
    EXPECT_EQ(Window.mnuImgBlend->shortcut(), QKeySequence("Ctrl+I"));
    EXPECT_EQ(Window.mnuSaveAs->text(), "Save As ...");
    EXPECT_EQ(Window.mnuLoadMask->text(), "Load Selection Mask from file");
    EXPECT_EQ(Window.mnuFilterCreater->text(), "Filter Creater");
}

TEST_F(MainWindow, ToolboxItemHidesAndShowsItAtTwentyTwenty)
{
    Start();
    // The toolbox is moved away first, so the check below shows that showing it again puts it back
    // at 20, 20 rather than where it was.
    Window.MainTools->move(300, 200);
    Window.mnuToolBox->trigger();
    EXPECT_FALSE(Window.MainTools->isVisible());
    EXPECT_FALSE(Window.mnuToolBox->isChecked());
    Window.mnuToolBox->trigger();
    EXPECT_TRUE(Window.MainTools->isVisible());
    EXPECT_TRUE(Window.mnuToolBox->isChecked());
    EXPECT_EQ(Window.MainTools->pos(), QPoint(20, 20));
}

TEST_F(MainWindow, TitleStripDragKeepsTheGrabPointUnderThePointer)
{
    Start();
    QLabel* title = Window.MainTools->ToolsTitle;
    const QPoint start = Window.MainTools->pos();
    // A press on the title strip arms the drag as state 2; the first move only records the grab
    // point and changes the state to 1; later moves shift the toolbox by how far the pointer has
    // gone from that point.
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(Window.MainTools->ToolboxDragState, 2);
    QTest::mouseMove(title, QPoint(10, 5));  // takes up the grab point, no movement yet
    EXPECT_EQ(Window.MainTools->ToolboxDragState, 1);
    EXPECT_EQ(Window.MainTools->pos(), start);
    // The event is built by hand so that the move reports the left button held; going from the
    // grab point 10, 5 to 40, 25 moves the toolbox by 30, 20.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 25), title->mapToGlobal(QPointF(40, 25)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(title, &move);
    EXPECT_EQ(Window.MainTools->pos(), start + QPoint(30, 20));
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(40, 25));
    EXPECT_EQ(Window.MainTools->ToolboxDragState, 0);
}

TEST_F(MainWindow, PressAndReleaseWithoutMoveLeavesTheToolbox)
{
    Start();
    const QPoint start = Window.MainTools->pos();
    // A click is a press and a release with no move between them, so no grab point is taken and
    // the toolbox stays put.
    QTest::mouseClick(Window.MainTools->ToolsTitle, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(Window.MainTools->pos(), start);
    EXPECT_EQ(Window.MainTools->ToolboxDragState, 0);
}

struct Quitting : MainWindowFixture {
    Quitting()
    {
        Start();
        Window.State.ImageLoaded = true;
        // CreateDocument takes the last indices, so 3, 3 gives a 4 x 4 picture.
        CreateDocument(Window.State, 3, 3);
        Window.State.ImageTitle = "New_Image";
        Window.State.ImageSaved = false;
    }
    bool Close()
    {
        // A QCloseEvent starts out accepted, so the close handler has to ignore it to keep the
        // window open.
        QCloseEvent event;
        QApplication::sendEvent(&Window, &event);
        return event.isAccepted();
    }
};

TEST_F(Quitting, NoTitleClosesWithoutAQuestion)
{
    // An empty title counts as nothing to save, even though the document is loaded and unsaved.
    Window.State.ImageTitle.clear();
    EXPECT_TRUE(Close());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Quitting, CancelKeepsTheWindowAndTheDocument)
{
    Answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(Close());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], std::make_pair(std::string("Do You Wish to Save your Changes?"), std::string("Save?")));
    EXPECT_TRUE(Window.State.ImageLoaded);
}

TEST_F(Quitting, NoEndsWithoutSaving)
{
    Answers = {MessageAnswer::No};
    EXPECT_TRUE(Close());
    // One question was asked, and No lets the window close without saving.
    EXPECT_EQ(Messages.size(), 1u);
}

TEST_F(Quitting, YesSavesAndStaysOpenWhenTheSaveDoesNotHappen)
{
    Answers = {MessageAnswer::Yes};
    // The save dialog is cancelled: nothing was written, so the program must stay.
    EXPECT_FALSE(Close());
    EXPECT_FALSE(Window.State.ImageSaved);
}

TEST_F(Quitting, ASavedDocumentClosesWithoutAQuestion)
{
    // With ImageSaved set there is nothing to lose, so no question is asked.
    Window.State.ImageSaved = true;
    EXPECT_TRUE(Close());
    EXPECT_TRUE(Messages.empty());
}

// A long loop paused in a yield: the question comes before anything stops it.
TEST_F(Quitting, ClosingDuringALoopAsksFirstAndCancelLeavesTheLoopGoing)
{
    // Busy stands for a long loop in progress; no loop really runs here, so the test clears Busy
    // by hand at the end.
    Window.State.Busy = true;
    Answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(Close());
    EXPECT_EQ(Messages.size(), 1u);
    // Cancel keeps the loop going, so no stop is requested.
    EXPECT_FALSE(Window.State.CancelRequested);
    Window.State.Busy = false;
}

TEST_F(Quitting, ClosingDuringALoopAnsweredNoStopsTheLoopBeforeTheWindowGoes)
{
    Window.State.Busy = true;
    Answers = {MessageAnswer::No};
    EXPECT_FALSE(Close());  // the window closes once the loop has ended
    EXPECT_EQ(Messages.size(), 1u);
    // No requests the stop through CancelRequested, while this close event itself is refused.
    EXPECT_TRUE(Window.State.CancelRequested);
    Window.State.Busy = false;
}

TEST_F(MainWindow, CanvasShowsThePictureFlippedUpright)
{
    Start();
    // The canvas is 40 x 30, and the 4 x 2 picture at zoom 2 covers 8 x 4 of it, centred.
    Window.Back->resize(40, 30);
    AppState& s = Window.State;
    s.ImageLoaded = true;
    CreateDocument(s, 3, 1);  // 4 x 2 pixels
    // ImagePixels rows count up from the bottom, so row 1 of a 2 row picture is the top one.
    s.ImagePixels(0, 1) = ColorQuad{0, 0, 255, 0};  // top-left red
    s.ImagePixels(3, 0) = ColorQuad{255, 0, 0, 0};  // bottom-right blue
    s.Zoom = 2;
    Redraw(s);
    const QImage& frame = Window.Back->Frame();
    const int left = 20 - 3, top = 15 - 1;  // nearest((40 - 3 * 2) / 2), nearest((30 - 1 * 2) / 2)
    EXPECT_EQ(QColor(frame.pixel(left, top)), QColor(255, 0, 0));
    // At zoom 2 each picture pixel is a 2 x 2 block, so left + 1, top + 1 is still the red pixel,
    // and left + 7, top + 3 is the far corner of the blue one.
    EXPECT_EQ(QColor(frame.pixel(left + 1, top + 1)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(frame.pixel(left + 7, top + 3)), QColor(0, 0, 255));
    // left + 2 starts the second picture column, which still holds the new document's white.
    EXPECT_EQ(QColor(frame.pixel(left + 2, top)), QColor(255, 255, 255));
    // One pixel past the picture on either side, the canvas shows its grey background.
    EXPECT_EQ(QColor(frame.pixel(left - 1, top)), CanvasGrey);
    EXPECT_EQ(QColor(frame.pixel(left + 8, top + 4)), CanvasGrey);
}

}  // namespace
