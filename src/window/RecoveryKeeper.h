#pragma once
#include "state/AppState.h"
#include "files/RecoveryFolder.h"
#include "files/RecoveryOffer.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QWidget;

enum class RecoveryAnswer { Recover, Discard, Later };

// What the user did in the list of copies: the button, and the rows chosen (indexes into
// the list shown; Recover takes one).
struct RecoveryChoice {
    RecoveryAnswer Answer = RecoveryAnswer::Later;
    std::vector<size_t> Rows;
};

// Keeps a recovery copy of the picture while it has unsaved changes: at most Interval after
// the first change not yet in a copy, taken in one step on the window's thread and written
// beside it (RecoveryFolder.h), so no event waits for the file. A copy goes once the
// picture is saved or its changes are given up. At the next start the copies no running
// Pictavo owns are offered back in one list (RecoveryList.h); a recovered copy stays on
// disk until this Pictavo has kept a copy of its own of the picture, or the picture is saved
// or given up.
class RecoveryKeeper : public QObject {
public:
    using Clock = std::chrono::steady_clock;
    RecoveryKeeper(AppState& state, QWidget* window, std::function<Clock::time_point()> now = Clock::now);
    ~RecoveryKeeper() override;

    // Looks at the document; its timer calls it every second.
    void Tick();
    // Offers the copies that no running Pictavo owns, all in one list, until the user
    // recovers one or closes the list.
    void OfferUnowned();
    // The picture's changes are safe or given up: its copy goes.
    void Forget();
    // Waits for a copy being written (tests, and closing).
    void WaitForWrite();

    std::chrono::seconds Interval{60};
    // Shows the list and waits for a choice; replaced by tests.
    std::function<RecoveryChoice(const std::vector<RecoveryEntry>& entries)> Choose;
    const std::string& Folder() const { return Where; }
    const std::string& Id() const { return OwnId; }

private:
    void Take();
    void Written(bool ok, const std::string& error, uint64_t take);
    void Discard(std::vector<RecoveryEntry>& entries, const std::vector<size_t>& rows);
    void LetAdoptedGo();

    AppState& State;
    QWidget* Window;
    std::function<Clock::time_point()> Now;
    std::string Where, OwnId;
    RecoveryClaim Own;
    // The copy the picture was recovered from, held until it is not needed.
    RecoveryClaim Adopted;
    std::string AdoptedId;
    uint64_t Takes = 0, AdoptedAfter = 0;  // copies begun, and how many before the recovery
    std::optional<Clock::time_point> Due;
    uint64_t CopiedChanges = 0;
    bool HaveCopy = false;
    bool Told = false;  // the folder could not be written, and the user was told once
    std::thread Writer;
    std::atomic<bool> WriterDone{true};
};
