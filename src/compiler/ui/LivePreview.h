#pragma once
#include "app/AppState.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

class CanvasWidget;
struct PreviewJob;

// The Filter Creator's live preview. After a change of the code the preview shows once the
// typing has stopped for the quiet time; the compile and the run start after a shorter
// pause, each on a thread of their own, so that the result is ready when the quiet time
// ends and the window answers while a long source compiles. A compile that a newer change
// made stale is dropped. The document is
// only read on the user-interface thread, when a run starts. A source that does not
// compile keeps the last good preview on the canvas.
class LivePreview : public QObject {
    Q_OBJECT
public:
    static constexpr int QuietMilliseconds = 250;
    static constexpr int PauseMilliseconds = 80;

    LivePreview(AppState& state, CanvasWidget* canvas, QObject* parent = nullptr);
    ~LivePreview() override;

    // Off stops any run and gives the canvas back its plain view.
    void SetActive(bool active);
    bool Active() const { return IsActive; }
    // The source typed; its preview follows after the quiet time.
    void SetSource(const QString& source);
    void SetSeed(uint32_t seed);
    uint32_t Seed() const { return CurrentSeed; }
    // True while a preview of the latest change is still to come.
    bool Pending() const { return IsActive && Generation != Presented; }

signals:
    // The compiler's message for the source, or empty when it compiles.
    void ErrorChanged(const QString& text);
    // Whether the previewed program reads random numbers (so the seed matters).
    void ReadsRandomChanged(bool readsRandom);
    // A preview has been laid over the canvas.
    void Shown();

private:
    // Something the preview depends on changed; typed: by a key, so wait for the quiet time.
    void Changed(bool typed);
    // Starts compiling the latest source; CompileFinished then starts the run.
    void Launch();
    void CompileFinished(const std::shared_ptr<PreviewJob>& job);
    void Finished(const std::shared_ptr<PreviewJob>& job);
    void Present(const std::shared_ptr<PreviewJob>& job);
    void QuietTimeEnded();
    void StopRun();

    AppState& State;
    CanvasWidget* Canvas;
    QTimer Pause;  // then the run starts
    QTimer Quiet;  // then its result may show
    QString Source;
    uint32_t CurrentSeed = 1;
    bool IsActive = false;
    bool QuietPassed = true;
    uint64_t Generation = 0;  // of the latest change
    uint64_t Presented = 0;   // the change whose preview (or message) shows
    bool Running = false;
    bool LaunchAgain = false;
    std::shared_ptr<PreviewJob> Ready;  // a finished run waiting for the quiet time
    std::thread Worker;
    std::shared_ptr<std::atomic<bool>> Cancel;
};
