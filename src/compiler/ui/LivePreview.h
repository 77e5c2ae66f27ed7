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

// The Filter Creator's live preview: a quiet time after the last change, then the source is
// compiled and run over the visible part of the picture on a thread of its own, and the
// result is laid over the canvas. The document is only read, on the user-interface thread,
// when a run starts; a source that does not compile keeps the last good preview.
class LivePreview : public QObject {
    Q_OBJECT
public:
    static constexpr int QuietMilliseconds = 250;

    LivePreview(AppState& state, CanvasWidget* canvas, QObject* parent = nullptr);
    ~LivePreview() override;

    // Off stops any run and gives the canvas back its plain view.
    void SetActive(bool active);
    bool Active() const { return IsActive; }
    // The source to preview; a preview follows after the quiet time.
    void SetSource(const QString& source);
    void SetSeed(uint32_t seed);
    uint32_t Seed() const { return CurrentSeed; }
    // True while a run is going or waiting for the quiet time to pass.
    bool Pending() const { return Quiet.isActive() || Running || Again; }

signals:
    // The compiler's message for the source, or empty when it compiles.
    void ErrorChanged(const QString& text);
    // Whether the previewed program reads random numbers (so the seed matters).
    void ReadsRandomChanged(bool readsRandom);
    // A preview has been laid over the canvas.
    void Shown();

private:
    void Schedule();
    void Start();
    void Finished(const std::shared_ptr<PreviewJob>& job);
    void StopRun();

    AppState& State;
    CanvasWidget* Canvas;
    QTimer Quiet;
    QString Source;
    uint32_t CurrentSeed = 1;
    bool IsActive = false;
    bool Running = false;
    bool Again = false;  // a newer request came while a run was going
    std::thread Worker;
    std::shared_ptr<std::atomic<bool>> Cancel;
};
