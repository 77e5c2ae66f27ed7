// The Filter Creator's live preview on a 4000 x 3000 picture, canvas 1600 x 1000: what one
// update costs after the quiet time: reading the visible part of the document (on the
// window's thread), compiling the source and running it (beside it). At zoom 1 that is
// 1600 x 1000 pixels; at zoom 0.25 the whole picture shows and every 4th pixel is run.
// Zoom 1 goes through the filter engine's batched path on every core; zoomed out, the
// samples run one by one.
#include "state/DocumentCommands.h"
#include "files/TextFiles.h"
#include "compiler/CompileProgram.h"
#include "compiler/NormalizeSource.h"
#include "filters/FilterPreview.h"
#include "QuietShell.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

namespace {

std::string ShippedSource(const char* name)
{
    std::string text;
    ReadTextFile(std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/" + name, text);
    return text;
}

const char* const NoiseSource = "Main ()\r\n{\r\n   red   =rand1*255;\r\n   green =rand2*255;\r\n   blue  =rand3*255;\r\n};\r\n";

struct BigPicture {
    QuietShell Ui;
    AppState State;
    bool Allocated = false;
    BigPicture()
    {
        State.Ui = &Ui;
        Allocated = CreateDocument(State, 3999, 2999);
        State.ImageLoaded = Allocated;
        if (!Allocated) return;
        for (int32_t y = 0; y <= 2999; ++y)
            for (int32_t x = 0; x <= 3999; ++x)
                State.ImagePixels(x, y) = ColorQuad{static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                                    static_cast<uint8_t>(x + y), 255};
        State.SelectionMask.Fill(1);
    }
};

BigPicture& Picture()
{
    static BigPicture picture;
    return picture;
}

void Update(benchmark::State& bench, const std::string& source, float zoom)
{
    BigPicture& picture = Picture();
    if (!picture.Allocated || source.empty()) {
        bench.SkipWithError("no picture or no source");
        return;
    }
    picture.State.Zoom = zoom;
    const std::atomic<bool> cancel{false};
    for (auto _ : bench) {
        const CompiledProgram compiled = CompileToProgram(UnifyLineBreaks(source));
        PreviewInput input;
        if (!CapturePreviewInput(picture.State, compiled.Program, 7, input)) bench.SkipWithError("nothing visible");
        PixelGrid result;
        RunFilterPreview(compiled.Program, input, result, cancel);
        benchmark::DoNotOptimize(result.Data());
    }
}

// What the window's thread does before a run starts: compile and copy.
void BM_CompileAndCapture(benchmark::State& bench)
{
    BigPicture& picture = Picture();
    picture.State.Zoom = bench.range(0) == 1 ? 1.0f : 0.25f;
    const std::string source = UnifyLineBreaks(ShippedSource("Grayscale.flt"));
    for (auto _ : bench) {
        const CompiledProgram compiled = CompileToProgram(source);
        PreviewInput input;
        CapturePreviewInput(picture.State, compiled.Program, 7, input);
        benchmark::DoNotOptimize(input.Source.Data());
    }
}

void BM_NoiseZoom1(benchmark::State& bench) { Update(bench, NoiseSource, 1); }
void BM_GrayscaleZoom1(benchmark::State& bench) { Update(bench, ShippedSource("Grayscale.flt"), 1); }
void BM_ThresholdZoom1(benchmark::State& bench) { Update(bench, ShippedSource("Threshold.flt"), 1); }
void BM_GrayscaleZoomQuarter(benchmark::State& bench) { Update(bench, ShippedSource("Grayscale.flt"), 0.25f); }

BENCHMARK(BM_CompileAndCapture)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
// The runs spread over every core: CPU is that of all the threads together.
BENCHMARK(BM_NoiseZoom1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrayscaleZoom1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThresholdZoom1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrayscaleZoomQuarter)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
