// The drawing tools' core on a 4000 x 3000 picture (12 MP), every pixel selected: a
// contiguous fill of most of it (all but a black box), the same match in whole-picture mode,
// and a linear and a radial gradient over all of it. The canvas side is in ui/DrawingCanvasBench.cpp.
#include "state/DocumentCommands.h"
#include "QuietShell.h"
#include "tools/FloodFill.h"
#include "tools/Gradient.h"
#include "tools/PaintCoverage.h"

#include <benchmark/benchmark.h>

namespace {

struct Picture12MP {
    QuietShell Ui;
    AppState State;
    Picture12MP()
    {
        State.Ui = &Ui;
        State.ImageLoaded = CreateDocument(State, 3999, 2999);
        State.ImagePixels.Fill(ColorQuad{250, 250, 250, 125});
        for (int32_t y = 1000; y < 1400; ++y)
            for (int32_t x = 1000; x < 1600; ++x) State.ImagePixels(x, y) = ColorQuad{0, 0, 0, 125};
    }
};

void FillMostOf12MP(benchmark::State& run)
{
    Picture12MP doc;
    const auto reach = run.range(0) ? FillReach::WholePicture : FillReach::Contiguous;
    uint8_t shade = 0;
    for (auto _ : run) {
        // Each run fills with another colour, so the next one finds the same area to fill.
        const CoverageMask area = MatchingPixels(doc.State.ImagePixels, IntPoint{10, 10}, 10, reach);
        shade = shade == 200 ? 100 : 200;
        PaintCoverage(doc.State.ImagePixels, doc.State.SelectionMask, area, ColorQuad{shade, shade, shade, 0});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FillMostOf12MP)->ArgName("whole_picture")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void GradientOver12MP(benchmark::State& run)
{
    Picture12MP doc;
    const auto shape = run.range(0) ? GradientShape::Radial : GradientShape::Linear;
    for (auto _ : run) {
        PaintGradient(doc.State.ImagePixels, doc.State.SelectionMask, IntPoint{500, 700}, IntPoint{3500, 2200},
                      ColorQuad{0, 0, 0, 0}, ColorQuad{255, 128, 0, 0}, shape);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(GradientOver12MP)->ArgName("radial")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
