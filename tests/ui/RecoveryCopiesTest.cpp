// Recovery copies of unsaved work: kept at most an interval after a change (a fake clock
// here), exact to the alpha, gone once the picture is saved or its changes given up, and
// offered back at the next start only when no running Pictavo owns them.
#include "MainWindowFixture.h"

#include "app/Operation.h"
#include "app/Document.h"
#include "app/History.h"
#include "app/PictureFiles.h"
#include "app/RecoveryFolder.h"
#include "app/TextFiles.h"
#include "app/ui/RecoveryKeeper.h"
#include "imageio/GridFile.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct RecoveryCopies : MainWindowFixture {
    RecoveryKeeper::Clock::time_point Time{};
    std::unique_ptr<RecoveryKeeper> Keeper;

    RecoveryCopies()
    {
        Start();
        Keeper = std::make_unique<RecoveryKeeper>(Window.State, &Window, [this] { return Time; });
    }
    ~RecoveryCopies() override
    {
        if (Keeper) Keeper->WaitForWrite();
    }
    AppState& State() { return Window.State; }

    // A 30 x 20 picture of varied pixels and alphas, saved as file (empty: a new one).
    void MakePicture(const std::string& file = {})
    {
        ASSERT_TRUE(CreateTitledPicture(State(), "Sketch", 29, 19));
        for (int32_t x = 0; x <= 29; ++x)
            for (int32_t y = 0; y <= 19; ++y)
                State().ImagePixels(x, y) = ColorQuad{uint8_t(x * 8), uint8_t(y * 12), uint8_t(x + y), uint8_t(x * y)};
        State().ImagePath = file;
        StartHistory(State(), "New Image");
    }
    void Paint(uint8_t red)
    {
        Operation change(State(), "Spray", OperationStep::Picture);
        State().ImagePixels(3, 4) = ColorQuad{1, 2, red, 77};
        change.End();
    }
    void TickAt(std::chrono::seconds when)
    {
        Time = RecoveryKeeper::Clock::time_point{} + when;
        Keeper->Tick();
        Keeper->WaitForWrite();
        QApplication::processEvents();
    }
    std::string Picture() const { return RecoveryPicturePath(Keeper->Folder(), Keeper->Id()); }
    bool Kept() const { return fs::exists(Picture()); }
};

TEST_F(RecoveryCopies, AreTakenAnIntervalAfterTheFirstUnsavedChangeWithEveryByteOfThePicture)
{
    MakePicture();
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
    ASSERT_EQ(ReadGridFile(Picture(), read, 0, options, error), GridFileRead::Done) << error;
    ASSERT_EQ(read.Size(), State().ImagePixels.Size());
    EXPECT_EQ(std::memcmp(read.Data(), State().ImagePixels.Data(), read.Size() * sizeof(ColorQuad)), 0);
    std::string description;
    ASSERT_TRUE(ReadTextFile((fs::path(Keeper->Folder()) / (Keeper->Id() + ".txt")).string(), description));
    RecoveryCopy copy;
    ASSERT_TRUE(ReadRecoveryDescription(description, copy));
    EXPECT_EQ(copy.Name, "Untitled");

    // Changes going on: the next copy an interval after the first one not yet kept.
    const auto written = fs::last_write_time(Picture());
    Paint(100);
    TickAt(75s);
    TickAt(134s);
    EXPECT_EQ(fs::last_write_time(Picture()), written);
    TickAt(135s);
    EXPECT_NE(fs::last_write_time(Picture()), written);
}

TEST_F(RecoveryCopies, GoWhenThePictureIsSaved)
{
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
    Answers = {MessageAnswer::Cancel};
    Window.close();
    EXPECT_TRUE(fs::exists(copy));
    Answers = {MessageAnswer::No};
    Window.close();
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(RecoveryCopies, AFolderThatCannotBeWrittenIsToldOnceAndEditingGoesOn)
{
    const QByteArray kept = qgetenv("XDG_STATE_HOME");
    const std::string blocked = PathOf("not-a-folder");
    std::ofstream(blocked) << "a file where the folder would be";
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(blocked));
    Keeper = std::make_unique<RecoveryKeeper>(State(), &Window, [this] { return Time; });
    qputenv("XDG_STATE_HOME", kept);
    MakePicture();
    Paint(200);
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

TEST_F(RecoveryCopies, RecoverOpensTheCopyExactlyAsAnUnsavedPictureThatSavesToItsFile)
{
    PixelGrid left;
    const std::string original = PathOf("holiday.png");
    LeaveCopy(Keeper->Folder(), "pictavo-1-1", original, left);
    std::vector<std::string> asked;
    Keeper->Ask = [&](const std::string& question) {
        asked.push_back(question);
        return RecoveryAnswer::Recover;
    };
    Keeper->OfferUnowned();
    ASSERT_EQ(asked, std::vector<std::string>{"Pictavo closed without saving holiday.png (2026-12-13 09:41). Recover it?"});
    ASSERT_TRUE(State().ImageLoaded);
    EXPECT_EQ(State().ImageTitle, "holiday.png");
    EXPECT_FALSE(State().ImageSaved);
    EXPECT_EQ(State().ImagePath, original);
    ASSERT_EQ(State().ImagePixels.Size(), left.Size());
    EXPECT_EQ(std::memcmp(State().ImagePixels.Data(), left.Data(), left.Size() * sizeof(ColorQuad)), 0);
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
    ASSERT_TRUE(running.Claim(Keeper->Folder(), "pictavo-3-3"));
    std::vector<std::string> asked;
    Keeper->Ask = [&](const std::string& question) {
        asked.push_back(question);
        return asked.size() == 1 ? RecoveryAnswer::Discard : RecoveryAnswer::Later;
    };
    Keeper->OfferUnowned();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(State().ImageLoaded);
    const int left = fs::exists(RecoveryPicturePath(Keeper->Folder(), "pictavo-1-1")) +
                     fs::exists(RecoveryPicturePath(Keeper->Folder(), "pictavo-2-2"));
    EXPECT_EQ(left, 1);  // one discarded, one kept for later
    EXPECT_TRUE(fs::exists(RecoveryPicturePath(Keeper->Folder(), "pictavo-3-3")));
}

TEST_F(RecoveryCopies, ARecoveredPictureOfATypeSaveDoesNotWriteAsksForANewName)
{
    PixelGrid pixels;
    LeaveCopy(Keeper->Folder(), "pictavo-4-4", PathOf("anim.gif"), pixels);
    Keeper->Ask = [](const std::string&) { return RecoveryAnswer::Recover; };
    Keeper->OfferUnowned();
    ASSERT_TRUE(State().ImageLoaded);
    EXPECT_EQ(State().ImageTitle, "anim.gif");
    EXPECT_EQ(State().ImagePath, "");
}

}  // namespace
