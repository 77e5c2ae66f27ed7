// The selecting tools on an 8000 x 6000 picture, each from the release (or the click) to the
// weights ready with the history step closed, against a plain copy of the weight grid
// measured in the same run: a rectangle and an ellipse of most of the picture, a magic wand
// click that floods the whole picture, and one drag event of Move Selected carrying a 12 MP
// selection with the core's redraw (the canvas side is measured in ui/CanvasBench.cpp).
// First figures, under a load of about 6 from other builds, one iteration each: the copy
// 19 ms, the rectangle 2.5 s, the ellipse 1.6 s, the wand 2.5 s, a move's drag event 116 ms.
// Since the shapes are joined a row at a time and only what changed reaches the history,
// the view and the outline, medians of ten under a load of about 5 (wall, then CPU): the
// copy 20 / 13 ms, the rectangle 95 / 32 ms, the ellipse 353 / 126 ms, the wand 610 /
// 236 ms, a move's drag event 46 / 30 ms: the CPU times near their aims, the wall times
// not yet.
#include "state/DocumentCommands.h"
#include "state/History.h"
#include "QuietShell.h"
#include "tools/MoveSelected.h"
#include "tools/ToolDispatch.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

struct Large {
    QuietShell Ui;
    AppState State;
    Large()
    {
        State.Ui = &Ui;
        State.ImageLoaded = CreateDocument(State, 7999, 5999);
        // As New leaves it: the history's copies taken, not left to the first press.
        StartHistory(State, "New Image");
        // A fifth of the size: the 1600 x 1000 canvas shows the picture whole, a canvas pixel
        // to five picture pixels.
        State.Zoom = 0.2f;
    }
    // A press, one drag event and the release of the current tool, canvas points.
    void Drag(float x0, float y0, float x1, float y1)
    {
        CanvasMouseDown(State, LeftButton, x0, y0);
        CanvasMouseMove(State, LeftButton, x1, y1);
        CanvasMouseUp(State, LeftButton, x1, y1);
    }
};

void PlainWeightGridCopy(benchmark::State& run)
{
    Large doc;
    WeightGrid copy = doc.State.SelectionMask;
    for (auto _ : run) {
        std::memcpy(copy.Data(), doc.State.SelectionMask.Data(), copy.Size() * sizeof(float));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainWeightGridCopy)->Unit(benchmark::kMillisecond);

// Two shapes in turn, so every release changes the weights and keeps a step.
void SelectShape(benchmark::State& run, int16_t tool)
{
    Large doc;
    doc.State.CurrentTool = tool;
    bool wide = false;
    for (auto _ : run) {
        wide = !wide;
        doc.Drag(200, 100, wide ? 1500 : 1300, 900);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(SelectShape, Rectangle, ToolNumber::RectangleSelect)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SelectShape, Ellipse, ToolNumber::EllipseSelect)->Unit(benchmark::kMillisecond);

void MagicWandClickWholePicture(benchmark::State& run)
{
    Large doc;
    doc.State.CurrentTool = ToolNumber::MagicWand;
    bool add = false;
    for (auto _ : run) {
        // Replace and Subtract in turn: the whole picture, then nothing.
        add = !add;
        doc.State.SelectMode = add ? SelectionMode::Replace : SelectionMode::Subtract;
        doc.Drag(800, 500, 800, 500);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MagicWandClickWholePicture)->Unit(benchmark::kMillisecond);

void MoveSelectedDrag12MP(benchmark::State& run)
{
    Large doc;
    doc.State.CurrentTool = ToolNumber::RectangleSelect;
    doc.Drag(400, 200, 1199, 799);  // 4000 x 3000 pixels
    doc.State.CurrentTool = ToolNumber::MoveSelected;
    CanvasMouseDown(doc.State, LeftButton, 800, 500);
    float x = 800;
    for (auto _ : run) {
        x = x == 800 ? 801 : 800;
        CanvasMouseMove(doc.State, LeftButton, x, 500);
        benchmark::ClobberMemory();
    }
    CanvasMouseUp(doc.State, LeftButton, x, 500);
    LandFloating(doc.State);
}
BENCHMARK(MoveSelectedDrag12MP)->Unit(benchmark::kMillisecond);

}  // namespace
