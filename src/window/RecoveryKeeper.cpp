/*
 * Keeps a recovery copy of the open picture while it has unsaved changes, and offers back copies
 * left by earlier runs. A one-second timer calls Tick, which sets a deadline Interval after the
 * first change not yet copied. When the deadline passes, Take copies the pixels and photo
 * information on the window's thread and writes them on a single worker thread. The worker queues
 * its result back to Written. Forget removes this run's copy once the picture is saved or given
 * up. A copy recovered by OfferUnowned is held as Adopted until a copy begun after the recovery
 * has been written.
 */
#include "window/RecoveryKeeper.h"

#include "files/FileReplacing.h"
#include "state/Shell.h"
#include "window/RecoveryList.h"
#include "imageio/GridFile.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

RecoveryKeeper::RecoveryKeeper(AppState& state, QWidget* window, std::function<Clock::time_point()> now)
    : QObject(window), State(state), Window(window), Now(std::move(now)), Where(RecoveryFolder()), OwnId(NewRecoveryId())
{
    // The default chooser shows the list as a modal dialog and returns the user's answer; tests
    // replace Choose.
    Choose = [this](const std::vector<RecoveryEntry>& entries) {
        RecoveryList list(Where, entries, Window);
        return list.Choose();
    };
    // The timer is a child of this object, so it stops when the keeper is destroyed.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { Tick(); });
    timer->start(1000);
}

// The worker captures this, so it must be joined before the members go.
RecoveryKeeper::~RecoveryKeeper() { WaitForWrite(); }

void RecoveryKeeper::WaitForWrite()
{
    if (Writer.joinable()) Writer.join();
}

void RecoveryKeeper::Tick()
{
    // Nothing to keep. The change count is caught up so that changes made before the next load are
    // not taken as uncopied.
    if (!State.ImageLoaded || State.ImageSaved) {
        if (HaveCopy || Adopted.Held()) Forget();
        Due.reset();
        CopiedChanges = State.History.Changes;
        return;
    }
    // The deadline is set once per run of changes and is not pushed back by later changes:
    // Interval 60 s and a first change at t=10 give Due=70.
    if (State.History.Changes != CopiedChanges && !Due) Due = Now() + Interval;
    // While an earlier write is still running or the state is Busy, the copy waits for a later
    // tick.
    if (Due && Now() >= *Due && WriterDone.load() && !State.Busy) Take();
}

void RecoveryKeeper::Take()
{
    // Joins the finished earlier thread before Writer is assigned again; assigning to a joinable
    // std::thread would terminate the program.
    WaitForWrite();
    Due.reset();
    // The count is recorded before writing, so changes made during the write count as new.
    CopiedChanges = State.History.Changes;
    if (Where.empty()) return;
    std::error_code ec;
    fs::create_directories(Where, ec);
    // The own id is claimed once and then held. If the claim fails, the error from creating the
    // folder is reported when there is one.
    if (!Own.Held() && !Own.Claim(Where, OwnId)) {
        Written(false, ec ? ec.message() : "the folder cannot be written", 0);
        return;
    }
    // One copy of the pixels here; everything slow happens beside the window's thread.
    std::shared_ptr<const PixelGrid> pixels;
    std::shared_ptr<const std::string> information;
    try {
        // The worker gets its own copy of the pixels, so it never reads State while the window
        // edits it.
        pixels = std::make_shared<const PixelGrid>(State.ImagePixels);
        if (!State.Photo.Empty()) information = std::make_shared<const std::string>(EncodeRecoveryInformation(State.Photo));
    } catch (const std::bad_alloc&) {
        Written(false, "there is not enough memory to copy the picture", 0);
        return;
    }
    RecoveryCopy copy;
    copy.Id = OwnId;
    copy.Path = State.ImagePath;
    // "/a/cat.PNG" gives Name "cat.PNG" and Format "PNG"; with no path, Name is "Untitled" and
    // Format is empty.
    copy.Name = State.ImagePath.empty() ? std::string("Untitled") : fs::path(State.ImagePath).filename().string();
    copy.Format = State.ImagePath.empty() ? std::string() : fs::path(State.ImagePath).extension().string();
    if (!copy.Format.empty() && copy.Format[0] == '.') copy.Format.erase(0, 1);
    copy.Time = RecoveryTimeText(std::time(nullptr));
    WriterDone = false;
    // Takes is numbered here on the window's thread, and the number goes with the result so
    // Written can compare it with AdoptedAfter.
    Writer = std::thread([this, pixels, information, copy, folder = Where, take = ++Takes] {
        std::string error;
        EncodeOptions options;
        options.KeepAlpha = true;
        // The information beside the copy, or none left from a picture before.
        const std::string informationPath = RecoveryInformationPath(folder, copy.Id);
        std::error_code ec;
        // The removal's error is ignored: a file that is absent is the wanted result.
        if (!information) std::filesystem::remove(informationPath, ec);
        // The parts are written in order: picture, information, then the description. && stops at
        // the first failure, so the description is written only after the other parts succeed.
        const bool ok = WriteGridFile(*pixels, RecoveryPicturePath(folder, copy.Id), options, error) &&
                        (!information || WriteFileReplacing(informationPath, *information, error)) &&
                        WriteFileReplacing((fs::path(folder) / (copy.Id + ".txt")).string(), DescribeRecoveryCopy(copy), error);
        QMetaObject::invokeMethod(this, [this, ok, error, take] { Written(ok, error, take); }, Qt::QueuedConnection);
        // Set after the result is queued, so Tick cannot start another take before this one has
        // reported.
        WriterDone = true;
    });
}

void RecoveryKeeper::Written(bool ok, const std::string& error, uint64_t take)
{
    if (ok) {
        // The recovered picture is kept as this Pictavo's own now: the copy it came from goes.
        if (take > AdoptedAfter) LetAdoptedGo();
        // Saved (or given up) while it was written: it is not wanted.
        HaveCopy = true;
        // Forget waits for the worker, which may still be finishing after it queued this call.
        if (State.ImageSaved || !State.ImageLoaded) Forget();
        return;
    }
    // A failure is reported once in the keeper's lifetime; Told is never reset.
    if (Told) return;
    Told = true;
    State.Ui->ShowMessage("The recovery copy of the picture cannot be written in " + Where + ": " + error +
                              "\n\nYou can go on working, but unsaved changes will be lost if Pictavo closes "
                              "unexpectedly.",
                          "Recovery", MessageButtons::Ok, MessageIcon::Error);
}

void RecoveryKeeper::Forget()
{
    // Waiting first stops the worker from writing files back after they are removed.
    WaitForWrite();
    if (!Where.empty()) RemoveRecoveryCopy(Where, OwnId);
    Own.Release();
    HaveCopy = false;
    LetAdoptedGo();
}

void RecoveryKeeper::LetAdoptedGo()
{
    if (!Adopted.Held()) return;
    RemoveRecoveryCopy(Where, AdoptedId);
    Adopted.Release();
    AdoptedId.clear();
}

void RecoveryKeeper::OfferUnowned()
{
    if (Where.empty()) return;
    // This run's own copy is left out of the offer.
    std::vector<RecoveryEntry> entries = OfferableRecoveryCopies(Where, OwnId);
    while (!entries.empty()) {
        const RecoveryChoice choice = Choose(entries);
        // Later, or an answer with no rows, leaves every copy on disk.
        if (choice.Answer == RecoveryAnswer::Later || choice.Rows.empty()) return;
        if (choice.Answer == RecoveryAnswer::Discard) {
            // The list is shown again with the rest; the loop ends when no copies remain.
            Discard(entries, choice.Rows);
            continue;
        }
        const RecoveryEntry chosen = entries.at(choice.Rows.front());
        RecoveryClaim claim;
        switch (RecoverCopy(State, Where, chosen, claim)) {
        case RecoverOutcome::Opened:
            // The picture it replaced, if any, was saved or given up by the user.
            LetAdoptedGo();
            Adopted = std::move(claim);
            AdoptedId = chosen.Copy.Id;
            // Together with Due = Now(), this makes the next tick take a copy of the recovered
            // picture. Once that copy is written, the adopted one is removed.
            AdoptedAfter = Takes;
            CopiedChanges = State.History.Changes;
            Due = Now();  // kept as this Pictavo's own at once
            return;
        case RecoverOutcome::Gone:
            // Only a copy that is gone leaves the list. An unreadable or stopped recovery shows
            // the same list again.
            entries.erase(entries.begin() + std::ptrdiff_t(choice.Rows.front()));
            State.Ui->ShowMessage("The recovery copy of " + chosen.Copy.Name +
                                      " is no longer there: another Pictavo has taken it.",
                                  "Recovery", MessageButtons::Ok, MessageIcon::Error);
            break;
        case RecoverOutcome::Unreadable:
        case RecoverOutcome::Stopped: break;  // offered again
        }
    }
}

void RecoveryKeeper::Discard(std::vector<RecoveryEntry>& entries, const std::vector<size_t>& rows)
{
    std::vector<size_t> gone = rows;
    // Rows are sorted in descending order and duplicates removed, so each erase leaves lower
    // indexes valid: {1,3,1} becomes {3,1}, and row 3 goes before row 1.
    std::sort(gone.rbegin(), gone.rend());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    // A copy another Pictavo took meanwhile is its own to offer; it leaves this list either way.
    for (const size_t row : gone)
        if (row < entries.size()) {
            DiscardRecoveryCopy(Where, entries[row].Copy.Id);
            entries.erase(entries.begin() + std::ptrdiff_t(row));
        }
}
