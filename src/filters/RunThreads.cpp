/*
 * Decides how many threads a filter run gets from the kernel's count of runnable tasks, less this
 * process's own running threads, so that only other processes' work takes cores away. RangeThreads
 * gives a small range one thread, and otherwise defers to the OpenMP runtime when OMP_DYNAMIC is
 * set, or else to RunThreadsNow. RunThreadsNow keeps its last judgement for a quarter second in
 * two static atomics. JudgeThreads reads /proc/loadavg and /proc/self/task, and falls back to
 * every core when the load line cannot be read.
 */
#include "filters/RunThreads.h"

#include "filters/RowRanges.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#ifdef _OPENMP
#include <omp.h>
#endif

int ThreadsForRun(int cores, int othersRunnable)
{
    // With 8 cores, 3 others gives 5 and 12 others gives 1; a negative count is taken as 0. The
    // upper bound max(cores, 1) keeps clamp's bounds ordered when cores is 0 or less.
    return std::clamp(cores - std::max(othersRunnable, 0), 1, std::max(cores, 1));
}

int RunnableTasks(std::string_view line)
{
    // Three averages, then "running/total".
    size_t at = 0;
    // Each pass stops just past a space, so "0.52 0.61 1.90 3/412 9876" leaves at on the "3"; a
    // line with fewer than three spaces gives -1.
    for (int field = 0; field < 3; ++field) {
        at = line.find(' ', at);
        if (at == std::string_view::npos) return -1;
        ++at;
    }
    int running = -1;
    const auto [end, fault] = std::from_chars(line.data() + at, line.data() + line.size(), running);
    // The count must be followed by '/', so a line ending right after the number, or "3 412", is
    // rejected.
    if (fault != std::errc() || end == line.data() + line.size() || *end != '/' || running < 0) return -1;
    return running;
}

namespace {

// This process's threads that are running now (the caller among them): they are the run's
// own or the window's, never other work.
int OwnRunningThreads()
{
    int running = 0;
    std::error_code fault;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", fault)) {
        std::ifstream stat(task.path() / "stat");
        std::string text;
        std::getline(stat, text);
        // The state letter stands two characters after the last ')', past the space that follows
        // it.
        const size_t name = text.rfind(')');  // the name may hold spaces and brackets
        if (name != std::string::npos && name + 2 < text.size() && text[name + 2] == 'R') ++running;
    }
    // At least 1, since the caller itself is running, even when the task directory cannot be read
    // and the loop never runs.
    return std::max(running, 1);
}

int JudgeThreads()
{
    int cores = 1;
#ifdef _OPENMP
    if (std::getenv("OMP_NUM_THREADS")) return omp_get_max_threads();
    cores = omp_get_num_procs();
#endif
    std::ifstream loadAverage("/proc/loadavg");
    std::string line;
    std::getline(loadAverage, line);
    const int runnable = RunnableTasks(line);
    // An unreadable or malformed load line gives every core.
    if (runnable < 0) return cores;
    // With 10 runnable and 4 of them this process's own, 6 are others; on 8 cores that leaves 2
    // threads.
    return ThreadsForRun(cores, runnable - OwnRunningThreads());
}

}  // namespace

int RunThreadsNow()
{
    using Clock = std::chrono::steady_clock;
    static std::atomic<int64_t> judgedAt{0};
    static std::atomic<int> threads{0};
    const int64_t now = Clock::now().time_since_epoch() / std::chrono::milliseconds(1);
    // A count of 0 means no judgement has been made yet; after that, a new judgement is made once
    // 250 ms have passed.
    if (threads.load() == 0 || now - judgedAt.load() >= 250) {
        threads.store(JudgeThreads());
        judgedAt.store(now);
    }
    return threads.load();
}

int RangeThreads(int64_t pixels)
{
#ifdef _OPENMP
    // Read once, on the first call; a later change to the environment is not seen.
    static const bool runtimeChooses = std::getenv("OMP_DYNAMIC") != nullptr;
    // A range of 5000 pixels is under ParallelFrom (8192), so it runs on one thread.
    return pixels < ParallelFrom ? 1 : runtimeChooses ? omp_get_max_threads() : RunThreadsNow();
#else
    (void)pixels;
    return 1;
#endif
}
