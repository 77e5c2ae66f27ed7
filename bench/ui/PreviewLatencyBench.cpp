// The Filter Creator's live preview as the user meets it: the time from a key in the code
// box (a new source handed to the preview) until the preview of a 4000 x 3000 picture at
// zoom 1 (or the whole picture at the zoom that fits it) lies on a 1600 x 1000 canvas. It includes the quiet time of 250 ms the preview
// waits for typing to stop; what lies beyond it is the preview's own cost.
#include "state/DocumentCommands.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "compiler/ui/LivePreview.h"
#include "state/ViewControl.h"
#include "QuietShell.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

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

const char* const Sources[] = {
    // The Filter Creator's first text: three random numbers a pixel.
    "Main ()\n{\n   red   =rand1*255;\n   green =rand2*255;\n   blue  =rand3*255;\n};\n",
    // A colour effect with a declared variable.
    "var grey;\nMain ()\n{\n   grey = red * 0.299 + green * 0.587 + blue * 0.114;\n   red = grey * 1.07;\n"
    "   green = grey * 0.74;\n   blue = grey * 0.43;\n};\n",
};

void KeyToPreview(benchmark::State& run)
{
    CanvasShell ui;
    AppState state;
    state.Ui = &ui;
    if (!CreateDocument(state, 3999, 2999)) {
        run.SkipWithError("no picture");
        return;
    }
    state.ImageLoaded = true;
    for (int32_t y = 0; y <= 2999; ++y)
        for (int32_t x = 0; x <= 3999; ++x)
            state.ImagePixels(x, y) = ColorQuad{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, 255};
    state.SelectionMask.Fill(1);
    if (run.range(1)) ShowWholePicture(state);
    Redraw(state);
    LivePreview preview(state, &ui.Canvas);
    preview.SetSource(Sources[run.range(0)]);
    preview.SetActive(true);
    QEventLoop loop;
    QObject::connect(&preview, &LivePreview::Shown, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();

    const QString source = Sources[run.range(0)];
    int key = 0;
    for (auto _ : run) {
        // A key that changes the program: a new number multiplies red.
        const QString changed = QString(source).replace("red   =", QString("red   =0.%1*").arg(++key % 10 + 90));
        QElapsedTimer clock;
        clock.start();
        preview.SetSource(changed.contains("0.") ? changed : source + QString(key, ' '));
        loop.exec();
        run.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(KeyToPreview)->ArgNames({"source", "fit"})->ArgsProduct({{0, 1}, {0, 1}})->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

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
