// Quitting while a filter run yields: the save question comes first, with the run paused
// as it was; Cancel lets the run go on, Yes and No stop it and then quit as usual, Yes
// saving the picture as it was before the run.
#include "MainWindowFixture.h"

#include "state/Operation.h"
#include "state/History.h"
#include "files/PictureFiles.h"
#include "state/View.h"
#include "files/TextFiles.h"
#include "window/CanvasWidget.h"
#include "window/ProgressStrip.h"
#include "filters/FilterDecoder.h"

#include <QAbstractButton>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace {

const ColorQuad Grey{100, 100, 100, 125};
const ColorQuad Inverted{155, 155, 155, 125};

// A titled, unsaved 400 x 400 grey picture and the Invert filter as the one to reuse; the
// run yields after every 4000 pixels, about 40 times.
struct QuitDuringRun : MainWindowFixture {
    QuitDuringRun()
    {
        Start();
        AppState& s = Window.State;
        std::string text;
        EXPECT_TRUE(ReadTextFile(std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/Invert.fil", text));
        FilterRecord invert;
        DecodeFilterProgram(text, invert);
        s.FilterTable = {invert};
        s.FilterCount = 1;
        s.LastFilterIndex = 1;
        Window.ShowBusy(false);  // Reuse Filter has a filter to repeat
        EXPECT_TRUE(CreateTitledPicture(s, "Sketch", 399, 399));
        Operation change(s, "Spray", OperationStep::Picture);  // painted grey, not saved
        s.ImagePixels.Fill(Grey);
        change.End();
        s.FilterRun.ChunkPixels = 4000;
        s.FilterRun.YieldInterval = std::chrono::nanoseconds(0);

        // What the program looked like each time the save question was up.
        const auto answer = Window.Ui.MessageHook;
        Window.Ui.MessageHook = [this, answer](const std::string& text, const std::string& title, MessageButtons b) {
            const AppState& state = Window.State;
            AskedWhileRunning.push_back(state.Busy && !state.CancelRequested &&
                                        state.ImagePixels(0, 0) == Inverted && state.ImagePixels(399, 399) == Grey);
            if (WhileAsking) std::exchange(WhileAsking, nullptr)();
            return answer(text, title, b);
        };
    }

    // Runs the filter and closes the window once the run has yielded for the first time.
    void CloseDuringTheRun()
    {
        QTimer::singleShot(0, &Window, [this] { Window.close(); });
        Window.mnuReuseFilter->trigger();
    }

    // Lets the window finish what the answer set going: true once it has closed.
    bool Closes(int withinMs = 5000) { return QTest::qWaitFor([this] { return !Window.isVisible(); }, withinMs); }

    bool AllPixelsAre(const ColorQuad& colour) const
    {
        const AppState& s = Window.State;
        for (int32_t x = 0; x <= s.ImageWidth; ++x)
            for (int32_t y = 0; y <= s.ImageHeight; ++y)
                if (s.ImagePixels(x, y) != colour) return false;
        return true;
    }

    std::vector<bool> AskedWhileRunning;
    std::function<void()> WhileAsking;  // done once, while the first question is up
};

TEST_F(QuitDuringRun, CancelAsksFirstAndTheRunGoesOnToTheEnd)
{
    Answers = {MessageAnswer::Cancel};
    CloseDuringTheRun();
    EXPECT_FALSE(Closes(300));
    EXPECT_EQ(AskedWhileRunning, std::vector<bool>{true});
    EXPECT_EQ(Messages[0].first, "Do You Wish to Save your Changes?");
    EXPECT_TRUE(AllPixelsAre(Inverted));
    EXPECT_FALSE(Window.State.Busy);
    EXPECT_FALSE(Window.FilterFrame->isVisible());
    EXPECT_TRUE(Window.State.UndoAvailable);
}

TEST_F(QuitDuringRun, NoStopsTheRunAndClosesWithoutAskingAgain)
{
    Answers = {MessageAnswer::No};
    CloseDuringTheRun();
    EXPECT_TRUE(Closes());
    EXPECT_EQ(AskedWhileRunning, std::vector<bool>{true});
    EXPECT_EQ(Window.State.ImagePixels(399, 399), Grey);  // stopped before the end
    EXPECT_FALSE(Window.State.Busy);
}

TEST_F(QuitDuringRun, YesStopsTheRunAndSavesThePictureAsItWasBeforeIt)
{
    const std::string target = PathOf("sketch.png");
    Answers = {MessageAnswer::Yes};
    Files = {FileChoice{target, "sketch.png"}};
    CloseDuringTheRun();
    EXPECT_TRUE(Closes());
    EXPECT_EQ(AskedWhileRunning, std::vector<bool>{true});
    const QImage saved(QString::fromStdString(target));
    ASSERT_EQ(saved.size(), QSize(400, 400));
    for (const QPoint& p : {QPoint(0, 0), QPoint(0, 399), QPoint(399, 0), QPoint(399, 399), QPoint(200, 200)})
        EXPECT_EQ(saved.pixel(p) & 0xffffff, qRgb(100, 100, 100) & 0xffffff) << p.x() << "," << p.y();
}

TEST_F(QuitDuringRun, YesWithoutASaveKeepsTheProgramWithThePictureAsBeforeTheRun)
{
    Answers = {MessageAnswer::Yes};  // and the Save As dialog is cancelled
    CloseDuringTheRun();
    EXPECT_FALSE(Closes(300));
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(AllPixelsAre(Grey));
    EXPECT_FALSE(Window.State.ImageSaved);
    EXPECT_FALSE(Window.State.Busy);
    EXPECT_FALSE(Window.FilterFrame->isVisible());
}

// The run is a change the file does not hold: the question comes although the picture was
// saved, Cancel lets the run finish, and Yes takes it back without writing the file again.
TEST_F(QuitDuringRun, ASavedPictureIsAskedAboutTooAndCancelLetsTheRunGoOn)
{
    MarkHistorySaved(Window.State);
    Answers = {MessageAnswer::Cancel};
    CloseDuringTheRun();
    EXPECT_FALSE(Closes(300));
    EXPECT_EQ(AskedWhileRunning, std::vector<bool>{true});
    EXPECT_TRUE(AllPixelsAre(Inverted));
    EXPECT_FALSE(Window.State.Busy);
}

TEST_F(QuitDuringRun, YesOnASavedPictureTakesTheRunBackAndClosesWithoutWriting)
{
    MarkHistorySaved(Window.State);
    Window.State.ImagePath = PathOf("sketch.png");
    Answers = {MessageAnswer::Yes};
    CloseDuringTheRun();
    EXPECT_TRUE(Closes());
    EXPECT_EQ(AskedWhileRunning, std::vector<bool>{true});
    EXPECT_TRUE(AllPixelsAre(Grey));
    EXPECT_FALSE(std::filesystem::exists(Window.State.ImagePath));
}

TEST_F(QuitDuringRun, NoSecondRunNorSecondQuestionWhileTheQuestionIsUp)
{
    Answers = {MessageAnswer::Cancel};
    WhileAsking = [this] {
        Window.mnuReuseFilter->trigger();  // a second run would turn pixels back to grey
        Window.close();
        QApplication::processEvents();
    };
    CloseDuringTheRun();
    EXPECT_FALSE(Closes(300));
    EXPECT_EQ(AskedWhileRunning, std::vector<bool>{true});
    EXPECT_TRUE(AllPixelsAre(Inverted));
    EXPECT_FALSE(Window.State.Busy);
}

// The question as the program shows it, a modal box with an event loop of its own inside
// the run's yield: the run waits under it and goes on after Cancel.
TEST_F(QuitDuringRun, TheRealQuestionBoxHoldsTheRunAndCancelLetsItFinish)
{
    Window.Ui.MessageHook = nullptr;
    QString asked;
    bool heldWhileAsked = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !asked.isEmpty()) return;
        asked = box->text();
        heldWhileAsked = Window.State.Busy && Window.State.ImagePixels(399, 399) == Grey;
        box->button(QMessageBox::Cancel)->click();
    });
    answer.start();
    CloseDuringTheRun();
    answer.stop();
    EXPECT_EQ(asked, "Do You Wish to Save your Changes?");
    EXPECT_TRUE(heldWhileAsked);
    EXPECT_TRUE(AllPixelsAre(Inverted));
    EXPECT_TRUE(Window.isVisible());
    EXPECT_FALSE(Window.State.Busy);
}

// A run that changes nothing leaves no step: taking it back must not take back the change
// before it.
TEST_F(QuitDuringRun, YesDuringARunThatChangesNothingSavesTheChangeBeforeIt)
{
    AppState& s = Window.State;
    FilterRecord idle;
    DecodeFilterProgram("\"mov\",\"r40\",\"r02\"\r\n", idle);  // reads, writes no channel
    idle.Name = "Idle";
    s.FilterTable = {idle};
    {
        Operation change(s, "Spray", OperationStep::Picture);
        s.ImagePixels(0, 0) = Inverted;  // a mark in the bottom left corner
    }
    Window.mnuRotate180->trigger();  // now in the top right one
    ASSERT_EQ(s.ImagePixels(399, 399), Inverted);
    const std::string target = PathOf("turned.png");
    Answers = {MessageAnswer::Yes};
    Files = {FileChoice{target, "turned.png"}};
    CloseDuringTheRun();
    EXPECT_TRUE(Closes());
    const QImage saved(QString::fromStdString(target));
    ASSERT_EQ(saved.size(), QSize(400, 400));
    EXPECT_EQ(saved.pixel(399, 0) & 0xffffff, qRgb(155, 155, 155) & 0xffffff) << "the rotation was lost";
    EXPECT_EQ(saved.pixel(0, 399) & 0xffffff, qRgb(100, 100, 100) & 0xffffff);
}

// A stroke and a filter run are two changes: a release while the run goes on must not cut
// the run's step short. Every position of the history holds a whole picture.
TEST_F(QuitDuringRun, AReleaseDuringAReuseFilterRunLeavesNoHalfFilteredStep)
{
    AppState& s = Window.State;
    s.CurrentTool = 3;  // the spray
    const QPoint at(ImageScreenLeft(s) + 5, ImageScreenTop(s) + 5);
    QTest::mousePress(Window.Back, Qt::LeftButton, {}, at);
    QTimer::singleShot(0, &Window, [&] { QTest::mouseRelease(Window.Back, Qt::LeftButton, {}, at); });
    Window.mnuReuseFilter->trigger();
    QTest::qWait(50);
    ASSERT_FALSE(s.Busy);
    // Away from the stroke, every pixel is grey or every one inverted, at every step.
    const auto whole = [&] {
        const ColorQuad first = s.ImagePixels(399, 0);
        for (int32_t x = 100; x <= 399; ++x)
            for (int32_t y = 0; y <= 300; ++y)
                if (s.ImagePixels(x, y) != first) return false;
        return true;
    };
    for (size_t position = s.History.Applied + 1; position-- > 0;) {
        GoToHistoryPosition(s, position);
        EXPECT_TRUE(whole()) << "history position " << position;
    }
}

}  // namespace
