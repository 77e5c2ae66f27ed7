// The Image menu's work on a 4000 x 3000 photograph-like picture: Resize to half with each
// resampling, and the quarter and half turns and a flip, the picture and its weights
// together, as the commands do them (the history's bookkeeping aside).
#include "edits/PictureGeometry.h"
#include "edits/Resampling.h"

#include <benchmark/benchmark.h>

namespace {

const PictureAndWeights& Photograph()
{
    static const PictureAndWeights picture = [] {
        PictureAndWeights p;
        p.Image.Allocate(0, 3999, 0, 2999);
        p.Mask.Allocate(0, 4000, 0, 3000);
        p.Mask.Fill(1.0f);
        uint32_t seed = 12345;
        for (int32_t y = 0; y <= 2999; ++y)
            for (int32_t x = 0; x <= 3999; ++x) {
                seed = seed * 1664525u + 1013904223u;
                p.Image(x, y) = ColorQuad{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(seed >> 24), 125};
            }
        return p;
    }();
    return picture;
}

void BM_ResizeToHalf(benchmark::State& bench)
{
    const auto how = static_cast<Resampling>(bench.range(0));
    const PictureAndWeights& p = Photograph();
    for (auto _ : bench) {
        PictureAndWeights half;
        benchmark::DoNotOptimize(ResamplePicture(p.Image, p.Mask, 2000, 1500, how, half));
    }
    bench.SetItemsProcessed(bench.iterations() * p.Image.Size());
    bench.SetLabel(how == Resampling::BestQuality ? "best quality" : how == Resampling::Bilinear ? "bilinear" : "nearest");
}
BENCHMARK(BM_ResizeToHalf)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Turn(benchmark::State& bench)
{
    const auto turn = static_cast<PictureTurn>(bench.range(0));
    const PictureAndWeights& p = Photograph();
    for (auto _ : bench) {
        PictureAndWeights turned;
        benchmark::DoNotOptimize(TurnPicture(p.Image, p.Mask, turn, turned));
    }
    bench.SetItemsProcessed(bench.iterations() * p.Image.Size());
    static const char* const names[] = {"clockwise", "counter-clockwise", "half turn", "flip horizontal", "flip vertical"};
    bench.SetLabel(names[bench.range(0)]);
}
BENCHMARK(BM_Turn)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
