#pragma once
#include "state/AppState.h"
#include "state/FilterProgram.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class CanvasWidget;
struct CompiledProgram;
struct PreviewJob;

// A seed for a preview's random numbers, different at each call.
uint32_t FreshPreviewSeed();

// The Filter Creator's live preview. After a change of the code the preview shows once the
// typing has stopped for the quiet time; the compile and the run start after a shorter
// pause, each on a thread of their own, so that the result is ready when the quiet time
// ends and the window answers while a long source compiles. A compile that a newer change
// made stale is dropped. The document is
// only read on the user-interface thread, when a run starts. A source that does not
// compile keeps the last good preview on the canvas. A preview of a filter already in the
// library is given its program instead of a source, and runs at once.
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
    // A decoded program to preview in place of a source.
    void SetProgram(const FilterRecord& program);
    // The values of the program's parameters, in declaration order (defaults where none).
    void SetParameterValues(const std::vector<float>& values);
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
    // The parameters the latest source declares, each time it compiles.
    void ParametersDeclared(const std::vector<FilterParameter>& parameters);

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
    // The last compile and the source it was of: a change of anything but the source
    // runs the program again without compiling it. Fixed: given by SetProgram.
    std::shared_ptr<const CompiledProgram> Known;
    QString KnownSource;
    bool Fixed = false;
    std::vector<float> Values;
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
