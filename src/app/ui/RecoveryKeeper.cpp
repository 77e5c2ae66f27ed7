/*
 * Keeps recovery copies of an unsaved picture and offers old ones back. A one-second timer drives
 * Tick, which sets a due time Interval after the change counter first differs from the last copied
 * value, and calls Take once that time has come, no write is running and the state is not busy.
 * Take copies the pixels on the window's thread and hands them to one writer thread, whose result
 * comes back to Written through the event queue. Forget waits for that writer before removing the
 * copy and releasing the claim.
 */
#include "app/ui/RecoveryKeeper.h"

#include "app/PictureFiles.h"
#include "app/Shell.h"
#include "app/TextFiles.h"
#include "imageio/GridFile.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Minute-precision local time for the copy's description; localtime_r is the thread-safe POSIX
// form.
std::string LocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// Recover is the default and Escape gives Later, so any answer but Recover or Discard counts as
// Later.
RecoveryAnswer AskWithButtons(QWidget* window, const std::string& question)
{
    QMessageBox box(QMessageBox::Question, "Recover unsaved work", QString::fromStdString(question), QMessageBox::NoButton,
                    window);
    QPushButton* recover = box.addButton("&Recover", QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton("&Discard", QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton("&Later", QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    box.setEscapeButton(later);
    box.exec();
    return box.clickedButton() == recover ? RecoveryAnswer::Recover
           : box.clickedButton() == discard ? RecoveryAnswer::Discard
                                            : RecoveryAnswer::Later;
}

}  // namespace

// The timer is a child of this object, so it stops when the keeper goes.
RecoveryKeeper::RecoveryKeeper(AppState& state, QWidget* window, std::function<Clock::time_point()> now)
    : QObject(window), State(state), Window(window), Now(std::move(now)), Where(RecoveryFolder()), OwnId(NewRecoveryId())
{
    Ask = [this](const std::string& question) { return AskWithButtons(Window, question); };
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { Tick(); });
    timer->start(1000);
}

// The writer thread captures this, so it must be joined before the keeper is destroyed.
RecoveryKeeper::~RecoveryKeeper() { WaitForWrite(); }

void RecoveryKeeper::WaitForWrite()
{
    if (Writer.joinable()) Writer.join();
}

void RecoveryKeeper::Tick()
{
    // No picture, or a saved one: any copy goes, and the counter is brought up to date so the next
    // change counts from here.
    if (!State.ImageLoaded || State.ImageSaved) {
        if (HaveCopy) Forget();
        Due.reset();
        CopiedChanges = State.History.Changes;
        return;
    }
    // Due is set only once per round of changes, so further edits do not push the copy later: with
    // Interval 60 s, a first change seen at 10 s gives a copy at 70 s however many edits follow.
    if (State.History.Changes != CopiedChanges && !Due) Due = Now() + Interval;
    if (Due && Now() >= *Due && WriterDone.load() && !State.Busy) Take();
}

void RecoveryKeeper::Take()
{
    // Joins the finished earlier writer; assigning a new thread to a joinable std::thread would
    // terminate the program.
    WaitForWrite();
    Due.reset();
    // Marked as copied before anything can fail, so a failed write is not tried again until the
    // next change.
    CopiedChanges = State.History.Changes;
    if (Where.empty()) return;
    std::error_code ec;
    fs::create_directories(Where, ec);
    if (!Own.Held() && !Own.Claim(Where, OwnId)) {
        Written(false, ec ? ec.message() : "the folder cannot be written");
        return;
    }
    // One copy of the pixels here; everything slow happens beside the window's thread.
    std::shared_ptr<const PixelGrid> pixels;
    try {
        // The writer gets its own shared copy, so the picture may change here while the file is
        // written.
        pixels = std::make_shared<const PixelGrid>(State.ImagePixels);
    } catch (const std::bad_alloc&) {
        Written(false, "there is not enough memory to copy the picture");
        return;
    }
    RecoveryCopy copy;
    copy.Id = OwnId;
    copy.Path = State.ImagePath;
    // A path ending in cat.PNG gives the name cat.PNG and the format PNG; an unsaved picture is
    // Untitled with no format.
    copy.Name = State.ImagePath.empty() ? std::string("Untitled") : fs::path(State.ImagePath).filename().string();
    copy.Format = State.ImagePath.empty() ? std::string() : fs::path(State.ImagePath).extension().string();
    if (!copy.Format.empty() && copy.Format[0] == '.') copy.Format.erase(0, 1);
    copy.Time = LocalTime();
    // Cleared before the thread starts so that a tick meanwhile cannot start a second write.
    WriterDone = false;
    Writer = std::thread([this, pixels, copy, folder = Where] {
        std::string error;
        EncodeOptions options;
        options.KeepAlpha = true;
        // The description is written only if the picture file was; the first error is the one
        // reported.
        const bool ok = WriteGridFile(*pixels, RecoveryPicturePath(folder, copy.Id), options, error) &&
                        WriteFileReplacing((fs::path(folder) / (copy.Id + ".txt")).string(), DescribeRecoveryCopy(copy), error);
        // Written runs on this object's thread; WriterDone is set only after posting.
        QMetaObject::invokeMethod(this, [this, ok, error] { Written(ok, error); }, Qt::QueuedConnection);
        WriterDone = true;
    });
}

void RecoveryKeeper::Written(bool ok, const std::string& error)
{
    if (ok) {
        // Saved (or given up) while it was written: it is not wanted.
        HaveCopy = true;
        if (State.ImageSaved || !State.ImageLoaded) Forget();
        return;
    }
    // Only the first failure is shown to the user during this keeper's life.
    if (Told) return;
    Told = true;
    State.Ui->ShowMessage("The recovery copy of the picture cannot be written in " + Where + ": " + error +
                              "\n\nYou can go on working, but unsaved changes will be lost if Pictavo closes "
                              "unexpectedly.",
                          "Recovery", MessageButtons::Ok, MessageIcon::Error);
}

void RecoveryKeeper::Forget()
{
    // Waiting first keeps the writer from creating files while they are being removed.
    WaitForWrite();
    if (!Where.empty()) RemoveRecoveryCopy(Where, OwnId);
    Own.Release();
    HaveCopy = false;
}

void RecoveryKeeper::OfferUnowned()
{
    if (Where.empty()) return;
    std::vector<RecoveryClaim> claims;
    const std::vector<RecoveryCopy> copies = UnownedRecoveryCopies(Where, claims);
    for (size_t i = 0; i < copies.size(); ++i) {
        const RecoveryCopy& copy = copies[i];
        const RecoveryAnswer answer =
            Ask("Pictavo closed without saving " + copy.Name + " (" + copy.Time + "). Recover it?");
        // Later leaves the copy in the folder.
        if (answer == RecoveryAnswer::Later) continue;
        if (answer == RecoveryAnswer::Recover) {
            PixelGrid image;
            std::string error;
            DecodeOptions options;
            options.KeepAlpha = true;
            if (ReadGridFile(RecoveryPicturePath(Where, copy.Id), image, 255, options, error) != GridFileRead::Done ||
                !OpenRecoveredPicture(State, std::move(image), copy.Name, copy.Path)) {
                State.Ui->ShowMessage("The recovery copy of " + copy.Name + " cannot be read" +
                                          (error.empty() ? std::string(".") : ": " + error),
                                      "Recovery", MessageButtons::Ok, MessageIcon::Error);
                continue;  // kept for another try
            }
        }
        if (answer == RecoveryAnswer::Recover) Due = Now();  // kept again as this Pictavo's own at once
        // Both Discard and a successful Recover end here, releasing the claim at the same index as
        // the copy and removing the old copy.
        claims[i].Release();
        RemoveRecoveryCopy(Where, copy.Id);
    }
}
