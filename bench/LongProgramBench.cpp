// ApplyFilter, as the window runs it (chunks sized by the clock, yields between them), with
// programs far longer than any shipped one, on the batched path (argument 0) and forced onto
// the scalar interpreter (argument 1):
//  - 32,768 instructions of register arithmetic over a 100 x 100 picture;
//  - 1,000,000 times "add r2 r2 1" over a 16 x 16 picture;
//  - 2,002 instructions (two statements of colour arithmetic, 500 times) over a megapixel
//    of four shapes, 16000 x 63, 250 x 4000, 1000 x 1000, and a 12-megapixel 4000 x 3000
//    photograph, batched only: the time should follow pixels x instructions whatever the
//    shape.
// A long program should cost no more batched than scalar. Reported per pixel.
#include "QuietShell.h"
#include "state/DocumentCommands.h"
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

// "a = red * 0.5 + green * 0.25 + 1; b = a * 0.5 + blue * 0.25 - 2;" as the compiler
// writes it, pairs times, then red and green take a and b.
std::string ColourArithmetic(int32_t pairs)
{
    std::string text;
    for (int32_t i = 0; i < pairs; ++i)
        text += "\"mul\",\"r40\",\"r02\",\"0.5\"\r\n\"mul\",\"r41\",\"r03\",\"0.25\"\r\n"
                "\"add\",\"r40\",\"r40\",\"r41\"\r\n\"add\",\"r50\",\"r40\",\"1\"\r\n"
                "\"mul\",\"r40\",\"r50\",\"0.5\"\r\n\"mul\",\"r41\",\"r04\",\"0.25\"\r\n"
                "\"sub\",\"r41\",\"r41\",\"2\"\r\n\"add\",\"r51\",\"r40\",\"r41\"\r\n";
    return text + "\"mov\",\"r2\",\"r50\"\r\n\"mov\",\"r3\",\"r51\"\r\n";
}

std::string RepeatedAdd(int32_t lines)
{
    std::string text;
    for (int32_t i = 0; i < lines; ++i) text += "\"add\",\"r2\",\"r2\",\"1\"\r\n";
    return text;
}

void RunLong(benchmark::State& bench, const std::string& text, int32_t columns, int32_t rows, bool scalar)
{
    QuietShell ui;
    AppState state;
    state.Ui = &ui;
    if (!CreateDocument(state, columns - 1, rows - 1)) {
        bench.SkipWithError("no picture");
        return;
    }
    state.ImageLoaded = true;
    FilterRecord program;
    DecodeFilterProgram(text, program);
    state.FilterTable = {program};
    state.FilterCount = 1;
    state.FixedRandomSeed = 1;
    state.FilterRun.ScalarOnly = scalar;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : bench) {
        const auto started = std::chrono::steady_clock::now();
        ApplyFilter(state, 1);
        benchmark::DoNotOptimize(state.ImagePixels.Data());
        benchmark::ClobberMemory();
        spent += std::chrono::steady_clock::now() - started;
    }
    bench.counters["us_per_pixel"] = std::chrono::duration<double, std::micro>(spent).count() /
                                     (double(columns) * rows * static_cast<double>(bench.iterations()));
}

void RunLong(benchmark::State& bench, const std::string& text, int32_t side)
{
    RunLong(bench, text, side, side, bench.range(0) == 1);
}

void BM_ThirtyTwoThousandInstructions(benchmark::State& bench) { RunLong(bench, ArithmeticProgram(32768), 100); }
void BM_AMillionAdds(benchmark::State& bench) { RunLong(bench, RepeatedAdd(1'000'000), 16); }

void BM_TwoThousandInstructionsByShape(benchmark::State& bench)
{
    static const std::string text = ColourArithmetic(250);
    const int32_t shapes[][2] = {{16000, 63}, {250, 4000}, {1000, 1000}, {4000, 3000}};
    const auto& shape = shapes[bench.range(0)];
    bench.SetLabel(std::to_string(shape[0]) + " x " + std::to_string(shape[1]));
    RunLong(bench, text, shape[0], shape[1], false);
}

BENCHMARK(BM_ThirtyTwoThousandInstructions)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_AMillionAdds)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TwoThousandInstructionsByShape)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
