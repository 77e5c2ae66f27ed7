// ApplyFilter over a 1601 x 1201 picture, every pixel selected, for three programs:
// Noise (random numbers into red, green and blue), the shipped Grayscale (arithmetic on
// registers) and the shipped Blur (27 pixel operands). Reported per pixel.
#include "BenchDocument.h"
#include "app/TextFiles.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterDecoder.h"

#include <benchmark/benchmark.h>

#include <string>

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

void RunFilter(benchmark::State& bench, const std::string& text)
{
    BenchDocument<> doc;
    AppState& state = doc.State;
    if (!doc.Allocated || text.empty()) {
        bench.SkipWithError("no picture or no program");
        return;
    }
    for (int32_t x = 0; x <= 1600; ++x)
        for (int32_t y = 0; y <= 1200; ++y)
            state.ImagePixels(x, y) = ColorQuad{static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                                static_cast<uint8_t>(x + y), 125};
    FilterRecord program;
    DecodeFilterProgram(text, program);
    state.FilterTable = {program};
    state.FilterCount = 1;
    state.FixedRandomSeed = 1;
    for (auto _ : bench) {
        ApplyFilter(state, 1);
        benchmark::DoNotOptimize(state.ImagePixels.Data());
        benchmark::ClobberMemory();
    }
    const double pixels = 1601.0 * 1201.0;
    bench.counters["per_pixel"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

void BM_Noise(benchmark::State& bench) { RunFilter(bench, NoiseProgram); }
void BM_Grayscale(benchmark::State& bench) { RunFilter(bench, Shipped("Grayscale.fil")); }
void BM_Blur(benchmark::State& bench) { RunFilter(bench, Shipped("Blur.fil")); }

BENCHMARK(BM_Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grayscale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur)->Unit(benchmark::kMillisecond);

}  // namespace
