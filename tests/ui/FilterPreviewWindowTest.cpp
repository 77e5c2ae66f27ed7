/*
 * Tests the filter creator's live preview on the main canvas. The fixture starts a window holding
 * a saved, grey 201 x 151 picture, opens the filter creator and keeps a pointer to it. Each test
 * types source into TCode, turns on chkPreview and waits for LivePreview::Shown. It then reads the
 * canvas through grab(), which shows what is drawn rather than the document's pixels. Between them
 * the tests check that the preview never changes the picture, the history or the saved flag. They
 * also check that it matches Apply Filter when zoomed out, keeps the last good result on error,
 * follows the view, handles seeds, compiles off the window's thread, drops stale compiles and
 * turns declared parameters into sliders.
 */
#include "MainWindowFixture.h"
#include "SavedGreyPicture.h"

#include "files/PictureFiles.h"
#include "state/History.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "compiler/CompileFilter.h"
#include "compiler/CompileProgram.h"
#include "compiler/NormalizeSource.h"
#include "compiler/ui/CodeEditor.h"
#include "filters/ApplyFilter.h"
#include "compiler/ui/FrmFilterCreater.h"
#include "compiler/ui/LivePreview.h"
#include "filters/ui/ParameterSliders.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSlider>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstring>

namespace {

// Sets every pixel to pure green, so the canvas middle reads (0, 255, 0) against the grey (128,
// 128, 128) of the plain view.
const char* const GreenProgram = "Main ()\n{\n   red = 0;\n   green = 255;\n   blue = 0;\n};\n";
// Reads rand1, which makes the preview show its seed controls and lets a new seed change the
// picture.
const char* const NoiseProgram = "Main ()\n{\n   red = rand1*255;\n};\n";

// A started window with a 201 x 151 picture: grey, one change undoable, saved.
struct FilterPreviewWindow : MainWindowFixture {
    const ColorQuad Grey{128, 128, 128, 255};
    // Stays null until the constructor triggers the menu; it is then taken from
    // Window.FilterCreater.
    FrmFilterCreater* Creator = nullptr;

    FilterPreviewWindow()
    {
        QDir(Folder.path()).mkdir("Filters");
        Start();
        EXPECT_TRUE(MakeSavedGreyPicture(Window.State, Grey));
        Window.mnuFilterCreater->trigger();
        // Lets the creator window be built before its pointer is read.
        QApplication::processEvents();
        Creator = Window.FilterCreater;
    }

    // The colour the canvas shows in its middle, where the picture lies.
    QColor CanvasMiddle()
    {
        const QImage shown = Window.Back->grab().toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }

    // Waits for the preview of the code now in the box.
    bool PreviewArrives()
    {
        // Works only because the preview arrives later from the event loop. A Shown signal sent
        // before this spy exists would be missed, and wait() returns false after 5 s.
        QSignalSpy shown(Creator->Preview, &LivePreview::Shown);
        return shown.wait(5000);
    }
};

TEST_F(FilterPreviewWindow, PreviewOnAndOffLeavesTheDocumentAsItWas)
{
    AppState& state = Window.State;
    const PixelGrid pixels = state.ImagePixels;
    const size_t steps = state.History.Steps.size();
    // Checked first, so that the later check shows the preview left undo available.
    ASSERT_TRUE(state.UndoAvailable);

    Creator->TCode->setPlainText(GreenProgram);
    Creator->chkPreview->setChecked(true);
    ASSERT_TRUE(PreviewArrives());
    EXPECT_TRUE(Window.Back->PreviewShown());
    EXPECT_EQ(CanvasMiddle(), QColor(0, 255, 0));

    // Checked without waiting: turning the preview off removes it before setChecked returns.
    Creator->chkPreview->setChecked(false);
    EXPECT_FALSE(Window.Back->PreviewShown());
    EXPECT_EQ(CanvasMiddle(), QColor(128, 128, 128));

    EXPECT_TRUE(SameGrid(state.ImagePixels, pixels));
    EXPECT_EQ(state.History.Steps.size(), steps);
    EXPECT_TRUE(state.UndoAvailable);
    EXPECT_TRUE(Window.mnuUndo->isEnabled());
    EXPECT_TRUE(state.ImageSaved);
    EXPECT_TRUE(Messages.empty());
}

// Zoomed out, the canvas draws some of the pixels; the preview shows each of them exactly as
// Apply Filter then leaves it (at 31 % a preview of every third pixel showed its neighbour's).
TEST_F(FilterPreviewWindow, ZoomedOutEveryPointShowsWhatApplyGivesThere)
{
    AppState& state = Window.State;
    // ImageWidth and ImageHeight are the last indices (200 and 150 here), hence the <=. The red
    // channel wraps in uint8_t; for example x = 40, y = 10 gives 310, which becomes 54.
    // Neighbouring pixels therefore differ, and a preview showing a neighbour's pixel would stand
    // out.
    for (int32_t x = 0; x <= state.ImageWidth; ++x)
        for (int32_t y = 0; y <= state.ImageHeight; ++y)
            state.ImagePixels(x, y) = ColorQuad{uint8_t(x * 7 + y * 3), 0, 0, 125};
    state.Zoom = 0.31f;
    Redraw(state);
    // Writes each point's coordinates into red and green, so every pixel's colour depends on where
    // it is.
    const char* const source = "Main ()\n{\n   red = cx;\n   green = cy;\n};\n";
    Creator->TCode->setPlainText(source);
    Creator->chkPreview->setChecked(true);
    ASSERT_TRUE(PreviewArrives());
    const QImage previewed = Window.Back->grab().toImage();

    Creator->chkPreview->setChecked(false);
    // The same source is compiled directly and applied as filter 1 of a one-entry table, so the
    // two grabs can be compared point by point.
    const CompiledProgram compiled = CompileToProgram(UnifyLineBreaks(source));
    ASSERT_TRUE(compiled.Ok);
    state.FilterTable = {compiled.Program};
    state.FilterCount = 1;
    ApplyFilter(state, 1);
    const QImage applied = Window.Back->grab().toImage();

    ASSERT_EQ(previewed.size(), applied.size());
    // The picture rectangle is 201 x 0.31 = 62.31, shown as 62 wide, and 151 x 0.31 = 46.81, shown
    // as 47 high.
    const QRect picture(ImageScreenLeft(state), ImageScreenTop(state), 62, 47);  // 201 x 151 at 31 %
    int differing = 0;
    for (int y = picture.top(); y <= picture.bottom(); ++y)
        for (int x = picture.left(); x <= picture.right(); ++x)
            differing += previewed.pixel(x, y) != applied.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // Rules out a match between two plain grey canvases.
    EXPECT_NE(previewed.pixel(picture.center()), qRgb(128, 128, 128));
}

TEST_F(FilterPreviewWindow, ABrokenSourceKeepsTheLastGoodPreviewAndSaysWhy)
{
    Creator->TCode->setPlainText(GreenProgram);
    Creator->chkPreview->setChecked(true);
    ASSERT_TRUE(PreviewArrives());
    EXPECT_TRUE(Creator->PreviewMessage->text().isEmpty());

    // The spy is set up before the broken source goes in, so the error signal cannot be missed.
    QSignalSpy error(Creator->Preview, &LivePreview::ErrorChanged);
    Creator->TCode->setPlainText("Main ()\n{\n   red = (rand1*255);\n};\n");
    ASSERT_TRUE(error.wait(5000));
    EXPECT_EQ(Creator->PreviewMessage->text(), "Line 3, column 10: parentheses around fewer than two operations");
    // The broken source does not remove the preview: the green result of the last good source
    // stays.
    EXPECT_TRUE(Window.Back->PreviewShown());
    EXPECT_EQ(CanvasMiddle(), QColor(0, 255, 0));

    // Put right, the preview follows and the message goes.
    Creator->TCode->setPlainText("Main ()\n{\n   red = 255;\n   green = 0;\n   blue = 0;\n};\n");
    ASSERT_TRUE(PreviewArrives());
    EXPECT_TRUE(Creator->PreviewMessage->text().isEmpty());
    EXPECT_EQ(CanvasMiddle(), QColor(255, 0, 0));
}

TEST_F(FilterPreviewWindow, CancelGivesBackThePlainViewAndReopeningPreviewsAgain)
{
    Creator->TCode->setPlainText(GreenProgram);
    Creator->chkPreview->setChecked(true);
    ASSERT_TRUE(PreviewArrives());
    QTest::mouseClick(Creator->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(Window.Back->PreviewShown());
    EXPECT_EQ(CanvasMiddle(), QColor(128, 128, 128));

    Window.mnuFilterCreater->trigger();
    // The checkbox keeps its state across closing, so reopening previews again without being
    // turned on.
    EXPECT_TRUE(Creator->chkPreview->isChecked());
    ASSERT_TRUE(PreviewArrives());
    EXPECT_EQ(CanvasMiddle(), QColor(0, 255, 0));
    Creator->close();
    EXPECT_FALSE(Window.Back->PreviewShown());
}

TEST_F(FilterPreviewWindow, TheViewFollowsZoomAndPan)
{
    Creator->TCode->setPlainText(GreenProgram);
    Creator->chkPreview->setChecked(true);
    ASSERT_TRUE(PreviewArrives());
    Window.State.Zoom = 4;
    Window.State.ViewOffset = ViewPoint{60, -30};
    Redraw(Window.State);
    // The change of zoom and offset must bring a new preview, not just move the old one.
    ASSERT_TRUE(PreviewArrives());
    EXPECT_EQ(CanvasMiddle(), QColor(0, 255, 0));
}

TEST_F(FilterPreviewWindow, ASeedShowsOnlyForRandomProgramsAndNewSeedDrawsAnother)
{
    Creator->TCode->setPlainText(GreenProgram);
    Creator->chkPreview->setChecked(true);
    ASSERT_TRUE(PreviewArrives());
    EXPECT_FALSE(Creator->lblSeed->isVisible());
    EXPECT_FALSE(Creator->cmdNewSeed->isVisible());

    Creator->TCode->setPlainText(NoiseProgram);
    ASSERT_TRUE(PreviewArrives());
    EXPECT_TRUE(Creator->lblSeed->isVisible());
    EXPECT_TRUE(Creator->cmdNewSeed->isVisible());
    EXPECT_EQ(Creator->lblSeed->text(), QString("Seed: %1").arg(Creator->Preview->Seed()));
    const QImage first = Window.Back->grab().toImage();

    // Another seed, other random numbers; the same seed, the same picture.
    const uint32_t seed = Creator->Preview->Seed();
    QTest::mouseClick(Creator->cmdNewSeed, Qt::LeftButton);
    // A new seed can by chance equal the old one, so one more click is allowed before requiring a
    // difference.
    if (Creator->Preview->Seed() == seed) QTest::mouseClick(Creator->cmdNewSeed, Qt::LeftButton);
    ASSERT_NE(Creator->Preview->Seed(), seed);
    EXPECT_EQ(Creator->lblSeed->text(), QString("Seed: %1").arg(Creator->Preview->Seed()));
    ASSERT_TRUE(PreviewArrives());
    EXPECT_NE(Window.Back->grab().toImage(), first);
    // Going back to the first seed must reproduce the first picture exactly.
    Creator->Preview->SetSeed(seed);
    ASSERT_TRUE(PreviewArrives());
    EXPECT_EQ(Window.Back->grab().toImage(), first);
}

TEST_F(FilterPreviewWindow, AKeyReturnsAtOnceAndThePreviewFollowsLater)
{
    Creator->chkPreview->setChecked(true);
    ASSERT_TRUE(PreviewArrives());
    QSignalSpy shown(Creator->Preview, &LivePreview::Shown);
    QTest::keyClicks(Creator->TCode, "red=0;");
    // The key has been handled; the preview waits for the quiet time and runs beside.
    EXPECT_EQ(shown.count(), 0);
    // Pending reports a preview waiting for the quiet time, right after the keys were handled.
    EXPECT_TRUE(Creator->Preview->Pending());
    EXPECT_TRUE(shown.wait(5000));
}

}  // namespace

namespace {

// A source whose compile takes a good while and ends in an error. The window's event loop
// keeps turning while it compiles (it is compiled off the window's thread): no gap between
// turns comes near the compile's own time, measured here first. An edit made meanwhile is
// taken, and the stale compile's error never shows.
TEST_F(FilterPreviewWindow, TheWindowAnswersWhileALongSourceCompilesAndAStaleCompileIsDropped)
{
    Creator->TCode->setPlainText(GreenProgram);
    Creator->chkPreview->setChecked(true);
    ASSERT_TRUE(PreviewArrives());

    std::string slow = "Main ()\n{\n   red = red";
    // Adds 200000 more "+ red" terms with a line break before every tenth one. The trailing " +"
    // makes the source fail, so the compile runs long and ends in an error.
    for (int i = 0; i < 200000; ++i) slow += i % 10 ? " + red" : "\n   + red";
    slow += " +;\n};\n";
    QElapsedTimer clock;
    clock.start();
    ASSERT_FALSE(CheckSource(UnifyLineBreaks(slow)).Ok);
    const qint64 compileTime = clock.elapsed();
    // Below 200 ms, a compile run on the window's thread could not be told apart from one run
    // beside it.
    if (compileTime < 200) GTEST_SKIP() << "the source compiles too fast here to tell (" << compileTime << " ms)";

    QSignalSpy errors(Creator->Preview, &LivePreview::ErrorChanged);
    qint64 lastTurn = 0, widestGap = 0;
    QTimer turns;
    // Fires every 10 ms while the event loop turns and records the widest gap between two turns.
    QObject::connect(&turns, &QTimer::timeout, [&] {
        widestGap = std::max(widestGap, clock.elapsed() - lastTurn);
        lastTurn = clock.elapsed();
    });
    Creator->TCode->setPlainText(QString::fromStdString(slow));
    // Restarted after the slow source goes in, so that lastTurn = 0 lines up with the first gap
    // measured.
    clock.restart();
    turns.start(10);
    // Halfway through the slow compile, good red source replaces it. The slow compile's error must
    // then never reach ErrorChanged.
    QTimer::singleShot(compileTime / 2, Creator, [&] {
        Creator->TCode->setPlainText("Main ()\n{\n   red = 255;\n   green = 0;\n   blue = 0;\n};\n");
    });
    // Allows 5 s plus three compile times for the good source's preview to arrive.
    ASSERT_TRUE(QSignalSpy(Creator->Preview, &LivePreview::Shown).wait(static_cast<int>(5000 + 3 * compileTime)));
    turns.stop();
    // A gap below half the compile time shows the compile did not block the event loop.
    EXPECT_LT(widestGap, compileTime / 2);
    EXPECT_EQ(CanvasMiddle(), QColor(255, 0, 0));
    // Each error signal sent in this time must carry an empty message, so the stale error never
    // shows.
    for (const QList<QVariant>& said : errors) EXPECT_EQ(said.at(0).toString(), QString()) << said.at(0).toString().toStdString();
}

}  // namespace

namespace {

// The parameters the code declares show as sliders that drive the preview, and follow the
// code as it is edited: a value the user chose stays while it still fits.
TEST_F(FilterPreviewWindow, DeclaredParametersShowAsSlidersThatDriveThePreview)
{
    // The body stays the same while only the declarations change in the edits below.
    const QString body = "main() {\n  red = red + amount;\n};\n";
    Creator->TCode->setPlainText("param amount (0, 100, 40);\n" + body);
    Creator->chkPreview->setChecked(true);
    ASSERT_TRUE(PreviewArrives());
    ParameterSliders* sliders = Creator->Parameters;
    ASSERT_EQ(sliders->Rows().size(), 1u);
    EXPECT_TRUE(sliders->isVisible());
    // The default 40 added to grey red 128 gives 168.
    EXPECT_EQ(CanvasMiddle(), QColor(168, 128, 128));

    const ParameterSliders::Row row = sliders->Rows().front();
    QSignalSpy shown(Creator->Preview, &LivePreview::Shown);
    // PositionOfValue converts the value 70 into a slider position using the row's scale; the
    // preview then shows 128 + 70 = 198.
    row.Slider->setValue(PositionOfValue(row.Parameter, row.Scale, 70));
    ASSERT_TRUE(shown.wait(5000));
    EXPECT_EQ(CanvasMiddle(), QColor(198, 128, 128));

    struct Edit {
        const char* Declarations;
        std::vector<float> Values;
        int Red;
    };
    // A renamed Amount with range 0 to 80 keeps 70, so matching ignores case. A range of 0 to 50
    // cannot hold 70 and falls back to the default 10, giving red 138. The last edit shows 40,
    // since the 70 was already dropped.
    const Edit edits[] = {
        {"param amount (0, 100, 40);\nparam other (0, 1, 0.5);\n", {70, 0.5f}, 198},  // kept beside a new one
        {"param Amount (0, 80, 40);\n", {70}, 198},                                   // still in range
        {"param amount (0, 50, 10);\n", {10}, 138},                                   // out of range: the default
        {"param amount (0, 100, 40);\n", {40}, 168},                                  // the default followed
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.Declarations);
        Creator->TCode->setPlainText(edit.Declarations + body);
        ASSERT_TRUE(PreviewArrives());
        EXPECT_EQ(sliders->Values(), edit.Values);
        EXPECT_EQ(CanvasMiddle(), QColor(edit.Red, 128, 128));
    }

    Creator->TCode->setPlainText(GreenProgram);
    ASSERT_TRUE(PreviewArrives());
    // A program without declarations leaves no rows, and the slider panel hides.
    EXPECT_TRUE(sliders->Rows().empty());
    EXPECT_FALSE(sliders->isVisible());
}

}  // namespace
