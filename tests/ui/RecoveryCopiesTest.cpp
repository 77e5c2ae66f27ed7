// Recovery copies of unsaved work: kept at most an interval after a change (a fake clock
// here), exact to the alpha, gone once the picture is saved or its changes given up, and
// offered back at the next start in one list, only when no running Pictavo owns them.
#include "CancelOnTheStrip.h"
#include "MainWindowFixture.h"

#include "state/Operation.h"
#include "state/DocumentCommands.h"
#include "state/History.h"
#include "files/PictureFiles.h"
#include "files/RecoveryFolder.h"
#include "files/TextFiles.h"
#include "window/RecoveryKeeper.h"
#include "window/RecoveryList.h"
#include "support/TempFolder.h"
#include "imageio/GridFile.h"
#include "imageio/PhotoBlocks.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <deque>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The window is started first, then a separate `RecoveryKeeper` is built whose clock returns
// `Time`, so tests move time by assigning to it. The window also has its own keeper,
// `Window.Recovery`, which runs on the real clock.
struct RecoveryCopies : MainWindowFixture {
    RecoveryKeeper::Clock::time_point Time{};
    std::unique_ptr<RecoveryKeeper> Keeper;

    RecoveryCopies()
    {
        Start();
        // The lambda captures `this`, so the keeper reads `Time` each time it asks. That is why it
        // must be waited on before the fixture goes away.
        Keeper = std::make_unique<RecoveryKeeper>(Window.State, &Window, [this] { return Time; });
    }
    ~RecoveryCopies() override
    {
        // Any write still running on another thread finishes before the members it reads are
        // destroyed. `Keeper` is null when a test has reset it.
        if (Keeper) Keeper->WaitForWrite();
    }
    AppState& State() { return Window.State; }

    // A 30 x 20 picture of varied pixels and alphas, saved as file (empty: a new one).
    void MakePicture(const std::string& file = {})
    {
        // 29 and 19 are the highest x and y, giving 30 x 20 pixels. Channels wrap to a byte: at
        // (29, 19) the alpha is 29 * 19 = 551, stored as 39.
        ASSERT_TRUE(CreateTitledPicture(State(), "Sketch", 29, 19));
        for (int32_t x = 0; x <= 29; ++x)
            for (int32_t y = 0; y <= 19; ++y)
                State().ImagePixels(x, y) = ColorQuad{uint8_t(x * 8), uint8_t(y * 12), uint8_t(x + y), uint8_t(x * y)};
        // An empty path means the picture was never saved, so its recovery description carries the
        // name "Untitled".
        State().ImagePath = file;
        // The history starts after the pixels are filled, so the new picture alone is not an
        // unsaved change. In the first test nothing is kept until an interval after Paint is seen.
        StartHistory(State(), "New Image");
    }
    void Paint(uint8_t red)
    {
        // This single step is what makes the picture unsaved. The `red` value lets a test tell one
        // change from the next.
        Operation change(State(), "Spray", OperationStep::Picture);
        State().ImagePixels(3, 4) = ColorQuad{1, 2, red, 77};
        change.End();
    }
    void TickAt(std::chrono::seconds when)
    {
        // The time is absolute: `TickAt(70s)` means 70 s after the clock's epoch, not 70 s after
        // the previous tick.
        Time = RecoveryKeeper::Clock::time_point{} + when;
        Keeper->Tick();
        // A tick may start a write on another thread. Waiting makes the files checkable, and
        // processing events delivers any message the write queued for the window.
        Keeper->WaitForWrite();
        QApplication::processEvents();
    }
    std::string Picture() const { return RecoveryPicturePath(Keeper->Folder(), Keeper->Id()); }
    bool Kept() const { return fs::exists(Picture()); }
};

TEST_F(RecoveryCopies, AreTakenAnIntervalAfterTheFirstUnsavedChangeWithEveryByteOfThePicture)
{
    MakePicture();
    // Paint happens between the ticks at 0 s and 10 s, so the change is first seen at 10 s and a
    // copy is due at 10 + 60 = 70 s: nothing at 69 s, the file at 70 s.
    TickAt(0s);
    Paint(200);
    TickAt(10s);  // the change is seen
    TickAt(69s);
    EXPECT_FALSE(Kept());
    TickAt(70s);
    ASSERT_TRUE(Kept());
    PixelGrid read;
    std::string error;
    DecodeOptions options;
    options.KeepAlpha = true;
    // With `KeepAlpha` set the alpha is read back, so the byte comparison below checks all four
    // channels of every pixel.
    ASSERT_EQ(ReadGridFile(Picture(), read, 0, options, error), GridFileRead::Done) << error;
    ASSERT_EQ(read.Size(), State().ImagePixels.Size());
    EXPECT_EQ(std::memcmp(read.Data(), State().ImagePixels.Data(), read.Size() * sizeof(ColorQuad)), 0);
    std::string description;
    // The description sits beside the picture as `<id>.txt` in the same folder.
    ASSERT_TRUE(ReadTextFile((fs::path(Keeper->Folder()) / (Keeper->Id() + ".txt")).string(), description));
    RecoveryCopy copy;
    ASSERT_TRUE(ReadRecoveryDescription(description, copy));
    EXPECT_EQ(copy.Name, "Untitled");

    // Changes going on: the next copy an interval after the first one not yet kept.
    const auto written = fs::last_write_time(Picture());
    Paint(100);
    // The second change is seen at 75 s, so the next copy is due at 75 + 60 = 135 s, and the
    // file's time stays put through 134 s.
    TickAt(75s);
    TickAt(134s);
    EXPECT_EQ(fs::last_write_time(Picture()), written);
    TickAt(135s);
    EXPECT_NE(fs::last_write_time(Picture()), written);
}

TEST_F(RecoveryCopies, GoWhenThePictureIsSaved)
{
    // Paint comes before the first tick, so the change is seen at 0 s and the copy is kept at 60
    // s. After the save, the tick at 61 s removes it.
    MakePicture(PathOf("sketch.png"));
    Paint(200);
    TickAt(0s);
    TickAt(60s);
    ASSERT_TRUE(Kept());
    ASSERT_TRUE(SaveCommand(State()));
    TickAt(61s);
    EXPECT_FALSE(Kept());
    EXPECT_TRUE(fs::exists(PathOf("sketch.png")));  // the user's own file stays
}

TEST_F(RecoveryCopies, GoWhenClosingGivesTheChangesUpAndStayWhenClosingIsCancelled)
{
    // Only the window's own keeper is left. It runs on the real clock, so the interval is cut to 1
    // s and the test sleeps just past it before ticking again.
    Keeper.reset();
    MakePicture();
    Paint(200);
    Window.Recovery->Interval = 1s;
    Window.Recovery->Tick();
    std::this_thread::sleep_for(1100ms);
    Window.Recovery->Tick();
    Window.Recovery->WaitForWrite();
    const std::string copy = RecoveryPicturePath(Window.Recovery->Folder(), Window.Recovery->Id());
    ASSERT_TRUE(fs::exists(copy));
    // `Answers` replies to the save question on close: Cancel keeps the window and the copy, and
    // No gives the changes up, which removes the copy.
    Answers = {MessageAnswer::Cancel};
    Window.close();
    EXPECT_TRUE(fs::exists(copy));
    Answers = {MessageAnswer::No};
    Window.close();
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(RecoveryCopies, AFolderThatCannotBeWrittenIsToldOnceAndEditingGoesOn)
{
    // The state folder is pointed at a plain file so the keeper's folder cannot be made. It is
    // restored right after the keeper is built, so the keeper reads it then, as the failing writes
    // below show.
    const QByteArray kept = qgetenv("XDG_STATE_HOME");
    const std::string blocked = PathOf("not-a-folder");
    std::ofstream(blocked) << "a file where the folder would be";
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(blocked));
    Keeper = std::make_unique<RecoveryKeeper>(State(), &Window, [this] { return Time; });
    qputenv("XDG_STATE_HOME", kept);
    MakePicture();
    Paint(200);
    // Writes fall due at 60 s (change seen at 0 s) and at 121 s (second change seen at 61 s). Both
    // fail, yet only one message is raised and the second edit still lands.
    TickAt(0s);
    TickAt(60s);
    Paint(100);
    TickAt(61s);
    TickAt(121s);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].first.find("The recovery copy of the picture cannot be written"), std::string::npos);
    EXPECT_EQ(State().ImagePixels(3, 4).Red, 100);
}

// A copy left by a Pictavo that died: its files, and no lock held.
RecoveryCopy LeaveCopy(const std::string& folder, const std::string& id, const std::string& path, PixelGrid& pixels)
{
    // The grid runs 0..4 by 0..2 inclusive, 5 x 3 pixels, as the list test's "5 x 3 pixels" text
    // confirms. No `RecoveryClaim` is taken, so the copy counts as unowned. An empty `path` gives
    // an empty name.
    fs::create_directories(folder);
    EXPECT_TRUE(pixels.Allocate(0, 4, 0, 2));
    for (int32_t x = 0; x <= 4; ++x)
        for (int32_t y = 0; y <= 2; ++y) pixels(x, y) = ColorQuad{uint8_t(x), uint8_t(y), uint8_t(50 + x * y), uint8_t(x * 40)};
    std::string error;
    EncodeOptions options;
    options.KeepAlpha = true;
    EXPECT_TRUE(WriteGridFile(pixels, RecoveryPicturePath(folder, id), options, error)) << error;
    const RecoveryCopy copy{id, fs::path(path).filename().string(), path, "png", "2026-12-13 09:41"};
    EXPECT_TRUE(WriteFileReplacing((fs::path(folder) / (id + ".txt")).string(), DescribeRecoveryCopy(copy), error));
    return copy;
}

// Answers the list with these choices in turn (then Later), keeping what it was shown.
struct ListAnswers {
    std::deque<RecoveryChoice> Choices;
    std::vector<std::vector<RecoveryEntry>> Shown;
    // Each call records the entries before answering, so `Shown.size()` counts how many times the
    // list was put up. The closure captures `this`, so the `ListAnswers` must outlive the keeper's
    // use of `Choose`.
    std::function<RecoveryChoice(const std::vector<RecoveryEntry>&)> operator()()
    {
        return [this](const std::vector<RecoveryEntry>& entries) {
            Shown.push_back(entries);
            if (Choices.empty()) return RecoveryChoice{};
            RecoveryChoice choice = Choices.front();
            Choices.pop_front();
            return choice;
        };
    }
};

// Compares size and raw bytes only; unlike `SameGrid`, it does not compare the grids' bounds.
bool PixelsAre(const PixelGrid& grid, const PixelGrid& expected)
{
    return grid.Size() == expected.Size() &&
           std::memcmp(grid.Data(), expected.Data(), grid.Size() * sizeof(ColorQuad)) == 0;
}

TEST_F(RecoveryCopies, RecoverOpensTheCopyExactlyAsAnUnsavedPictureThatSavesToItsFile)
{
    PixelGrid left;
    const std::string original = PathOf("holiday.png");
    LeaveCopy(Keeper->Folder(), "pictavo-1-1", original, left);
    ListAnswers list;
    // Row 0 is the only entry, since one copy was left.
    list.Choices = {RecoveryChoice{RecoveryAnswer::Recover, {0}}};
    Keeper->Choose = list();
    Keeper->OfferUnowned();
    ASSERT_EQ(list.Shown.size(), 1u);
    ASSERT_EQ(list.Shown[0].size(), 1u);
    EXPECT_EQ(list.Shown[0][0].Copy.Name, "holiday.png");
    EXPECT_EQ(list.Shown[0][0].Copy.Path, original);
    EXPECT_EQ(list.Shown[0][0].Copy.Time, "2026-12-13 09:41");
    ASSERT_TRUE(State().ImageLoaded);
    EXPECT_EQ(State().ImageTitle, "holiday.png");
    EXPECT_FALSE(State().ImageSaved);
    EXPECT_EQ(State().ImagePath, original);
    EXPECT_TRUE(PixelsAre(State().ImagePixels, left));
    // The copy it came from stays until this Pictavo has kept one of its own.
    EXPECT_TRUE(fs::exists(RecoveryPicturePath(Keeper->Folder(), "pictavo-1-1")));
    // The recovered picture is already unsaved, so the first tick writes this keeper's copy, and
    // only then is the copy it came from removed.
    TickAt(0s);
    ASSERT_TRUE(Kept());
    EXPECT_FALSE(fs::exists(RecoveryPicturePath(Keeper->Folder(), "pictavo-1-1")));
    ASSERT_TRUE(SaveCommand(State()));
    EXPECT_TRUE(fs::exists(original));
}

TEST_F(RecoveryCopies, DiscardRemovesLaterKeepsAndACopyARunningPictavoOwnsIsNotOffered)
{
    PixelGrid pixels;
    LeaveCopy(Keeper->Folder(), "pictavo-1-1", PathOf("a.gif"), pixels);
    LeaveCopy(Keeper->Folder(), "pictavo-2-2", PathOf("b.png"), pixels);
    LeaveCopy(Keeper->Folder(), "pictavo-3-3", "", pixels);
    RecoveryClaim running;  // another Pictavo, still running, owns the third
    // While `running` holds the claim, the third copy is left out of the list and left on disk.
    ASSERT_TRUE(running.Claim(Keeper->Folder(), "pictavo-3-3"));
    ListAnswers list;
    list.Choices = {RecoveryChoice{RecoveryAnswer::Discard, {0}}, RecoveryChoice{RecoveryAnswer::Later, {}}};
    Keeper->Choose = list();
    Keeper->OfferUnowned();
    ASSERT_EQ(list.Shown.size(), 2u);  // one list, shown again after the Discard
    EXPECT_EQ(list.Shown[0].size(), 2u);
    EXPECT_EQ(list.Shown[1].size(), 1u);
    EXPECT_FALSE(State().ImageLoaded);
    // Which of the two was row 0 depends on the list's order, so the test counts survivors instead
    // of naming one.
    const int left = fs::exists(RecoveryPicturePath(Keeper->Folder(), "pictavo-1-1")) +
                     fs::exists(RecoveryPicturePath(Keeper->Folder(), "pictavo-2-2"));
    EXPECT_EQ(left, 1);  // one discarded, one kept for later
    EXPECT_TRUE(fs::exists(RecoveryPicturePath(Keeper->Folder(), "pictavo-3-3")));
}

TEST_F(RecoveryCopies, ARecoveredPictureOfATypeSaveDoesNotWriteAsksForANewName)
{
    PixelGrid pixels;
    LeaveCopy(Keeper->Folder(), "pictavo-4-4", PathOf("anim.gif"), pixels);
    ListAnswers list;
    list.Choices = {RecoveryChoice{RecoveryAnswer::Recover, {0}}};
    Keeper->Choose = list();
    Keeper->OfferUnowned();
    ASSERT_TRUE(State().ImageLoaded);
    EXPECT_EQ(State().ImageTitle, "anim.gif");
    // An empty path after recovery means Save must ask for a new name.
    EXPECT_EQ(State().ImagePath, "");
}

// Two earlier runs each left a picture. Recovering one keeps the other for later, and
// offering again never replaces the recovered picture, or this Pictavo's copy of it,
// without the save question.
TEST_F(RecoveryCopies, TwoCopiesRecoveredOneAfterTheOtherBothSurvive)
{
    PixelGrid first, second;
    LeaveCopy(Keeper->Folder(), "pictavo-1-1", PathOf("first.png"), first);
    LeaveCopy(Keeper->Folder(), "pictavo-2-2", PathOf("second.png"), second);
    // The second grid is changed and rewritten so the two copies differ and the recovered one can
    // be identified.
    second(0, 0) = ColorQuad{9, 9, 9, 9};
    std::string error;
    EncodeOptions options;
    options.KeepAlpha = true;
    ASSERT_TRUE(WriteGridFile(second, RecoveryPicturePath(Keeper->Folder(), "pictavo-2-2"), options, error));
    ListAnswers list;
    // `Choose` is set before `Choices` is filled, which works because the closure reads `Choices`
    // only when it is called.
    Keeper->Choose = list();
    list.Choices = {RecoveryChoice{RecoveryAnswer::Recover, {1}}};
    Keeper->OfferUnowned();
    ASSERT_EQ(list.Shown.size(), 1u);
    ASSERT_EQ(list.Shown[0].size(), 2u);  // both in one list
    // The list order is not fixed, so the ids are read from what was shown: row 1 was recovered.
    const std::string recovered = list.Shown[0][1].Copy.Id, other = list.Shown[0][0].Copy.Id;
    const PixelGrid& expected = recovered == "pictavo-1-1" ? first : second;
    ASSERT_TRUE(PixelsAre(State().ImagePixels, expected));
    EXPECT_TRUE(fs::exists(RecoveryPicturePath(Keeper->Folder(), recovered)));
    EXPECT_TRUE(fs::exists(RecoveryPicturePath(Keeper->Folder(), other)));
    TickAt(0s);
    ASSERT_TRUE(Kept());
    EXPECT_FALSE(fs::exists(RecoveryPicturePath(Keeper->Folder(), recovered)));
    EXPECT_TRUE(fs::exists(RecoveryPicturePath(Keeper->Folder(), other)));

    // Offered again: the other one alone; Recover asks about the unsaved picture, and Cancel
    // leaves everything as it was.
    list.Choices = {RecoveryChoice{RecoveryAnswer::Recover, {0}}, RecoveryChoice{RecoveryAnswer::Later, {}}};
    Answers = {MessageAnswer::Cancel};
    Keeper->OfferUnowned();
    // Three lists: the first offering, one after Recover was cancelled at the save question, and
    // one ending with Later.
    ASSERT_EQ(list.Shown.size(), 3u);
    ASSERT_EQ(list.Shown[1].size(), 1u);
    EXPECT_EQ(list.Shown[1][0].Copy.Id, other);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, "Do You Wish to Save your Changes?");
    EXPECT_TRUE(PixelsAre(State().ImagePixels, expected));
    // The tick at 1 s rewrites this keeper's own copy. Its pixels still match the first recovery,
    // so the cancelled Recover replaced nothing.
    TickAt(1s);
    PixelGrid own;
    DecodeOptions read;
    read.KeepAlpha = true;
    ASSERT_EQ(ReadGridFile(Picture(), own, 0, read, error), GridFileRead::Done) << error;
    EXPECT_TRUE(PixelsAre(own, expected));
    EXPECT_TRUE(fs::exists(RecoveryPicturePath(Keeper->Folder(), other)));
}

TEST_F(RecoveryCopies, ACopyWhoseNameIsNotItsPathsFileNameShowsThePathAndSaveAsks)
{
    PixelGrid pixels;
    const std::string other = PathOf("thesis.png");
    {
        std::ofstream(other) << "the user's other file";
    }
    LeaveCopy(Keeper->Folder(), "pictavo-5-5", other, pixels);
    std::string error;
    // The description is rewritten with a name that is not the path's file name. Such a copy opens
    // with no path, its row shows the path, and the user's file is never written over.
    ASSERT_TRUE(WriteFileReplacing((fs::path(Keeper->Folder()) / "pictavo-5-5.txt").string(),
                                   DescribeRecoveryCopy(RecoveryCopy{"pictavo-5-5", "holiday.jpg", other, "jpg", "now"}),
                                   error));
    ListAnswers list;
    list.Choices = {RecoveryChoice{RecoveryAnswer::Recover, {0}}};
    Keeper->Choose = list();
    Keeper->OfferUnowned();
    ASSERT_EQ(list.Shown.size(), 1u);
    EXPECT_NE(RecoveryList::RowText(list.Shown[0][0]).toStdString().find(other), std::string::npos);
    ASSERT_TRUE(State().ImageLoaded);
    EXPECT_EQ(State().ImageTitle, "holiday.jpg");
    EXPECT_EQ(State().ImagePath, "");
    Window.mnuSave->trigger();  // asks for a name; the test's dialog is cancelled
    EXPECT_EQ(ReadText(other), "the user's other file");
}

TEST_F(RecoveryCopies, ACopyIsDecodedBesideTheWindowAndCancelLeavesItOnOffer)
{
    PixelGrid pixels;
    LeaveCopy(Keeper->Folder(), "pictavo-6-6", PathOf("slow.png"), pixels);
    // `CancelOnTheStrip` cancels the decode and records which thread ran it. A thread other than
    // the test's shows the decode ran off the main thread.
    CancelOnTheStrip cancel(Window);
    ListAnswers list;
    list.Choices = {RecoveryChoice{RecoveryAnswer::Recover, {0}}, RecoveryChoice{RecoveryAnswer::Later, {}}};
    Keeper->Choose = list();
    Keeper->OfferUnowned();
    EXPECT_NE(cancel.DecodeThread(), std::thread::id());
    EXPECT_NE(cancel.DecodeThread(), std::this_thread::get_id());
    // After the cancelled decode, the same copy is offered again, and Later ends the offer.
    EXPECT_EQ(list.Shown.size(), 2u);  // offered again after Cancel
    EXPECT_FALSE(State().ImageLoaded);
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(fs::exists(RecoveryPicturePath(Keeper->Folder(), "pictavo-6-6")));
}

TEST_F(RecoveryCopies, TheListShowsEveryCopyWithItsPathTimeAndSizeAndRecoverTakesOne)
{
    PixelGrid pixels;
    LeaveCopy(Keeper->Folder(), "pictavo-1-1", PathOf("a.png"), pixels);
    LeaveCopy(Keeper->Folder(), "pictavo-2-2", "", pixels);
    const std::vector<RecoveryEntry> entries = OfferableRecoveryCopies(Keeper->Folder(), "");
    ASSERT_EQ(entries.size(), 2u);
    RecoveryList list(Keeper->Folder(), entries, &Window);
    ASSERT_EQ(list.List->count(), 2);
    for (int row = 0; row < 2; ++row) {
        const QString text = list.List->item(row)->text();
        EXPECT_TRUE(text.contains("5 x 3 pixels")) << text.toStdString();
        // The one without a description is untitled, at its picture's time.
        const bool described = entries[size_t(row)].Described;
        EXPECT_EQ(text.contains(QString::fromStdString("a.png\n" + PathOf("a.png") + "\nKept 2026-12-13 09:41")),
                  described)
            << text.toStdString();
        EXPECT_EQ(text.startsWith("Untitled\nNever saved to a file\nKept "), !described) << text.toStdString();
    }
    // A single row is chosen at first. Selecting both disables Recover, which takes only one,
    // while Discard stays on.
    EXPECT_TRUE(list.RecoverButton->isEnabled());  // the newest is chosen at first
    list.List->selectAll();
    EXPECT_FALSE(list.RecoverButton->isEnabled());
    EXPECT_TRUE(list.DiscardButton->isEnabled());
    // The dialog is modal, so the click is queued to run inside the event loop that `Choose`
    // starts. Both selected rows come back.
    QTimer::singleShot(0, &list, [&] { list.DiscardButton->click(); });
    const RecoveryChoice choice = list.Choose();
    EXPECT_EQ(choice.Answer, RecoveryAnswer::Discard);
    EXPECT_EQ(choice.Rows, (std::vector<size_t>{0, 1}));
    // Rejecting the dialog answers Later.
    QTimer::singleShot(0, &list, [&] { list.reject(); });
    EXPECT_EQ(list.Choose().Answer, RecoveryAnswer::Later);
}

}  // namespace

namespace {

TEST_F(RecoveryCopies, APhotographsInformationIsKeptBesideTheCopyAndSavedWithTheRecoveredPicture)
{
    MakePicture();
    State().Photo.Exif = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0};
    State().Photo.Icc.assign(200, 7);
    // The change is seen at 10 s, so the copy is kept at 70 s, with the photo's information
    // written to its own file beside it.
    TickAt(0s);
    Paint(200);
    TickAt(10s);  // the change is seen
    TickAt(70s);
    ASSERT_TRUE(Kept());
    std::string kept;
    ASSERT_TRUE(ReadTextFile(RecoveryInformationPath(Keeper->Folder(), Keeper->Id()), kept));
    PhotoInformation read;
    ASSERT_TRUE(DecodeRecoveryInformation(kept, read));
    EXPECT_EQ(read.Exif, State().Photo.Exif);
    EXPECT_EQ(read.Icc, State().Photo.Icc);

    // Recovered as another Pictavo would find it: the picture comes with its information.
    const PhotoInformation before = State().Photo;
    // The saved file's ICC is read back afterwards, showing the recovered information travels into
    // the file Save writes.
    ASSERT_TRUE(OpenRecoveredPicture(State(), PixelGrid(State().ImagePixels), "Sketch.png", PathOf("Sketch.png"), read));
    EXPECT_EQ(State().Photo.Icc, before.Icc);
    ASSERT_TRUE(SaveCommand(State()));
    EXPECT_EQ(ReadPhotoInformationFile(PathOf("Sketch.png")).Icc, before.Icc);
}

}  // namespace
