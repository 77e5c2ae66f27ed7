// Redraw of a 1601 x 1201 picture through the canvas's own drawing code (the frame composed
// from the grid's memory, flipped and scaled without smoothing) on a 1600 x 1000 canvas, at
// zoom 1/2, 1 and 256, and a whole drag event of each stamping tool including that redraw.
// Then a 4000 x 3000 picture with part of it left out of the selection, so that every frame
// carries the selection overlay: its redraw fitted and at zoom 1, and fast drag events (the
// pointer 300 canvas pixels on per event, every stamp in between) of each stamping tool.
// Last the first picture's redraw and drag events again, without and with a wide-gamut colour
// profile, whose conversion to sRGB the frames then carry.
#include "BenchDocument.h"
#include "CanvasShell.h"
#include "PhotoBlocksMade.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "state/Selection.h"
#include "tools/ToolDispatch.h"
#include "state/ViewControl.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

struct Document : BenchDocument<CanvasShell> {
    Document() { UseGreyBrush(); }
};

void RedrawPicture(benchmark::State& run)
{
    Document doc;
    doc.State.Zoom = static_cast<float>(run.range(0)) / 2;
    for (auto _ : run) Redraw(doc.State);
}
BENCHMARK(RedrawPicture)->ArgName("twice_zoom")->Arg(1)->Arg(2)->Arg(512)->Unit(benchmark::kMillisecond);

void DragEventWithRedraw(benchmark::State& run)
{
    Document doc;
    doc.StartStroke(static_cast<int16_t>(run.range(0)));
    for (auto _ : run) doc.DragOnce();
}
BENCHMARK(DragEventWithRedraw)
    ->ArgName("tool")
    ->Arg(ToolNumber::Spray)
    ->Arg(ToolNumber::Eraser)
    ->Arg(ToolNumber::Marking)
    ->Unit(benchmark::kMillisecond);

// 4000 x 3000 pixels, the left third left out of the selection.
struct LargeDocument {
    CanvasShell Ui;
    AppState State;
    LargeDocument()
    {
        State.Ui = &Ui;
        State.ImageLoaded = CreateDocument(State, 3999, 2999);
        for (int32_t y = 0; y <= 2999; ++y)
            for (int32_t x = 0; x < 1333; ++x) State.SelectionMask(x, y) = 0;
        BuildSelectionView(State);
        for (auto& column : State.CurrentBrush)
            for (BrushCell& cell : column) cell = BrushCell{1, 1, 1, 0.5f};
        SetSpraySize(State, 64);
        State.EraserSize = 4;
        State.StampSize = 8;
    }
};

void RedrawLargeWithOverlay(benchmark::State& run)
{
    LargeDocument doc;
    if (run.range(0) == 0)
        FitInWindow(doc.State);
    else
        ActualPixels(doc.State);
    for (auto _ : run) Redraw(doc.State);
}
BENCHMARK(RedrawLargeWithOverlay)->ArgName("actual_pixels")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void FastStrokeEventLarge(benchmark::State& run)
{
    LargeDocument doc;
    FitInWindow(doc.State);
    doc.State.CurrentTool = static_cast<int16_t>(run.range(0));
    CanvasMouseDown(doc.State, LeftButton, 500, 500);
    float x = 500;
    for (auto _ : run) {
        x = x == 500 ? 800 : 500;
        CanvasMouseMove(doc.State, LeftButton, x, 500);
    }
}
BENCHMARK(FastStrokeEventLarge)
    ->ArgName("tool")
    ->Arg(ToolNumber::Spray)
    ->Arg(ToolNumber::Eraser)
    ->Arg(ToolNumber::Marking)
    ->Unit(benchmark::kMillisecond);

void ZoomWheelLarge(benchmark::State& run)
{
    LargeDocument doc;
    FitInWindow(doc.State);
    int32_t angle = WheelNotch;
    for (auto _ : run) {
        CanvasWheel(doc.State, 0, angle, true, false, 700, 400);
        angle = -angle;
    }
}
BENCHMARK(ZoomWheelLarge)->Unit(benchmark::kMillisecond);

// Adobe RGB's primaries with gamma 2.2, made with Little CMS; empty for none.
std::vector<uint8_t> BenchProfile(bool wide) { return wide ? photo::WideGamutProfile() : std::vector<uint8_t>(); }

void RedrawWithProfile(benchmark::State& run)
{
    Document doc;
    doc.Ui.Canvas.UsePictureProfile(BenchProfile(run.range(1) != 0));
    doc.State.Zoom = static_cast<float>(run.range(0)) / 2;
    for (auto _ : run) Redraw(doc.State);
}
BENCHMARK(RedrawWithProfile)->ArgNames({"twice_zoom", "wide_gamut"})->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

void DragEventWithProfile(benchmark::State& run)
{
    Document doc;
    doc.Ui.Canvas.UsePictureProfile(BenchProfile(run.range(1) != 0));
    doc.StartStroke(static_cast<int16_t>(run.range(0)));
    for (auto _ : run) doc.DragOnce();
}
BENCHMARK(DragEventWithProfile)
    ->ArgNames({"tool", "wide_gamut"})
    ->ArgsProduct({{ToolNumber::Spray, ToolNumber::Eraser}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
