// Drag events of the drawing tools with their redraw, through the canvas's own drawing code,
// on an 8000 x 6000 picture in a 1280 x 1024 canvas at zoom "fit" and at 100 %: a brush
// stroke (size 40, soft, antialiased), a 1-pixel line and a 5-pixel antialiased ellipse
// outline being dragged (the preview), each event moving the pointer on.
#include "BenchDocument.h"
#include "CanvasShell.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "tools/ToolDispatch.h"
#include "state/ViewControl.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

struct HugePicture {
    CanvasShell Ui{1280, 1024};
    AppState State;
    HugePicture()
    {
        State.Ui = &Ui;
        State.ImageLoaded = CreateDocument(State, 7999, 5999);
        State.Drawing.BrushSize = 40;
        State.Drawing.BrushHardness = 50;
        State.Drawing.ShapeWidth = 5;
        State.Drawing.ShapeAntialias = true;
    }
};

void DragEventWithRedraw8000x6000(benchmark::State& run)
{
    HugePicture doc;
    if (run.range(1) == 0)
        FitInWindow(doc.State);
    else
        ActualPixels(doc.State);
    doc.State.CurrentTool = static_cast<int16_t>(run.range(0));
    CanvasMouseDown(doc.State, LeftButton, 300, 300);
    float x = 300, y = 300;
    for (auto _ : run) {
        // On along a zigzag, so each event draws a new piece or a new shape.
        x = x >= 1000 ? 300 : x + 7;
        y = y == 300 ? 700 : 300;
        CanvasMouseMove(doc.State, LeftButton, x, y);
    }
    CanvasMouseUp(doc.State, LeftButton, x, y);
}
BENCHMARK(DragEventWithRedraw8000x6000)
    ->ArgNames({"tool", "actual_pixels"})
    ->ArgsProduct({{ToolNumber::Brush, ToolNumber::Line, ToolNumber::Ellipse}, {0, 1}})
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
