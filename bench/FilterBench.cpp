// ApplyFilter over a 1601 x 1201 picture, every pixel selected, for three programs:
// Noise (random numbers into red, green and blue), Grayscale (arithmetic on registers)
// and Blur (27 pixel operands). Reported per pixel.
#include "app/Document.h"
#include "app/Shell.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterDecoder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class NullShell : public Shell {
public:
    void DoEvents() override {}
    void ClearCanvas() override {}
    void PresentFrame(const PixelGrid&, const BitmapHeader&, const FramePlacement&) override {}
    IntPoint CanvasSize() const override { return {1920, 1080}; }
    void ShowPanel(Panel, bool) override {}
    int32_t ProgressBarWidth() const override { return 561; }
    void SetProgressWidth(int32_t) override {}
    void EnableCommand(Command, bool) override {}
    void SetCaption(const std::string&) override {}
    MessageAnswer ShowMessage(const std::string&, const std::string&, MessageButtons, MessageIcon) override
    {
        return MessageAnswer::Ok;
    }
    FileChoice AskOpenFile(const std::string&) override { return {}; }
    FileChoice AskSaveFile(const std::string&) override { return {}; }
    std::optional<Picture> LoadPicture(const std::string&, std::string&) override { return std::nullopt; }
    bool SavePicture(const PixelGrid&, const std::string&, std::string&) override { return false; }
};

const char* const NoiseProgram =
    "\"des\",\"Noise\"\r\n\"mul\",\"r2\",\"r06\",\"255\"\r\n\"mul\",\"r3\",\"r07\",\"255\"\r\n"
    "\"mul\",\"r4\",\"r08\",\"255\"\r\n";

// As shipped in resources/Filters.
const char* const GrayscaleProgram =
    "\"des\",\"Grayscale\"\r\n\"mul\",\"r40\",\"r02\",\"0.299\"\r\n\"mul\",\"r41\",\"r03\",\"0.587\"\r\n"
    "\"add\",\"r40\",\"r40\",\"r41\"\r\n\"mul\",\"r41\",\"r04\",\"0.114\"\r\n\"add\",\"r40\",\"r40\",\"r41\"\r\n"
    "\"mov\",\"r2\",\"r40\"\r\n\"mov\",\"r3\",\"r40\"\r\n\"mov\",\"r4\",\"r40\"\r\n";

std::string BlurProgram()
{
    std::string text = "\"des\",\"Blur\"\r\n";
    for (const char* guard : {"\"r19\",\"0\"", "\"r20\",\"0\"", "\"r19\",\"r09\"", "\"r20\",\"r10\""})
        text += std::string("\"cmp\",") + guard + "\r\n\"jeq\",\"36\"\r\n";
    for (const char channel : {'r', 'g', 'b'}) {
        const auto pixel = [channel](const char* offsets) { return std::string("\"c") + channel + offsets + "\""; };
        const char* offsets[] = {"-1+1", "+0+1", "+1+1", "-1+0", "+0+0", "+1+0", "-1-1", "+0-1", "+1-1"};
        text += "\"add\",\"r40\"," + pixel(offsets[0]) + "," + pixel(offsets[1]) + "\r\n";
        for (int i = 2; i < 9; ++i) text += "\"add\",\"r40\",\"r40\"," + pixel(offsets[i]) + "\r\n";
        text += std::string("\"div\",\"r") + (channel == 'r' ? "2" : channel == 'g' ? "3" : "4") + "\",\"r40\",\"9\"\r\n";
    }
    return text;
}

void RunFilter(benchmark::State& bench, const std::string& text)
{
    NullShell ui;
    AppState state;
    state.Ui = &ui;
    if (!CreateDocument(state, 1600, 1200)) {
        bench.SkipWithError("cannot allocate the picture");
        return;
    }
    state.ImageLoaded = true;
    for (int32_t x = 0; x <= 1600; ++x)
        for (int32_t y = 0; y <= 1200; ++y)
            state.ImagePixels(x, y) = ColorQuad{static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                                static_cast<uint8_t>(x + y), 125};
    FilterRecord program;
    DecodeFilterProgram(text, program);
    state.FilterTable = {program};
    state.FilterCount = 1;
    state.FixedRandomSeed = 1;
    for (auto _ : bench) {
        ApplyFilter(state, 1);
        benchmark::DoNotOptimize(state.ImagePixels.Data());
        benchmark::ClobberMemory();
    }
    const double pixels = 1601.0 * 1201.0;
    bench.counters["per_pixel"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

void BM_Noise(benchmark::State& bench) { RunFilter(bench, NoiseProgram); }
void BM_Grayscale(benchmark::State& bench) { RunFilter(bench, GrayscaleProgram); }
void BM_Blur(benchmark::State& bench) { RunFilter(bench, BlurProgram()); }

BENCHMARK(BM_Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grayscale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur)->Unit(benchmark::kMillisecond);

}  // namespace
