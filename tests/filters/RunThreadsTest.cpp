#include "filters/RunThreads.h"

#include <gtest/gtest.h>

namespace {

// The threads a run takes follow what runs now, read from the kernel's count of runnable
// tasks; the load averages beside it (however busy the last quarter hour was) play no part.
TEST(RunThreads, EveryCoreOtherWorkLeavesFreeNow)
{
    const struct {
        const char* LoadAverage;
        int Cores, OwnRunning, Threads;
    } cases[] = {
        {"1.98 1.97 1.95 1/412 9876", 2, 1, 2},    // idle now after a busy quarter hour
        {"0.00 0.00 0.00 2/412 9876", 2, 1, 1},    // another process busy on one core
        {"3.50 3.10 2.00 6/412 9876", 2, 1, 1},    // every core busy: still one thread
        {"0.40 0.30 0.20 3/120 100", 2, 3, 2},     // the run's own threads are not others
        {"0.10 0.10 0.10 3/900 100", 8, 1, 6},
    };
    for (const auto& c : cases) {
        const int runnable = RunnableTasks(c.LoadAverage);
        EXPECT_EQ(ThreadsForRun(c.Cores, runnable - c.OwnRunning), c.Threads) << c.LoadAverage;
    }
}

TEST(RunThreads, ALineOfAnotherFormIsNotRead)
{
    for (const char* line : {"", "0.1 0.2 0.3", "0.1 0.2 0.3 x/100 5", "0.1 0.2 0.3 7 5"})
        EXPECT_EQ(RunnableTasks(line), -1) << line;
    EXPECT_EQ(RunnableTasks("0.1 0.2 0.3 12/100 5"), 12);
}

}  // namespace
