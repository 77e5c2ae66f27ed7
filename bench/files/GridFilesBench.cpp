// JPEG and PNG between file and grid on 4000 x 3000: decode, and encode at quality 92 and at
// each PNG level, with the encoded size beside the time. PICTAVO_BENCH_PHOTO names a
// photograph to use (its size then rules); otherwise a photograph-like picture is made.
#include "imageio/GridFile.h"
#include "imageio/JpegFile.h"
#include "imageio/PngFile.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Smooth shapes with the fine grain a sensor leaves.
PixelGrid MadePhotograph()
{
    PixelGrid grid;
    grid.Allocate(0, 3999, 0, 2999);
    uint32_t seed = 7;
    for (int y = 0; y < 3000; ++y)
        for (int x = 0; x < 4000; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29) - 4;
            const auto channel = [&](double phase) {
                const double v = 128 + 60 * std::sin(x / 310.0 + phase) * std::cos(y / 170.0 - phase) +
                                 40 * std::sin((x + y) / 90.0 + 2 * phase);
                return uint8_t(std::clamp(int(v) + grain, 0, 255));
            };
            grid(x, y) = ColorQuad{channel(0.0), channel(1.1), channel(2.3), 125};
        }
    return grid;
}

const PixelGrid& Photograph()
{
    static const PixelGrid grid = [] {
        if (const char* path = std::getenv("PICTAVO_BENCH_PHOTO")) {
            PixelGrid read;
            std::string error;
            if (ReadGridFile(path, read, 125, {}, error) == GridFileRead::Done) return read;
            std::fprintf(stderr, "%s: %s\n", path, error.c_str());
        }
        return MadePhotograph();
    }();
    return grid;
}

std::string Written(const char* type)
{
    const std::string path = (std::filesystem::temp_directory_path() / (std::string("gridfiles-bench.") + type)).string();
    std::string error;
    if (!std::filesystem::exists(path)) WriteGridFile(Photograph(), path, {}, error);
    return path;
}

void BM_Decode(benchmark::State& run)
{
    const std::string path = Written(run.range(0) ? "png" : "jpg");
    for (auto _ : run) {
        PixelGrid grid;
        std::string error;
        if (ReadGridFile(path, grid, 125, {}, error) != GridFileRead::Done) run.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(grid.Data());
    }
    run.SetLabel(run.range(0) ? "png" : "jpeg");
}
BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeJpeg(benchmark::State& run)
{
    size_t size = 0;
    for (auto _ : run) {
        std::vector<uint8_t> bytes;
        std::string error;
        EncodeJpeg(Photograph(), {int(run.range(0))}, bytes, error);
        size = bytes.size();
    }
    run.counters["MB"] = double(size) / 1e6;
}
BENCHMARK(BM_EncodeJpeg)->Arg(92)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the command-line tool's save costs: the encode and the checked write, as Save does.
void BM_WriteGridFile(benchmark::State& run)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / (run.range(0) ? "gridfiles-written.png" : "gridfiles-written.jpg")).string();
    for (auto _ : run) {
        std::string error;
        if (!WriteGridFile(Photograph(), path, {}, error)) run.SkipWithError(error.c_str());
    }
    run.SetLabel(run.range(0) ? "png" : "jpeg");
}
BENCHMARK(BM_WriteGridFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A recovery copy on 12 MP: the copy of the pixels the window's thread takes (it must stay
// within a frame), and the write beside it (a PNG with alpha, through the checked writer).
void BM_RecoveryCopyTaken(benchmark::State& run)
{
    const PixelGrid& picture = Photograph();  // made before the clock starts
    for (auto _ : run) {
        const PixelGrid copy = picture;
        benchmark::DoNotOptimize(copy.Data());
    }
}
BENCHMARK(BM_RecoveryCopyTaken)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecoveryCopyWritten(benchmark::State& run)
{
    const std::string path = (std::filesystem::temp_directory_path() / "gridfiles-recovery.png").string();
    EncodeOptions options;
    options.KeepAlpha = true;
    for (auto _ : run) {
        std::string error;
        if (!WriteGridFile(Photograph(), path, options, error)) run.SkipWithError(error.c_str());
    }
    run.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_RecoveryCopyWritten)->Unit(benchmark::kMillisecond)->UseRealTime();

// The level Save uses against the others, through libpng as Save calls it.
constexpr int filters[] = {PNG_ALL_FILTERS, PNG_FILTER_SUB, PNG_FILTER_PAETH, PNG_FILTER_NONE, PNG_FILTER_UP};

void BM_EncodePngLevel(benchmark::State& run)
{
    const PixelGrid& grid = Photograph();
    size_t size = 0;
    for (auto _ : run) {
        std::vector<uint8_t> bytes;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &bytes, [](png_structp p, png_bytep data, size_t n) {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + n);
        }, nullptr);
        png_set_IHDR(png, info, grid.Columns, grid.Rows, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, int(run.range(0)));
        png_set_filter(png, 0, filters[run.range(1)]);
        png_write_info(png, info);
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        for (int32_t r = grid.Rows - 1; r >= 0; --r)
            png_write_row(png, reinterpret_cast<png_const_bytep>(grid.Data() + int64_t{r} * grid.Columns));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        size = bytes.size();
    }
    run.counters["MB"] = double(size) / 1e6;
    static const char* names[] = {"all filters", "sub", "paeth", "none", "up"};
    run.SetLabel(std::string(names[run.range(1)]) + (run.range(0) == PngSaveLevel && filters[run.range(1)] == PngSaveFilter ? ", Save's" : ""));
}
BENCHMARK(BM_EncodePngLevel)->ArgsProduct({{1, 2, 3, 4, 6}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
