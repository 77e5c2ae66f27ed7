/*
 * Tests reading the brush list and the brush pictures. Entries need a leading slash and at most 16
 * count. Each readable picture becomes a numbered brush of grey intensities, and an unread brush
 * is left all zero. Pictures are looked up in the Brushes folder under the program folder.
 */
#include "ToolTestSupport.h"

#include "tools/BrushLibrary.h"

namespace {

using tooltests::PlainPicture;

TEST(BrushList, EntriesMustBeginWithASlash)
{
    // Only entries led by a slash count: the slash is removed, quotes around an entry are dropped,
    // and a lone comma gives nothing.
    EXPECT_EQ(BrushEntries("soft.bmp\r\n/hard.bmp\r\n\"/quoted one.bmp\"\r\n,\r\n/last.jpg"),
              (std::vector<std::string>{"hard.bmp", "quoted one.bmp", "last.jpg"}));
    EXPECT_TRUE(BrushEntries("").empty());
}

TEST(BrushList, OnlySixteenAreKept)
{
    std::string text;
    for (int i = 1; i <= 20; ++i) text += "/b" + std::to_string(i) + ".bmp\r\n";
    const std::vector<std::string> entries = BrushEntries(text);
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries.front(), "b1.bmp");
    EXPECT_EQ(entries.back(), "b16.bmp");
}

struct BrushLoad : ShellFixture {
    TempFolder Folder;
    BrushLoad() { State.ProgramFolder = Folder.Path; }
    void AddPicture(const std::string& name, const Picture& picture)
    {
        Ui.Pictures[Folder.Path + "/Brushes/" + name] = picture;
    }
    // Brush number, column and row are counted from 1 here, while the library indexes from 0.
    float IntensityOf(int n, int x, int y) const { return State.BrushLibrary[n - 1][x - 1][y - 1].Intensity; }
};

TEST_F(BrushLoad, ReadsGreyLevelsIntoNumberedBrushes)
{
    // The first entry lacks its slash and takes no number; brush 2 cannot be read.
    Folder.Write("Brushes.ini", "grey.bmp\r\n/grey.bmp\r\n/missing.bmp\r\n/colour.bmp\r\n");
    AddPicture("grey.bmp", PlainPicture(64, 64, 0x808080));
    Picture colour = PlainPicture(64, 64, 0x000000);
    colour.Colors[0] = 0x3366FF;           // column 0, top row
    colour.Colors[64 * 2 + 1] = 0xFFFFFF;  // column 1, row 2 from the top
    AddPicture("colour.bmp", colour);

    LoadBrushLibrary(State);
    const BrushCell grey = State.BrushLibrary[0][10][20];
    EXPECT_EQ(grey.Red, 1.0f);
    EXPECT_EQ(grey.Green, 1.0f);
    EXPECT_EQ(grey.Blue, 1.0f);
    EXPECT_FLOAT_EQ(grey.Intensity, 128.0f / 255.0f);
    EXPECT_EQ(State.BrushLibrary[1][10][20].Red, 0.0f);  // unreadable: all zero
    // Intensity is the mean of the three channels over 255, so this cell gives (255 + 102 + 51) /
    // 3 / 255.
    EXPECT_FLOAT_EQ(IntensityOf(3, 1, 1), (0xFF / 255.0f + 0x66 / 255.0f + 0x33 / 255.0f) / 3.0f);
    // Rows are counted from the top, as in the file, so the white pixel at column 1, row 2 from
    // the top is cell (2, 3).
    EXPECT_FLOAT_EQ(IntensityOf(3, 2, 3), 1.0f);
    EXPECT_EQ(IntensityOf(3, 2, 2), 0.0f);
    EXPECT_EQ(IntensityOf(4, 1, 1), 0.0f);  // no entry: all zero
    // Only the two pictures that were read yield, once per column of 64.
    EXPECT_EQ(Ui.DoEventsCount, 2 * 64);  // after each column of each brush read
}

TEST_F(BrushLoad, SmallerPictureReadsWhiteBeyondItsEdge)
{
    Folder.Write("Brushes.ini", "/small.bmp");
    AddPicture("small.bmp", PlainPicture(10, 5, 0x000000));
    LoadBrushLibrary(State);
    // Cells 1..10 by 1..5 hold the black picture; beyond it the brush reads white, with intensity
    // 1.
    EXPECT_EQ(IntensityOf(1, 10, 5), 0.0f);
    EXPECT_EQ(IntensityOf(1, 11, 5), 1.0f);
    EXPECT_EQ(IntensityOf(1, 10, 6), 1.0f);
    EXPECT_EQ(State.BrushLibrary[0][63][63].Blue, 1.0f);
}

TEST_F(BrushLoad, PicturesLargerThan1024EachWayAreRefused)
{
    Folder.Write("Brushes.ini", "/wide.bmp\r\n/tall.bmp\r\n/edge.bmp");
    AddPicture("wide.bmp", PlainPicture(1025, 64, 0));
    AddPicture("tall.bmp", PlainPicture(64, 1025, 0));
    AddPicture("edge.bmp", PlainPicture(1024, 1024, 0));
    LoadBrushLibrary(State);
    // Blue is 1 at a read brush's cell even where the picture is black, so 0 here marks the two
    // refused pictures.
    EXPECT_EQ(State.BrushLibrary[0][0][0].Blue, 0.0f);
    EXPECT_EQ(State.BrushLibrary[1][0][0].Blue, 0.0f);
    EXPECT_EQ(State.BrushLibrary[2][0][0].Blue, 1.0f);
}

TEST_F(BrushLoad, SeventeenthEntryIsIgnored)
{
    std::string text;
    for (int i = 1; i <= 17; ++i) text += "/b" + std::to_string(i) + ".bmp,";
    Folder.Write("Brushes.ini", text);
    for (int i = 1; i <= 17; ++i) AddPicture("b" + std::to_string(i) + ".bmp", PlainPicture(64, 64, 0x010101 * i));
    LoadBrushLibrary(State);
    ASSERT_EQ(State.BrushLibrary.size(), 16u);
    // Picture i has every channel equal to i, so brush 16 has intensity 16 / 255.
    EXPECT_FLOAT_EQ(IntensityOf(16, 1, 1), 16 / 255.0f);
    EXPECT_EQ(Ui.DoEventsCount, 16 * 64);
}

TEST_F(BrushLoad, MissingListLeavesEveryBrushZero)
{
    LoadBrushLibrary(State);
    ASSERT_EQ(State.BrushLibrary.size(), 16u);
    for (const BrushShape& brush : State.BrushLibrary) EXPECT_EQ(brush[5][5].Blue, 0.0f);
}

TEST_F(BrushLoad, EntriesReachingOutsideTheFolderAreNotRead)
{
    Folder.Write("Brushes.ini", "/../secret.bmp\r\n/ok.bmp");
    Ui.Pictures[Folder.Path + "/Brushes/../secret.bmp"] = PlainPicture(64, 64, 0);
    AddPicture("ok.bmp", PlainPicture(64, 64, 0));
    LoadBrushLibrary(State);
    // A name containing .. is not read, even though a picture waits at that path.
    EXPECT_EQ(State.BrushLibrary[0][0][0].Blue, 0.0f);  // brush 1 keeps its number, unread
    EXPECT_EQ(State.BrushLibrary[1][0][0].Blue, 1.0f);
}

}  // namespace
