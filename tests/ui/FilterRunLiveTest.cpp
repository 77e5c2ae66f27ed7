// A filter run over a large picture in the window: the progress strip moves while it runs
// and Cancel stops it, leaving a half-filtered picture that Undo restores.
#include "MainWindowFixture.h"

#include "state/DocumentCommands.h"
#include "files/TextFiles.h"
#include "state/History.h"
#include "window/ProgressStrip.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterDecoder.h"

#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <iostream>
#include <set>

namespace {

using Clock = std::chrono::steady_clock;

const ColorQuad Red{0, 0, 255, 125};
const ColorQuad Grey{76, 76, 76, 125};  // 255 x 0.299, rounded

struct LiveRun : MainWindowFixture {
    void SetUpPicture()
    {
        Start();
        AppState& s = Window.State;
        ASSERT_TRUE(CreateDocument(s, 3999, 2999));  // 4000 x 3000
        s.ImageLoaded = true;
        s.ImagePixels.Fill(Red);
        std::string text;
        ASSERT_TRUE(ReadTextFile(std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/Grayscale.fil", text));
        FilterRecord grayscale;
        DecodeFilterProgram(text, grayscale);
        s.FilterTable = {grayscale};
        s.FilterCount = 1;
    }
    // Called at every turn of the event loop while the run yields.
    void Watch(std::function<void()> onTurn)
    {
        Poll.setInterval(0);
        QObject::connect(&Poll, &QTimer::timeout, onTurn);
        Poll.start();
    }
    QTimer Poll;
};

TEST_F(LiveRun, GrayscaleOnALargePictureMovesTheStripAndStopsAtCancel)
{
    SetUpPicture();
    AppState& s = Window.State;
    // A yield after every hundredth of the picture, so that even a run of generated code,
    // done in a few milliseconds, shows the strip at several widths.
    s.FilterRun.YieldInterval = std::chrono::nanoseconds(0);
    s.FilterRun.ChunkPixels = 120000;
    std::set<int> widths;
    Clock::time_point cancelled{};
    Watch([&] {
        if (!s.Busy) return;
        widths.insert(Window.FilterFrame->ProgressStatus->width());
        if (widths.size() >= 3 && cancelled == Clock::time_point{}) {
            EXPECT_TRUE(Window.FilterFrame->isVisible());
            Window.FilterFrame->cmdCancelFilter->click();
            cancelled = Clock::now();
        }
    });
    ApplyFilter(s, 1);
    const Clock::time_point stopped = Clock::now();
    Poll.stop();

    ASSERT_NE(cancelled, Clock::time_point{}) << "the strip showed only " << widths.size() << " widths";
    EXPECT_FALSE(Window.FilterFrame->isVisible());
    EXPECT_EQ(s.ImagePixels(0, 0), Grey);           // filtered before the Cancel
    EXPECT_EQ(s.ImagePixels(3999, 2999), Red);      // never reached
    std::cout << "[ cancel ] the run stopped "
              << std::chrono::duration_cast<std::chrono::microseconds>(stopped - cancelled).count()
              << " us after Cancel was clicked, strip seen at " << widths.size() << " widths\n";
    UndoStep(s);
    EXPECT_EQ(s.ImagePixels(0, 0), Red);
    EXPECT_EQ(s.ImagePixels(2000, 1500), Red);
}

TEST_F(LiveRun, GrayscaleOnALargePictureRunsToTheEnd)
{
    SetUpPicture();
    AppState& s = Window.State;
    int turns = 0;
    Watch([&] { turns += s.Busy; });
    const Clock::time_point started = Clock::now();
    ApplyFilter(s, 1);
    const Clock::time_point finished = Clock::now();
    Poll.stop();
    EXPECT_EQ(s.ImagePixels(0, 0), Grey);
    EXPECT_EQ(s.ImagePixels(3999, 2999), Grey);
    std::cout << "[ run ] Grayscale over 4000 x 3000 took "
              << std::chrono::duration_cast<std::chrono::milliseconds>(finished - started).count() << " ms with "
              << turns << " turns of the event loop\n";
}

}  // namespace
