#include "MainWindowFixture.h"

#include "state/DocumentCommands.h"
#include "files/PictureFiles.h"
#include "document/Rounding.h"
#include "state/History.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "window/ProgressStrip.h"
#include "window/Toolbox.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterLibrary.h"
#include "filters/ui/FrmFilter.h"
#include "tools/ToolDispatch.h"
#include "state/ViewControl.h"
#include "tools/ui/FrmImageBlend.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QStatusBar>

#include <cstring>

namespace {

// A started window with a picture of known colours: pixel (x, y) holds red x, green y.
struct CanvasView : MainWindowFixture {
    void StartWithPicture(int32_t width, int32_t height)
    {
        Start();
        Window.State.ImageTitle = "Test";
        ASSERT_TRUE(NewPicture(Window.State, width - 1, height - 1));
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y)
                Window.State.ImagePixels(x, y) = ColorQuad{7, static_cast<uint8_t>(y), static_cast<uint8_t>(x), 255};
        StartHistory(Window.State, "Open: test");  // as if opened with these pixels
        Redraw(Window.State);
    }
    void MoveTo(QPoint point, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(point), Window.Back->mapToGlobal(QPointF(point)), Qt::NoButton,
                         buttons, {});
        QApplication::sendEvent(Window.Back, &move);
    }
    void ClickTool(int index) { QTest::mouseClick(Window.MainTools->Tool[index], Qt::LeftButton); }
    QColor FrameAt(QPoint point) const { return QColor(Window.Back->Frame().pixel(point)); }
    // The canvas pixel over the middle of picture pixel (x, y), whatever the zoom.
    QPoint CanvasOf(int32_t x, int32_t y) const
    {
        const AppState& s = Window.State;
        return QPoint(ImageScreenLeft(s) + int((x + 0.5) * s.Zoom),
                      ImageScreenTop(s) + int((s.ImageHeight - y + 0.5) * s.Zoom));
    }
};

TEST_F(CanvasView, ZoomClicksKeepTheClickedPixelUnderThePointer)
{
    StartWithPicture(200, 150);
    // Each click over another pixel near the middle, off the canvas's centre.
    const int tools[] = {0, 0, 0, 1, 0, 1, 1, 0, 1, 1};
    for (int i = 0; i < 10; ++i) {
        ClickTool(tools[i]);
        const QPoint p = CanvasOf(100 + 3 * i - 12, 75 + (i % 3) * 4 - 5);
        const int32_t column = PixelColumnAt(Window.State, p.x()), row = PixelRowAt(Window.State, p.y());
        ASSERT_GE(column, 0);
        ASSERT_GE(row, 0);
        QTest::mouseClick(Window.Back, Qt::LeftButton, {}, p);
        EXPECT_EQ(PixelColumnAt(Window.State, p.x()), column) << "click " << i;
        EXPECT_EQ(PixelRowAt(Window.State, p.y()), row) << "click " << i;
        // The frame shows that very pixel there: red is its column, green its row.
        EXPECT_EQ(FrameAt(p), QColor(column, row, 7)) << "click " << i;
    }
    EXPECT_EQ(Window.State.Zoom, 1.0f);
}

TEST_F(CanvasView, FitInWindowAndActualPixels)
{
    Start();
    ASSERT_EQ(Window.mnuFitWindow->shortcut(), QKeySequence("Ctrl+0"));
    ASSERT_EQ(Window.mnuActualPixels->shortcut(), QKeySequence("Ctrl+1"));
    const QSize canvas = Window.Back->size();
    // Larger than the canvas: New shows it fitted and centred.
    ASSERT_TRUE(NewPicture(Window.State, canvas.width() * 2 - 1, canvas.height() * 2 - 1));
    EXPECT_NEAR(Window.State.Zoom, 0.5, 1e-6);
    EXPECT_EQ(Window.StatusZoom->text(), "50%");
    Window.mnuActualPixels->trigger();
    EXPECT_EQ(Window.State.Zoom, 1.0f);
    EXPECT_EQ(Window.StatusZoom->text(), "100%");
    EXPECT_EQ(FrameAt(QPoint(0, 0)), QColor(255, 255, 255));  // the middle of a larger picture
    Window.mnuFitWindow->trigger();
    const int left = ImageScreenLeft(Window.State), top = ImageScreenTop(Window.State);
    const int width = RoundToInt((Window.State.ImageWidth + 1.0) * Window.State.Zoom);
    const int height = RoundToInt((Window.State.ImageHeight + 1.0) * Window.State.Zoom);
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(left + width, canvas.width());
    EXPECT_LE(top + height, canvas.height());
    EXPECT_TRUE(width == canvas.width() || height == canvas.height());
    EXPECT_LE(std::abs(left - (canvas.width() - left - width)), 1);  // centred
    EXPECT_LE(std::abs(top - (canvas.height() - top - height)), 1);
}

TEST_F(CanvasView, StatusBarReadsThePixelUnderThePointerWithCyFromTheBottom)
{
    StartWithPicture(120, 80);
    EXPECT_TRUE(Window.statusBar()->isVisible());
    EXPECT_EQ(Window.StatusZoom->text(), "100%");
    EXPECT_EQ(Window.StatusSize->text(), QString("120 \u00d7 80"));
    // The top-left pixel is cy 79: filters count rows from the bottom.
    MoveTo(CanvasOf(0, 79));
    EXPECT_EQ(Window.StatusPosition->text(), "cx 0, cy 79");
    EXPECT_EQ(Window.StatusColor->text(), "A 255  R 0  G 79  B 7");
    MoveTo(CanvasOf(37, 5));
    EXPECT_EQ(Window.StatusPosition->text(), "cx 37, cy 5");
    EXPECT_EQ(Window.StatusColor->text(), "A 255  R 37  G 5  B 7");
    MoveTo(QPoint(2, 2));  // grey around the picture
    EXPECT_EQ(Window.StatusPosition->text(), "");
    EXPECT_EQ(Window.StatusColor->text(), "");
    // The reading follows a zoom at once.
    ClickTool(0);
    QTest::mouseClick(Window.Back, Qt::LeftButton, {}, CanvasOf(37, 5));
    EXPECT_EQ(Window.StatusZoom->text(), "200%");
    MoveTo(CanvasOf(37, 5));
    EXPECT_EQ(Window.StatusPosition->text(), "cx 37, cy 5");
}

TEST_F(CanvasView, CtrlWheelZoomsAboutThePointerAndMiddleDragPans)
{
    StartWithPicture(200, 150);
    const QPoint p = CanvasOf(150, 30);
    QWheelEvent wheel(QPointF(p), Window.Back->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Window.Back, &wheel);
    EXPECT_EQ(Window.State.Zoom, 2.0f);
    EXPECT_EQ(PixelColumnAt(Window.State, p.x()), 150);
    EXPECT_EQ(PixelRowAt(Window.State, p.y()), 30);

    ClickTool(3);  // even with the spray chosen, the middle button only pans
    const PixelGrid before = Window.State.ImagePixels;
    const int left = ImageScreenLeft(Window.State);
    QTest::mousePress(Window.Back, Qt::MiddleButton, {}, QPoint(300, 200));
    MoveTo(QPoint(340, 200), Qt::MiddleButton);
    QTest::mouseRelease(Window.Back, Qt::MiddleButton, {}, QPoint(340, 200));
    EXPECT_EQ(ImageScreenLeft(Window.State), left + 40);
    EXPECT_EQ(std::memcmp(before.Data(), Window.State.ImagePixels.Data(), before.Size() * sizeof(ColorQuad)), 0);
}

TEST_F(CanvasView, SelectionOverlayShowsWithEveryToolAndFollowsUndo)
{
    StartWithPicture(200, 150);
    for (int32_t x = 0; x < 200; ++x)
        for (int32_t y = 0; y < 150; ++y) Window.State.ImagePixels(x, y) = ColorQuad{0, 200, 0, 255};  // green
    StartHistory(Window.State, "Open: green");
    Redraw(Window.State);
    // Leave the left half out with the marking tool.
    ClickTool(5);
    Window.State.StampSize = 16;
    QTest::mouseClick(Window.Back, Qt::LeftButton, {}, CanvasOf(20, 75));
    const QPoint outside = CanvasOf(30, 75), inside = CanvasOf(170, 75);
    EXPECT_EQ(Window.State.SelectionMask(30, 75), 0.0f);
    EXPECT_EQ(FrameAt(inside), QColor(0, 200, 0));  // selected green shows as it is
    EXPECT_NE(FrameAt(outside), QColor(0, 200, 0));  // left out: veiled
    EXPECT_NE(FrameAt(outside + QPoint(4, 0)), FrameAt(outside));  // in stripes

    // Paint over everything with the eraser: only the selected part changes.
    ClickTool(4);
    Window.State.EraserSize = 6;
    QTest::mouseClick(Window.Back, Qt::LeftButton, {}, CanvasOf(170, 75));
    EXPECT_EQ(FrameAt(inside), QColor(255, 255, 255));
    EXPECT_NE(FrameAt(outside), QColor(0, 200, 0));  // the veil is there with the eraser too
    Window.mnuUndo->trigger();
    EXPECT_EQ(FrameAt(inside), QColor(0, 200, 0));  // the picture is back at once ...
    EXPECT_NE(FrameAt(outside), QColor(0, 200, 0));  // ... still under the veil

    // Ctrl+A is Select All, and the veil goes at once.
    EXPECT_EQ(Window.mnuSelAll->shortcut(), QKeySequence("Ctrl+A"));
    Window.mnuSelAll->trigger();
    EXPECT_EQ(FrameAt(outside), QColor(0, 200, 0));
    Window.mnuSelInv->trigger();
    EXPECT_NE(FrameAt(inside), QColor(0, 200, 0));
}

TEST_F(CanvasView, AFastStrokeLeavesNoGap)
{
    StartWithPicture(200, 150);
    ClickTool(4);
    Window.State.EraserSize = 1;
    QTest::mousePress(Window.Back, Qt::LeftButton, {}, CanvasOf(10, 75));
    MoveTo(CanvasOf(190, 75), Qt::LeftButton);
    QTest::mouseRelease(Window.Back, Qt::LeftButton, {}, CanvasOf(190, 75));
    for (int32_t x = 10; x <= 190; ++x) EXPECT_EQ(Window.State.ImagePixels(x, 75).Alpha, 0) << x;
    Window.mnuUndo->trigger();
    for (int32_t x = 10; x <= 190; ++x) ASSERT_EQ(Window.State.ImagePixels(x, 75).Alpha, 255) << x;
}

TEST_F(CanvasView, FootprintOutlineHasTheToolsSizeAtTheZoom)
{
    StartWithPicture(200, 150);
    ClickTool(3);
    MoveTo(CanvasOf(100, 75));
    EXPECT_EQ(Window.Back->FootprintSide(), 64.0);
    ClickTool(4);
    EXPECT_EQ(Window.Back->FootprintSide(), 64.0);  // 16 x eraser size 4
    ClickTool(5);
    EXPECT_EQ(Window.Back->FootprintSide(), 16.0);  // marking size 4: 16 pixels
    Window.State.Zoom = 2;
    Redraw(Window.State);
    EXPECT_EQ(Window.Back->FootprintSide(), 32.0);
    ClickTool(2);
    EXPECT_EQ(Window.Back->FootprintSide(), 0.0);
}

// A filter library of one filter that the tests run.
void WriteOneFilter(const QString& folder, const char* list)
{
    QDir(folder).mkpath("Filters");
    QFile program(folder + "/Filters/Dark.fil");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("\"mov\",\"r2\",\"0\"\r\n");
    program.close();
    QFile ini(folder + "/Filters.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(list);
}

TEST_F(CanvasView, CommandsThatMustWaitAreGreyedDuringARun)
{
    WriteOneFilter(Folder.path(), "\"Dark.fil\"\r\n");
    StartWithPicture(300, 300);
    LoadFilterLibrary(Window.State);
    Window.mnuFilters->trigger();
    Window.FilterList->hide();
    Window.State.LastFilterIndex = 1;  // as after a run from the list: Reuse Filter has one
    Window.ShowBusy(false);
    Window.mnuOpenRecent->addAction("/pictures/earlier.png");
    std::vector<QAction*> waiting = {Window.mnuNew,  Window.mnuOpen,         Window.mnuSave,
                                     Window.mnuSaveAs, Window.mnuUndo,       Window.mnuClear,
                                     Window.mnuReuseFilter, Window.mnuImgBlend,
                                     Window.mnuOpenRecent->menuAction()};
    std::vector<bool> during;
    bool selectDuring = true, applyDuring = true, percentShown = false;
    // As the run starts, after the window has greyed what must wait for it.
    QObject::connect(&Window, &FrmMain::BusyShown, &Window, [&](bool busy) {
        if (!busy) return;
        for (QAction* action : waiting) during.push_back(action->isEnabled());
        selectDuring = Window.mnuSelect->isEnabled();
        applyDuring = Window.FilterList->cmdApply->isEnabled();
        const QLabel* percent = Window.FilterFrame->ProgressPercent;
        percentShown = Window.FilterFrame->isVisible() && percent->text() == "0%";
    });
    ApplyFilter(Window.State, 1);
    EXPECT_EQ(during, std::vector<bool>(waiting.size(), false));
    EXPECT_FALSE(selectDuring);
    EXPECT_FALSE(applyDuring);
    EXPECT_TRUE(percentShown);
    for (QAction* action : waiting) EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_TRUE(Window.mnuSelect->isEnabled());
    EXPECT_TRUE(Window.FilterList->cmdApply->isEnabled());
    EXPECT_EQ(Window.State.ImagePixels(5, 5).Red, 0);
}

TEST_F(CanvasView, ProgressFillStandsOutAndShowsAPercentage)
{
    Start();
    ProgressStrip* strip = Window.FilterFrame;
    strip->show();
    Window.Ui.SetProgressWidth(RoundToInt(strip->ProgressBar->width() / 4.0));
    EXPECT_EQ(strip->ProgressPercent->text(), "25%");
    const QColor fill = strip->ProgressStatus->palette().color(QPalette::Window);
    const QColor around = strip->palette().color(QPalette::Window);
    // Far from the strip's own colour and from the white bar.
    auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    EXPECT_GT(distance(fill, around), 150);
    EXPECT_GT(distance(fill, Qt::white), 150);
}

}  // namespace
