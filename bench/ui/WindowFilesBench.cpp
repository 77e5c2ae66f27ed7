// What the main window costs around a photograph of 4000 x 3000 (and 8000 x 6000): File >
// Open of a JPEG and a PNG, Apply of Invert and of Blur with its step of the history, and
// Save as PNG and JPEG, each as the user starts it, until the window is ready again.
#include "files/PictureFiles.h"
#include "window/FrmMain.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterDecoder.h"
#include "support/IsolatedSettings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace {

QTemporaryDir& Scratch()
{
    static QTemporaryDir folder;
    return folder;
}

// A photograph-like picture (smooth gradients with fine noise) written once per size and type.
std::string Photograph(int width, int height, const char* type)
{
    const QString path = QDir(Scratch().path()).filePath(QString("photo%1x%2.%3").arg(width).arg(height).arg(type));
    if (!QFileInfo::exists(path)) {
        QImage image(width, height, QImage::Format_RGB32);
        uint32_t seed = 7;
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int noise = int(seed >> 28);
                line[x] = qRgb((x * 255 / width + noise) & 255, (y * 255 / height + noise) & 255, ((x + y) / 32 + noise) & 255);
            }
        }
        image.save(path, type, 92);
    }
    return path.toStdString();
}

// The picture Apply and Save work on: PICTAVO_BENCH_PHOTO when set (a real photograph),
// else the made one.
std::string WorkedPhoto()
{
    const QByteArray given = qgetenv("PICTAVO_BENCH_PHOTO");
    return given.isEmpty() ? Photograph(4000, 3000, "jpg") : given.toStdString();
}

FrmMain& Window()
{
    static IsolatedSettings settings;
    static FrmMain* window = [] {
        auto* w = new FrmMain;
        w->Ui.MessageHook = [](const std::string&, const std::string&, MessageButtons) { return MessageAnswer::No; };
        w->Start();
        return w;
    }();
    return *window;
}

void BM_WindowOpen(benchmark::State& run)
{
    const int width = int(run.range(0)), height = width * 3 / 4;
    // Real photographs when given: PICTAVO_BENCH_PHOTO (4000 x 3000) and
    // PICTAVO_BENCH_LARGE_PHOTO (8000 x 6000), both JPEG.
    const QByteArray given = run.range(1) ? QByteArray()
                                          : qgetenv(width > 4000 ? "PICTAVO_BENCH_LARGE_PHOTO" : "PICTAVO_BENCH_PHOTO");
    const std::string path = given.isEmpty() ? Photograph(width, height, run.range(1) ? "png" : "jpg") : given.toStdString();
    FrmMain& window = Window();
    for (auto _ : run) {
        if (!OpenPictureFile(window.State, path, "photo")) run.SkipWithError("not opened");
        QApplication::processEvents();
    }
    run.SetLabel(run.range(1) ? "png" : "jpeg");
}
BENCHMARK(BM_WindowOpen)->Args({4000, 0})->Args({8000, 0})->Args({4000, 1})->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(3);

std::string FilterText(const char* name)
{
    std::ifstream in(std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_WindowApply(benchmark::State& run)
{
    FrmMain& window = Window();
    OpenPictureFile(window.State, WorkedPhoto(), "photo");
    FilterRecord filter;
    DecodeFilterProgram(FilterText(run.range(0) ? "Blur.fil" : "Invert.fil"), filter);
    window.State.FilterTable = {filter};
    window.State.FilterCount = 1;
    for (auto _ : run) {
        ApplyFilter(window.State, 1);
        QApplication::processEvents();
    }
    run.SetLabel(run.range(0) ? "Blur" : "Invert");
}
BENCHMARK(BM_WindowApply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WindowSave(benchmark::State& run)
{
    FrmMain& window = Window();
    OpenPictureFile(window.State, WorkedPhoto(), "photo");
    const std::string out = QDir(Scratch().path()).filePath(run.range(0) ? "saved.png" : "saved.jpg").toStdString();
    for (auto _ : run) {
        window.State.ImagePath = out;
        window.State.ImageSaved = false;
        if (!SaveCommand(window.State)) run.SkipWithError("not saved");
        QApplication::processEvents();
    }
    run.SetLabel(run.range(0) ? "png" : "jpeg");
}
BENCHMARK(BM_WindowSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
