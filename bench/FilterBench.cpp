// ApplyFilter over a 1601 x 1201 picture, every pixel selected, for five programs: Noise
// (random numbers into red, green and blue), the shipped Grayscale (arithmetic on
// registers), the shipped Blur (27 pixel operands), Invert and Swirl (maths and reads of
// the picture anywhere). Reported per pixel.
//
// BM_GrayscaleEngine, BM_BlurEngine and BM_SwirlEngine measure the engine alone: the program
// made ready (and its machine code built, where it has any) and run over the grids, with no
// history step. BM_NativeGrayscale, BM_NativeBlur and BM_NativeSwirl do the same work by hand
// on the same grids, row by row as the memory lies, on one thread: what the engine is
// measured against. BM_CopyGrids copies the picture's and the weights' memory: the machine's
// yardstick. Times are wall clock, since the engine's threads work beside the main one;
// OMP_NUM_THREADS sets their number.
#include "BenchDocument.h"
#include "files/TextFiles.h"
#include "compiler/CompileError.h"
#include "compiler/CompileFilter.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterDecoder.h"
#include "filters/FilterRandom.h"
#include "filters/FilterRange.h"
#include "filters/AnalyseProgram.h"
#include "filters/PictureSampler.h"
#include "filters/PixelMix.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

const char* const NoiseProgram =
    "\"des\",\"Noise\"\r\n\"mul\",\"r2\",\"r06\",\"255\"\r\n\"mul\",\"r3\",\"r07\",\"255\"\r\n"
    "\"mul\",\"r4\",\"r08\",\"255\"\r\n";

// Grayscale and Blur as shipped.
std::string Shipped(const char* name)
{
    std::string text;
    ReadTextFile(std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/" + name, text);
    return text;
}

void FillPicture(AppState& state)
{
    for (int32_t x = 0; x <= 1600; ++x)
        for (int32_t y = 0; y <= 1200; ++y)
            state.ImagePixels(x, y) = ColorQuad{static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                                static_cast<uint8_t>(x + y), 125};
}

// Wall-clock time per pixel: the engine's other threads do not count in the main thread's
// CPU time, which is what the Time column shows.
struct PixelClock {
    std::chrono::steady_clock::duration Spent{};
    std::chrono::steady_clock::time_point Started;
    void Start() { Started = std::chrono::steady_clock::now(); }
    void Stop() { Spent += std::chrono::steady_clock::now() - Started; }
    void Report(benchmark::State& bench) const
    {
        const double pixels = 1601.0 * 1201.0 * static_cast<double>(bench.iterations());
        bench.counters["ns_per_pixel"] = std::chrono::duration<double, std::nano>(Spent).count() / pixels;
    }
};

void RunFilter(benchmark::State& bench, const std::string& text)
{
    BenchDocument<> doc;
    AppState& state = doc.State;
    if (!doc.Allocated || text.empty()) {
        bench.SkipWithError("no picture or no program");
        return;
    }
    FillPicture(state);
    FilterRecord program;
    DecodeFilterProgram(text, program);
    state.FilterTable = {program};
    state.FilterCount = 1;
    state.FixedRandomSeed = 1;
    PixelClock clock;
    for (auto _ : bench) {
        clock.Start();
        ApplyFilter(state, 1);
        benchmark::DoNotOptimize(state.ImagePixels.Data());
        benchmark::ClobberMemory();
        clock.Stop();
    }
    clock.Report(bench);
}

// The run over the grids alone, as ApplyFilter does it without its history step, progress
// and yields: the source copied when the program reads neighbours, the program made ready,
// every pixel run.
void RunEngine(benchmark::State& bench, const std::string& text)
{
    BenchDocument<> doc;
    AppState& state = doc.State;
    if (!doc.Allocated || text.empty()) {
        bench.SkipWithError("no picture or no program");
        return;
    }
    FillPicture(state);
    FilterRecord program;
    DecodeFilterProgram(text, program);
    const ProgramAnalysis analysis = AnalyseProgram(program);
    const FilterInputs inputs{state.ImageWidth, state.ImageHeight, state.PrimaryColor, state.SecondaryColor,
                              RandomKey(1), ParameterSettings(program.Parameters)};
    const PixelRect rect{0, 0, state.ImageWidth, state.ImageHeight};
    int32_t flags = 0;
    PixelClock clock;
    for (auto _ : bench) {
        clock.Start();
        if (analysis.ReadsPixels) CopyImageIntoSource(state);
        const ReadyProgram ready = MakeReadyProgram(program, state.SourcePixels);
        const FilterGrids grids{analysis.ReadsPixels ? &state.SourcePixels : &state.ImagePixels, &state.SelectionMask,
                                &state.ImagePixels};
        RunFilterRange(ready, inputs, grids, rect, 0, rect.Count(), flags);
        benchmark::DoNotOptimize(state.ImagePixels.Data());
        benchmark::ClobberMemory();
        clock.Stop();
    }
    clock.Report(bench);
}

// The machine's yardstick: the picture's and the weights' memory copied once, as plainly as
// it can be, on one thread.
void BM_CopyGrids(benchmark::State& bench)
{
    BenchDocument<> doc;
    AppState& state = doc.State;
    FillPicture(state);
    const PixelGrid& picture = state.ImagePixels;
    const WeightGrid& weights = state.SelectionMask;
    std::vector<ColorQuad> pixels(picture.Data(), picture.Data() + picture.Size());
    std::vector<float> copiedWeights(weights.Data(), weights.Data() + weights.Size());
    PixelClock clock;
    for (auto _ : bench) {
        clock.Start();
        std::copy(picture.Data(), picture.Data() + picture.Size(), pixels.data());
        std::copy(weights.Data(), weights.Data() + weights.Size(), copiedWeights.data());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::DoNotOptimize(copiedWeights.data());
        benchmark::ClobberMemory();
        clock.Stop();
    }
    clock.Report(bench);
}

// The interpreter's arithmetic: each step in double precision, stored in single.
inline float Add(float a, float b) { return static_cast<float>(double{a} + double{b}); }
inline float Mul(float a, float b) { return static_cast<float>(double{a} * double{b}); }

// One pixel's result mixed into it by its weight.
inline void Store(ColorQuad& pixel, float weight, float alpha, float red, float green, float blue)
{
    const float keep = 1.0f - weight;
    pixel = ColorQuad{MixChannel(weight, keep, blue, pixel.Blue), MixChannel(weight, keep, green, pixel.Green),
                      MixChannel(weight, keep, red, pixel.Red), MixChannel(weight, keep, alpha, pixel.Alpha)};
}

void BM_NativeGrayscale(benchmark::State& bench)
{
    BenchDocument<> doc;
    AppState& state = doc.State;
    FillPicture(state);
    PixelClock clock;
    for (auto _ : bench) {
        clock.Start();
        for (int32_t y = 0; y <= state.ImageHeight; ++y)
            for (int32_t x = 0; x <= state.ImageWidth; ++x) {
                const float weight = state.SelectionMask(x, y);
                if (!(weight > 0)) continue;
                ColorQuad& pixel = state.ImagePixels(x, y);
                const float grey = Add(Add(Mul(pixel.Red, 0.299f), Mul(pixel.Green, 0.587f)), Mul(pixel.Blue, 0.114f));
                Store(pixel, weight, pixel.Alpha, grey, grey, grey);
            }
        benchmark::DoNotOptimize(state.ImagePixels.Data());
        benchmark::ClobberMemory();
        clock.Stop();
    }
    clock.Report(bench);
}

void BM_NativeBlur(benchmark::State& bench)
{
    BenchDocument<> doc;
    AppState& state = doc.State;
    FillPicture(state);
    const int32_t w = state.ImageWidth, h = state.ImageHeight;
    PixelClock clock;
    for (auto _ : bench) {
        clock.Start();
        CopyImageIntoSource(state);  // the neighbours must be read unfiltered
        const PixelGrid& source = state.SourcePixels;
        for (int32_t y = 0; y <= h; ++y)
            for (int32_t x = 0; x <= w; ++x) {
                const float weight = state.SelectionMask(x, y);
                if (!(weight > 0)) continue;
                ColorQuad& pixel = state.ImagePixels(x, y);
                const ColorQuad& own = source(x, y);
                float red = own.Red, green = own.Green, blue = own.Blue;
                if (x != 0 && y != 0 && x != w && y != h) {  // the edge keeps its pixels
                    float sums[3];
                    for (int32_t c = 0; c < 3; ++c) {
                        auto at = [&](int32_t dx, int32_t dy) -> float {
                            const ColorQuad& q = source(x + dx, y + dy);
                            return c == 0 ? q.Red : c == 1 ? q.Green : q.Blue;
                        };
                        float sum = Add(at(-1, 1), at(0, 1));
                        sum = Add(sum, at(1, 1));
                        sum = Add(sum, at(-1, 0));
                        sum = Add(sum, at(0, 0));
                        sum = Add(sum, at(1, 0));
                        sum = Add(sum, at(-1, -1));
                        sum = Add(sum, at(0, -1));
                        sum = Add(sum, at(1, -1));
                        sums[c] = static_cast<float>(double{sum} / 9.0);
                    }
                    red = sums[0];
                    green = sums[1];
                    blue = sums[2];
                }
                Store(pixel, weight, own.Alpha, red, green, blue);
            }
        benchmark::DoNotOptimize(state.ImagePixels.Data());
        benchmark::ClobberMemory();
        clock.Stop();
    }
    clock.Report(bench);
}

// Swirl as shipped, its turn at the default 2.5: per pixel a square root, an arc tangent, a
// sine and a cosine, and three bilinear reads of the picture.
void BM_NativeSwirl(benchmark::State& bench)
{
    BenchDocument<> doc;
    AppState& state = doc.State;
    FillPicture(state);
    const int32_t w = state.ImageWidth, h = state.ImageHeight;
    const float halfW = static_cast<float>(w / 2.0), halfH = static_cast<float>(h / 2.0);
    const float radius = static_cast<float>(std::min(w, h) / 2.0);
    PixelClock clock;
    for (auto _ : bench) {
        clock.Start();
        CopyImageIntoSource(state);  // the reads must see the picture unfiltered
        const PictureSampler sampler = PictureSampler::Over(state.SourcePixels, w, h);
        for (int32_t y = 0; y <= h; ++y)
            for (int32_t x = 0; x <= w; ++x) {
                const float weight = state.SelectionMask(x, y);
                if (!(weight > 0)) continue;
                const float dx = static_cast<float>(x - double{halfW}), dy = static_cast<float>(y - double{halfH});
                const float distance = static_cast<float>(std::sqrt(double{Add(Mul(dx, dx), Mul(dy, dy))}));
                const float near = static_cast<float>(std::fmax(0.0, 1.0 - double{distance} / radius));
                const float turn = Mul(Mul(2.5f, near), near);
                const float angle = Add(static_cast<float>(std::atan2(double{dy}, double{dx})), turn);
                const float sx = Add(halfW, Mul(distance, static_cast<float>(std::cos(double{angle}))));
                const float sy = Add(halfH, Mul(distance, static_cast<float>(std::sin(double{angle}))));
                ColorQuad& pixel = state.ImagePixels(x, y);
                Store(pixel, weight, pixel.Alpha, sampler.Sample(sx, sy, 2), sampler.Sample(sx, sy, 3), sampler.Sample(sx, sy, 4));
            }
        benchmark::DoNotOptimize(state.ImagePixels.Data());
        benchmark::ClobberMemory();
        clock.Stop();
    }
    clock.Report(bench);
}

// A 5 x 5 box blur of red written with two loops over redat, and the same 25 reads written
// out: the loops should cost at most half as much again.
std::string CompiledOrEmpty(const std::string& source)
{
    try {
        CompilerState state;
        CompileSource(state, source);
        return FormatFilterFile("", state.InstructionLines, state.Parameters);
    } catch (const CompileError&) {
        return {};
    }
}

const char* const LoopedBoxBlur =
    "var dx; var dy; var sum; main() { dy = -2; while (dy <= 2) { dx = -2;"
    " while (dx <= 2) { sum = sum + redat(cx + dx, cy + dy); dx = dx + 1; }; dy = dy + 1; }; red = sum / 25; };";

std::string WrittenOutBoxBlur()
{
    std::string source = "var sum; main() {";
    for (int dy = 0; dy <= 4; ++dy)
        for (int dx = 0; dx <= 4; ++dx)
            source += " sum = sum + redat(cx + " + std::to_string(dx) + " - 2, cy + " + std::to_string(dy) + " - 2);";
    return source + " red = sum / 25; };";
}

void BM_BoxBlurLooped(benchmark::State& bench) { RunFilter(bench, CompiledOrEmpty(LoopedBoxBlur)); }
void BM_BoxBlurWrittenOut(benchmark::State& bench) { RunFilter(bench, CompiledOrEmpty(WrittenOutBoxBlur())); }

void BM_Noise(benchmark::State& bench) { RunFilter(bench, NoiseProgram); }
void BM_Swirl(benchmark::State& bench) { RunFilter(bench, Shipped("Swirl.fil")); }
void BM_Grayscale(benchmark::State& bench) { RunFilter(bench, Shipped("Grayscale.fil")); }
void BM_Blur(benchmark::State& bench) { RunFilter(bench, Shipped("Blur.fil")); }
void BM_Invert(benchmark::State& bench) { RunFilter(bench, Shipped("Invert.fil")); }
void BM_GrayscaleEngine(benchmark::State& bench) { RunEngine(bench, Shipped("Grayscale.fil")); }
void BM_BlurEngine(benchmark::State& bench) { RunEngine(bench, Shipped("Blur.fil")); }
void BM_SwirlEngine(benchmark::State& bench) { RunEngine(bench, Shipped("Swirl.fil")); }

BENCHMARK(BM_Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grayscale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Invert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeGrayscale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeBlur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Swirl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeSwirl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxBlurLooped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxBlurWrittenOut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrayscaleEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwirlEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyGrids)->Unit(benchmark::kMillisecond);

}  // namespace
