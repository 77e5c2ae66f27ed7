// ApplyFilter, as the window runs it (chunks sized by the clock, yields between them), with
// programs far longer than any shipped one, on the batched path (argument 0) and forced onto
// the scalar interpreter (argument 1):
//  - 32,768 instructions of register arithmetic over a 100 x 100 picture;
//  - 1,000,000 times "add r2 r2 1" over a 16 x 16 picture.
// A long program should cost no more batched than scalar. Reported per pixel.
#include "QuietShell.h"
#include "app/Document.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterDecoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

std::string ArithmeticProgram(int32_t lines)
{
    const char* const cycle[] = {"\"add\",\"r2\",\"r2\",\"1\"\r\n", "\"mul\",\"r50\",\"r2\",\"0.5\"\r\n",
                                 "\"sub\",\"r3\",\"r50\",\"r4\"\r\n", "\"add\",\"r4\",\"r3\",\"r19\"\r\n"};
    std::string text;
    for (int32_t i = 0; i < lines; ++i) text += cycle[i % 4];
    return text;
}

std::string RepeatedAdd(int32_t lines)
{
    std::string text;
    for (int32_t i = 0; i < lines; ++i) text += "\"add\",\"r2\",\"r2\",\"1\"\r\n";
    return text;
}

void RunLong(benchmark::State& bench, const std::string& text, int32_t side)
{
    QuietShell ui;
    AppState state;
    state.Ui = &ui;
    if (!CreateDocument(state, side - 1, side - 1)) {
        bench.SkipWithError("no picture");
        return;
    }
    state.ImageLoaded = true;
    FilterRecord program;
    DecodeFilterProgram(text, program);
    state.FilterTable = {program};
    state.FilterCount = 1;
    state.FixedRandomSeed = 1;
    state.FilterRun.ScalarOnly = bench.range(0) == 1;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : bench) {
        const auto started = std::chrono::steady_clock::now();
        ApplyFilter(state, 1);
        benchmark::DoNotOptimize(state.ImagePixels.Data());
        benchmark::ClobberMemory();
        spent += std::chrono::steady_clock::now() - started;
    }
    bench.counters["us_per_pixel"] = std::chrono::duration<double, std::micro>(spent).count() /
                                     (double(side) * side * static_cast<double>(bench.iterations()));
}

void BM_ThirtyTwoThousandInstructions(benchmark::State& bench) { RunLong(bench, ArithmeticProgram(32768), 100); }
void BM_AMillionAdds(benchmark::State& bench) { RunLong(bench, RepeatedAdd(1'000'000), 16); }

BENCHMARK(BM_ThirtyTwoThousandInstructions)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_AMillionAdds)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
