// The painting tools on a 1601 x 1201 picture, every pixel selected: one spray stamp at
// size 350 (122,500 pixels), one eraser stamp at size 6, one marking stamp with the view it
// rebuilds, BuildSelectionView alone, and one whole drag event of each stamping tool with
// the drawing left out (the canvas side is measured in ui/CanvasBench.cpp).
#include "BenchDocument.h"
#include "tools/Eraser.h"
#include "state/Selection.h"
#include "tools/Spray.h"
#include "tools/ToolDispatch.h"

#include <benchmark/benchmark.h>

namespace {

struct Document : BenchDocument<> {
    Document()
    {
        UseGreyBrush();
        State.PrimaryColor = ColorQuad{10, 20, 30, 0};
    }
};

void SprayStamp350(benchmark::State& run)
{
    Document doc;
    SetSpraySize(doc.State, 350);
    for (auto _ : run) {
        SprayStamp(doc.State);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SprayStamp350)->Unit(benchmark::kMillisecond);

void EraseStampSize6(benchmark::State& run)
{
    Document doc;
    doc.State.EraserSize = 6;
    for (auto _ : run) {
        EraseStamp(doc.State);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EraseStampSize6)->Unit(benchmark::kMillisecond);

void BuildSelectionViewWhole(benchmark::State& run)
{
    Document doc;
    doc.State.SelectionMask(5, 5) = 0.5f;
    for (auto _ : run) {
        BuildSelectionView(doc.State);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BuildSelectionViewWhole)->Unit(benchmark::kMillisecond);

void MarkStampSize16(benchmark::State& run)
{
    Document doc;
    doc.State.StampSize = 16;
    for (auto _ : run) {
        MarkStamp(doc.State, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MarkStampSize16)->Unit(benchmark::kMillisecond);

// One drag event of a stroke, as the canvas delivers it.
void DragEvent(benchmark::State& run)
{
    Document doc;
    doc.StartStroke(static_cast<int16_t>(run.range(0)));
    for (auto _ : run) {
        doc.DragOnce();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DragEvent)
    ->ArgName("tool")
    ->Arg(ToolNumber::Spray)
    ->Arg(ToolNumber::Eraser)
    ->Arg(ToolNumber::Marking)
    ->Unit(benchmark::kMillisecond);

// A fast drag event: the pointer 300 pixels on, every stamp in between (no drawing).
void FastDragEvent(benchmark::State& run)
{
    Document doc;
    doc.StartStroke(static_cast<int16_t>(run.range(0)));
    SetSpraySize(doc.State, 64);
    doc.State.EraserSize = 4;
    doc.State.StampSize = 8;
    float x = 500;
    for (auto _ : run) {
        x = x == 500 ? 800 : 500;
        CanvasMouseMove(doc.State, LeftButton, x, 500);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FastDragEvent)
    ->ArgName("tool")
    ->Arg(ToolNumber::Spray)
    ->Arg(ToolNumber::Eraser)
    ->Arg(ToolNumber::Marking)
    ->Unit(benchmark::kMillisecond);

}  // namespace
