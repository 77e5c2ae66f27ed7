#include "compiler/ui/LivePreview.h"

#include "window/CanvasWidget.h"
#include "compiler/CompileProgram.h"
#include "compiler/NormalizeSource.h"
#include "filters/FilterPreview.h"
#include "filters/FilterRange.h"

#include <QImage>

#include <random>

// One run: what it read from the window and the document, and what it gives back.
struct PreviewJob {
    uint64_t Generation = 0;
    QString Source;
    CompiledProgram Compiled;
    PreviewInput Input;
    std::shared_ptr<std::atomic<bool>> Cancel;
    bool Completed = false;
    QImage Image;  // the new colours of the samples
};

namespace {

void RunJob(PreviewJob& job)
{
    PixelGrid result;
    if (!RunFilterPreview(job.Compiled.Program, job.Input, result, *job.Cancel)) return;
    // Row 0 of the image is the lowest row of samples, as in the grid.
    job.Image = QImage(reinterpret_cast<const uchar*>(result.Data()), result.Columns, result.Rows,
                       result.Columns * 4, QImage::Format_RGB32)
                    .copy();
    job.Completed = true;
}

}  // namespace

uint32_t FreshPreviewSeed()
{
    static std::random_device device;
    return device() % 1000000;
}

LivePreview::LivePreview(AppState& state, CanvasWidget* canvas, QObject* parent)
    : QObject(parent), State(state), Canvas(canvas)
{
    Pause.setSingleShot(true);
    Quiet.setSingleShot(true);
    connect(&Pause, &QTimer::timeout, this, &LivePreview::Launch);
    connect(&Quiet, &QTimer::timeout, this, &LivePreview::QuietTimeEnded);
    // A new frame means the picture or the view changed: preview what now shows.
    if (Canvas) connect(Canvas, &CanvasWidget::FrameComposed, this, [this] { Changed(false); });
}

LivePreview::~LivePreview() { StopRun(); }

void LivePreview::SetActive(bool active)
{
    if (active == IsActive) return;
    IsActive = active;
    if (active) {
        Changed(false);
        return;
    }
    Pause.stop();
    Quiet.stop();
    Ready.reset();
    if (Cancel) Cancel->store(true);
    if (Canvas) Canvas->ClearPreview();
    emit ErrorChanged(QString());
}

void LivePreview::SetSource(const QString& source)
{
    Source = source;
    Changed(true);
}

void LivePreview::SetProgram(const FilterRecord& program)
{
    auto compiled = std::make_shared<CompiledProgram>();
    compiled->Ok = true;
    compiled->Program = program;
    Known = std::move(compiled);
    Fixed = true;
    Changed(false);
}

void LivePreview::SetParameterValues(const std::vector<float>& values)
{
    Values = values;
    Changed(false);
}

void LivePreview::SetSeed(uint32_t seed)
{
    CurrentSeed = seed;
    Changed(false);
}

void LivePreview::Changed(bool typed)
{
    if (!IsActive) return;
    ++Generation;
    // A run of an older change is of no use any more.
    if (Cancel) Cancel->store(true);
    Ready.reset();
    if (typed) {
        QuietPassed = false;
        Quiet.start(QuietMilliseconds);
        Pause.start(PauseMilliseconds);
    } else {
        // Nothing is being typed: show as soon as it is ready, unless keys are still coming.
        if (!Quiet.isActive()) QuietPassed = true;
        Pause.start(QuietPassed ? 0 : PauseMilliseconds);
    }
}

void LivePreview::Launch()
{
    if (!IsActive) return;
    if (Running) {
        LaunchAgain = true;  // once the cancelled run has stopped
        return;
    }
    auto job = std::make_shared<PreviewJob>();
    job->Generation = Generation;
    job->Source = Source;
    if (Known && (Fixed || KnownSource == Source)) {
        job->Compiled = *Known;
        CompileFinished(job);
        return;
    }
    // Compiled on a thread of its own too: a long source takes seconds, and the window must
    // answer meanwhile. The text box ends its lines with LF; the language's line break is
    // CR LF.
    Running = true;
    Worker = std::thread([this, job, source = UnifyLineBreaks(Source.toStdString())] {
        job->Compiled = CompileToProgram(source);
        QMetaObject::invokeMethod(this, [this, job] { CompileFinished(job); }, Qt::QueuedConnection);
    });
}

void LivePreview::CompileFinished(const std::shared_ptr<PreviewJob>& job)
{
    if (Worker.joinable()) Worker.join();
    Running = false;
    // A newer change made this compile stale: its result is dropped and the newest source
    // compiled instead.
    if (!IsActive || job->Generation != Generation || LaunchAgain) {
        if (std::exchange(LaunchAgain, false) && IsActive) Launch();
        return;
    }
    if (!Fixed) {
        Known = std::make_shared<CompiledProgram>(job->Compiled);
        KnownSource = job->Source;
    }
    if (!job->Compiled.Ok) {
        Finished(job);
        return;
    }
    emit ParametersDeclared(job->Compiled.Program.Parameters);
    // Whoever listens may have changed the values: that change runs the preview anew.
    if (!IsActive || job->Generation != Generation) return;
    // What is copied of the picture depends on the program; the document is read here, on
    // the window's thread.
    if (!CapturePreviewInput(State, job->Compiled.Program, CurrentSeed, job->Input)) {
        Presented = Generation;
        if (Canvas) Canvas->ClearPreview();
        return;
    }
    job->Input.Parameters = ParameterSettings(job->Compiled.Program.Parameters, Values);
    Cancel = std::make_shared<std::atomic<bool>>(false);
    job->Cancel = Cancel;
    Running = true;
    Worker = std::thread([this, job] {
        RunJob(*job);
        // Back on the window's thread; dropped if this object is gone by then.
        QMetaObject::invokeMethod(this, [this, job] { Finished(job); }, Qt::QueuedConnection);
    });
}

void LivePreview::Finished(const std::shared_ptr<PreviewJob>& job)
{
    if (job->Cancel) {
        if (Worker.joinable()) Worker.join();
        Running = false;
    }
    if (LaunchAgain) {
        LaunchAgain = false;
        Launch();
    }
    if (!IsActive || job->Generation != Generation) return;
    if (QuietPassed)
        Present(job);
    else
        Ready = job;
}

void LivePreview::QuietTimeEnded()
{
    QuietPassed = true;
    if (Ready) Present(std::exchange(Ready, nullptr));
}

void LivePreview::Present(const std::shared_ptr<PreviewJob>& job)
{
    Presented = job->Generation;
    if (!job->Compiled.Ok) {
        // The last good preview stays; the message says why this source gives none.
        emit ErrorChanged(QString::fromStdString(job->Compiled.Error));
        return;
    }
    emit ErrorChanged(QString());
    emit ReadsRandomChanged(ProgramReadsRandom(job->Compiled.Program));
    if (!job->Completed) return;
    if (Canvas) Canvas->ShowPreview(job->Image, job->Input.SampleColumns, job->Input.SampleRows);
    emit Shown();
}

void LivePreview::StopRun()
{
    if (Cancel) Cancel->store(true);
    if (Worker.joinable()) Worker.join();
}
