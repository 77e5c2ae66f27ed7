#pragma once
#include "app/AppState.h"
#include "app/RecoveryFolder.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class QWidget;

enum class RecoveryAnswer { Recover, Discard, Later };

// Keeps a recovery copy of the picture while it has unsaved changes: at most Interval after
// the first change not yet in a copy, taken in one step on the window's thread and written
// beside it (RecoveryFolder.h), so no event waits for the file. A copy goes once the
// picture is saved or its changes are given up. At the next start the copies no running
// Pictavo owns are offered back, one after the other.
class RecoveryKeeper : public QObject {
public:
    using Clock = std::chrono::steady_clock;
    RecoveryKeeper(AppState& state, QWidget* window, std::function<Clock::time_point()> now = Clock::now);
    ~RecoveryKeeper() override;

    // Looks at the document; its timer calls it every second.
    void Tick();
    // Asks about each copy that no running Pictavo owns.
    void OfferUnowned();
    // The picture's changes are safe or given up: its copy goes.
    void Forget();
    // Waits for a copy being written (tests, and closing).
    void WaitForWrite();

    std::chrono::seconds Interval{60};
    // Asks "Pictavo closed without saving ..."; replaced by tests.
    std::function<RecoveryAnswer(const std::string& question)> Ask;
    const std::string& Folder() const { return Where; }
    const std::string& Id() const { return OwnId; }

private:
    void Take();
    void Written(bool ok, const std::string& error);

    AppState& State;
    QWidget* Window;
    std::function<Clock::time_point()> Now;
    std::string Where, OwnId;
    RecoveryClaim Own;
    std::optional<Clock::time_point> Due;
    uint64_t CopiedChanges = 0;
    bool HaveCopy = false;
    bool Told = false;  // the folder could not be written, and the user was told once
    std::thread Writer;
    std::atomic<bool> WriterDone{true};
};
