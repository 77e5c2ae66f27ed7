// Redraw of a 1601 x 1201 picture through the canvas's own drawing code (the frame composed
// from the grid's memory, flipped and scaled without smoothing) on a 1600 x 1000 canvas, at
// zoom 1/2, 1 and 256, and a whole drag event of each stamping tool including that redraw.
#include "BenchDocument.h"
#include "app/View.h"
#include "app/ui/CanvasWidget.h"
#include "tools/ToolDispatch.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

// Just enough of a Shell to draw on a canvas widget.
class CanvasShell : public QuietShell {
public:
    CanvasWidget Canvas;
    CanvasShell() { Canvas.resize(1600, 1000); }
    void ClearCanvas() override { Canvas.ClearOverlay(); }
    void PresentFrame(const PixelGrid& grid, const BitmapHeader& header, const FramePlacement& where) override
    {
        Canvas.ComposeFrame(grid, header, where);
    }
    IntPoint CanvasSize() const override { return {Canvas.width(), Canvas.height()}; }
};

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
