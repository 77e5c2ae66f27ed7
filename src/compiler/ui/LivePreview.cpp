#include "compiler/ui/LivePreview.h"

#include "app/ui/CanvasWidget.h"
#include "compiler/CompileProgram.h"
#include "compiler/NormalizeSource.h"
#include "filters/FilterPreview.h"

#include <QImage>

// One run: what it read from the window and the document, and what it gives back.
struct PreviewJob {
    std::string Source;
    PreviewInput Input;
    std::shared_ptr<std::atomic<bool>> Cancel;
    // Results
    bool Compiled = false;
    bool Completed = false;
    std::string Error;
    bool ReadsRandom = false;
    QImage Image;
    QRectF Area;
};

namespace {

void RunJob(PreviewJob& job)
{
    const CompiledProgram compiled = CompileToProgram(job.Source);
    if (!compiled.Ok) {
        job.Error = compiled.Error;
        return;
    }
    job.Compiled = true;
    job.ReadsRandom = ProgramReadsRandom(compiled.Program);
    PixelGrid result;
    if (!RunFilterPreview(compiled.Program, job.Input, result, *job.Cancel)) return;
    // The grid is bottom-up; the canvas wants the top row first.
    job.Image = QImage(reinterpret_cast<const uchar*>(result.Data()), result.Columns, result.Rows,
                       result.Columns * 4, QImage::Format_RGB32)
                    .mirrored(false, true);
    const PictureRect& area = job.Input.Area;
    const int32_t step = job.Input.Step;
    const double height = static_cast<double>(result.Rows) * step;
    job.Area = QRectF(area.Left, job.Input.ImageHeight + 1 - area.Bottom - height,
                      static_cast<double>(result.Columns) * step, height);
    job.Completed = true;
}

}  // namespace

LivePreview::LivePreview(AppState& state, CanvasWidget* canvas, QObject* parent)
    : QObject(parent), State(state), Canvas(canvas)
{
    Quiet.setSingleShot(true);
    Quiet.setInterval(QuietMilliseconds);
    connect(&Quiet, &QTimer::timeout, this, &LivePreview::Start);
    // A new frame means the picture or the view changed: preview what now shows.
    if (Canvas) connect(Canvas, &CanvasWidget::FrameComposed, this, &LivePreview::Schedule);
}

LivePreview::~LivePreview() { StopRun(); }

void LivePreview::SetActive(bool active)
{
    if (active == IsActive) return;
    IsActive = active;
    if (active) {
        Quiet.start(0);  // at once: nothing is being typed
        return;
    }
    Quiet.stop();
    Again = false;
    if (Cancel) Cancel->store(true);
    if (Canvas) Canvas->ClearPreview();
    emit ErrorChanged(QString());
}

void LivePreview::SetSource(const QString& source)
{
    Source = source;
    Schedule();
}

void LivePreview::SetSeed(uint32_t seed)
{
    CurrentSeed = seed;
    if (IsActive) Quiet.start(0);
}

void LivePreview::Schedule()
{
    if (IsActive) Quiet.start(QuietMilliseconds);
}

void LivePreview::Start()
{
    if (!IsActive) return;
    if (Running) {
        // One run at a time: the old one stops at its next column, this one follows.
        Cancel->store(true);
        Again = true;
        return;
    }
    auto job = std::make_shared<PreviewJob>();
    // The text box ends its lines with LF; the language's line break is CR LF.
    job->Source = UnifyLineBreaks(Source.toStdString());
    if (!CapturePreviewInput(State, CurrentSeed, job->Input)) {
        if (Canvas) Canvas->ClearPreview();
        return;
    }
    Cancel = std::make_shared<std::atomic<bool>>(false);
    job->Cancel = Cancel;
    Running = true;
    if (Worker.joinable()) Worker.join();
    Worker = std::thread([this, job] {
        RunJob(*job);
        // Back on the window's thread; dropped if this object is gone by then.
        QMetaObject::invokeMethod(this, [this, job] { Finished(job); }, Qt::QueuedConnection);
    });
}

void LivePreview::Finished(const std::shared_ptr<PreviewJob>& job)
{
    if (Worker.joinable()) Worker.join();
    Running = false;
    if (Again) {
        Again = false;
        Start();
        return;
    }
    if (!IsActive || job->Cancel->load()) return;
    if (!job->Compiled) {
        // The last good preview stays; the message says why this source gives none.
        emit ErrorChanged(QString::fromStdString(job->Error));
        return;
    }
    emit ErrorChanged(QString());
    emit ReadsRandomChanged(job->ReadsRandom);
    if (!job->Completed) return;
    if (Canvas) Canvas->ShowPreview(job->Image, job->Area);
    emit Shown();
}

void LivePreview::StopRun()
{
    if (Cancel) Cancel->store(true);
    if (Worker.joinable()) Worker.join();
}
