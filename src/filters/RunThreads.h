#pragma once
#include <string_view>

// How many threads a filter run takes. Every core, less those that other work keeps busy at
// this moment. The load averages the OpenMP runtime's own judgement reads lag by minutes and
// count the run itself, so an idle machine after a busy quarter hour got one thread.

// cores: the processors this process may use; othersRunnable: tasks of other processes
// running or waiting for a core now. At least 1, at most cores.
int ThreadsForRun(int cores, int othersRunnable);

// The kernel's count of tasks runnable now, the fourth field of /proc/loadavg
// ("0.52 0.61 1.90 3/412 9876" gives 3); -1 when the line is not of that form.
int RunnableTasks(std::string_view loadAverageLine);

// The threads for a run starting now on this machine: OMP_NUM_THREADS, when set, has the
// last word; otherwise ThreadsForRun with this process's own running threads not counted
// as others. Judged at most every quarter second.
int RunThreadsNow();
