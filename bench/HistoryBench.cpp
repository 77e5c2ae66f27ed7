// What the history costs on a 4000 x 3000 picture: closing a small stroke's step (the
// tiles found by comparing with the shadow), the bytes such a step keeps, and Undo and Redo
// of a step that changed every pixel, beside one plain copy of the picture.
#include "state/Operation.h"
#include "state/DocumentCommands.h"
#include "state/History.h"
#include "QuietShell.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

struct TwelveMegapixels {
    QuietShell Ui;
    AppState State;
    TwelveMegapixels()
    {
        State.Ui = &Ui;
        State.ImageLoaded = CreateDocument(State, 3999, 2999);
        StartHistory(State, "New Image");
    }
};

TwelveMegapixels& Picture()
{
    static TwelveMegapixels picture;
    return picture;
}

// A spray stamp's worth of pixels (40 x 40) changed between the press and the release.
void BM_SmallStrokeStep(benchmark::State& bench)
{
    AppState& state = Picture().State;
    uint8_t shade = 0;
    for (auto _ : bench) {
        Operation change(state, "Spray", OperationStep::Picture);
        ++shade;
        for (int32_t x = 2000; x < 2040; ++x)
            for (int32_t y = 1500; y < 1540; ++y) state.ImagePixels(x, y) = ColorQuad{shade, shade, shade, 255};
        change.End();
    }
    bench.counters["bytes_per_step"] = double(state.History.Steps.back().Bytes);
    StartHistory(state, "New Image");
}

// Closing the step of a filter that changed every pixel: every tile compared with the
// shadow and kept as it was and as it is (the change itself and a fresh history untimed).
void BM_CloseWholePictureStep(benchmark::State& bench)
{
    AppState& state = Picture().State;
    for (auto _ : bench) {
        bench.PauseTiming();
        StartHistory(state, "New Image");
        Operation change(state, "Filter: Invert", OperationStep::Picture);
        for (size_t i = 0; i < state.ImagePixels.Size(); ++i) state.ImagePixels.Data()[i].Red ^= 0xFF;
        bench.ResumeTiming();
        change.End();
    }
    bench.counters["bytes_per_step"] = double(state.History.Steps.back().Bytes);
    StartHistory(state, "New Image");
}

// Undo then Redo of a step that changed every pixel (a filter over the whole picture).
void BM_UndoRedoWholePictureStep(benchmark::State& bench)
{
    AppState& state = Picture().State;
    Operation change(state, "Filter: Invert", OperationStep::Picture);
    for (size_t i = 0; i < state.ImagePixels.Size(); ++i) state.ImagePixels.Data()[i].Red ^= 0xFF;
    change.End();
    for (auto _ : bench) {
        UndoStep(state);
        RedoStep(state);
    }
    bench.SetItemsProcessed(int64_t(bench.iterations()) * 2);  // items: one Undo or one Redo
    StartHistory(state, "New Image");
}

// One copy of the picture's pixels, the yardstick for an Undo or a Redo.
void BM_CopyPictureOnce(benchmark::State& bench)
{
    AppState& state = Picture().State;
    static PixelGrid copy = state.ImagePixels;
    for (auto _ : bench) {
        std::memcpy(copy.Data(), state.ImagePixels.Data(), state.ImagePixels.Size() * sizeof(ColorQuad));
        benchmark::ClobberMemory();
    }
    bench.SetItemsProcessed(int64_t(bench.iterations()));
}

BENCHMARK(BM_SmallStrokeStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseWholePictureStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UndoRedoWholePictureStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPictureOnce)->Unit(benchmark::kMillisecond);

}  // namespace
