// New, Open, Resize, Canvas Size and Paste as New judge the memory a picture of the new
// size takes against what the system can give (a gauge a test sets), and say so in words
// before anything is made; the document stays as it was.
#include "edits/ClipboardPictures.h"
#include "state/DocumentCommands.h"
#include "state/History.h"
#include "edits/ImageCommands.h"
#include "state/MemoryNeed.h"
#include "files/PictureFiles.h"
#include "support/FakeShell.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Bytes is nullopt when no MemAvailable amount can be read.
struct MeminfoCase {
    const char* Name;
    const char* Text;
    std::optional<uint64_t> Bytes;
};

class Meminfo : public testing::TestWithParam<MeminfoCase> {};

TEST_P(Meminfo, GivesMemAvailableInBytes)
{
    // The amounts are taken as kB and multiplied by 1024. The field must start a line, have a
    // number and the kB unit, and fit in 64 bits.
    EXPECT_EQ(MemAvailableIn(GetParam().Text), GetParam().Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    MemoryNeed, Meminfo,
    testing::Values(
        MeminfoCase{"Usual", "MemTotal:       16314248 kB\nMemFree:         1034452 kB\nMemAvailable:    8123456 kB\n",
                    uint64_t{8123456} << 10},
        MeminfoCase{"FirstLine", "MemAvailable: 1 kB\n", uint64_t{1024}},
        MeminfoCase{"Missing", "MemTotal: 16314248 kB\nMemFree: 1034452 kB\n", std::nullopt},
        MeminfoCase{"NoUnit", "MemAvailable: 1000\n", std::nullopt},
        MeminfoCase{"NoNumber", "MemAvailable: kB\n", std::nullopt},
        MeminfoCase{"Overflowing", "MemAvailable: 99999999999999999999999 kB\n", std::nullopt},
        MeminfoCase{"OnlyAtALineStart", "XMemAvailable: 5 kB\n", std::nullopt}),
    [](const testing::TestParamInfo<MeminfoCase>& info) { return info.param.Name; });

TEST(MemoryNeed, TheSystemsAmountIsReadHere)
{
    const std::optional<uint64_t> available = SystemAvailableMemory();
    ASSERT_TRUE(available);
    // This reads the real system of the machine running the test, which must report a positive
    // amount.
    EXPECT_GT(*available, 0u);
}

// DocumentBytes takes pixel counts. For 100 by 50 that gives 60000 bytes of picture grids,
// 118*68*4 = 32096 for the bordered copy and 41208 for the two weight grids.
TEST(MemoryNeed, ADocumentHoldsItsGridsAndTheHistorysShadows)
{
    // Picture, picture shown, its shadow, the filters' bordered copy, the weights and their shadow.
    EXPECT_EQ(DocumentBytes(100, 50), 3u * 100 * 50 * 4 + 118u * 68 * 4 + 2u * 101 * 51 * 4);
    EXPECT_GT(DocumentBytes(16366, 16366), 6'000'000'000u);  // 5.3 GB resident was seen without the history
}

TEST(MemoryNeed, ARefusalNamesTheSizeAndBothAmounts)
{
    const uint64_t needed = DocumentBytes(16366, 16366);
    // MemoryRefusal returns empty text when the amount suffices or cannot be known. Otherwise it
    // gives GB with one decimal or whole MB.
    EXPECT_EQ(MemoryRefusal(16366, 16366, needed), "");
    EXPECT_EQ(MemoryRefusal(16366, 16366, std::nullopt), "");
    EXPECT_EQ(MemoryRefusal(16366, 16366, uint64_t{3} << 30),
              "There is not enough memory for a picture of 16366 x 16366 pixels: it needs about 6.0 GB, and the "
              "system can give 3.0 GB.");
    EXPECT_EQ(MemoryRefusal(2000, 1000, uint64_t{20} << 20),
              "There is not enough memory for a picture of 2000 x 1000 pixels: it needs about 47 MB, and the system "
              "can give 20 MB.");
}

// Each command on an 8 x 6 picture, to 40 x 30 pixels.
struct CommandCase {
    const char* Name;
    std::function<void(AppState&)> Run;
    const char* Title;
};

class MemoryJudged : public ShellFixture, public testing::WithParamInterface<CommandCase> {
protected:
    // The fixture starts from an opened 8 by 6 picture named small.png. The shell also holds a 40
    // by 30 big.png for Open to find.
    MemoryJudged()
    {
        State.ImageLoaded = true;
        EXPECT_TRUE(CreateDocument(State, 7, 5));
        State.ImageTitle = "small.png";
        State.ImagePath = "/pictures/small.png";
        StartHistory(State, "Open");
        Picture picture;
        picture.Columns = 40;
        picture.Rows = 30;
        picture.Colors.assign(40 * 30, 0x00112233);
        Ui.Pictures["/pictures/big.png"] = picture;
    }
};

TEST_P(MemoryJudged, TooLittleIsSaidBeforeStartingAndLeavesTheDocument)
{
    // One byte short of a 40 by 30 document must bring a single message titled by the command. The
    // size, the title and the empty undo list stay as they were.
    State.MemoryGauge = [] { return std::optional<uint64_t>(DocumentBytes(40, 30) - 1); };
    GetParam().Run(State);
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Title, GetParam().Title);
    EXPECT_NE(Ui.Messages[0].Text.find("There is not enough memory for a picture of 40 x 30 pixels"), std::string::npos)
        << Ui.Messages[0].Text;
    EXPECT_EQ(State.ImageWidth, 7);
    EXPECT_EQ(State.ImageHeight, 5);
    EXPECT_EQ(State.ImageTitle, "small.png");
    EXPECT_EQ(UndoName(State), "");
}

TEST_P(MemoryJudged, EnoughGoesAhead)
{
    // Exactly enough counts as enough. 39 and 29 are highest indices.
    State.MemoryGauge = [] { return std::optional<uint64_t>(DocumentBytes(40, 30)); };
    GetParam().Run(State);
    // The streamed text is evaluated only when the check fails, which is when Messages has an
    // entry to read.
    EXPECT_TRUE(Ui.Messages.empty()) << Ui.Messages[0].Text;
    EXPECT_EQ(State.ImageWidth, 39);
    EXPECT_EQ(State.ImageHeight, 29);
}

Picture Clipboard()
{
    Picture picture;
    picture.Columns = 40;
    picture.Rows = 30;
    picture.Colors.assign(40 * 30, 0x00445566);
    return picture;
}

INSTANTIATE_TEST_SUITE_P(
    MemoryNeed, MemoryJudged,
    testing::Values(CommandCase{"New", [](AppState& s) { CreateTitledPicture(s, "New", 39, 29); }, "New"},
                    CommandCase{"Open", [](AppState& s) { OpenPictureFile(s, "/pictures/big.png", "big.png"); }, "Open"},
                    CommandCase{"Resize", [](AppState& s) { ResizeImage(s, 40, 30, Resampling::Bilinear); }, "Resize"},
                    CommandCase{"CanvasSize", [](AppState& s) { ChangeCanvasSize(s, 40, 30, CanvasAnchor::Centre); },
                                "Canvas Size"},
                    CommandCase{"PasteAsNew", [](AppState& s) { NewPictureFromClipboard(s, Clipboard()); },
                                "Paste as New Picture"}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.Name; });

}  // namespace
