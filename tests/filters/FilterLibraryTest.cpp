/*
 * Tests LoadFilterLibrary, which reads Filters.ini under the program folder and fills
 * State.FilterTable and FilterCount with one record per list line, taking each program from the
 * Filters folder. The fixture writes three programs into a temporary folder; each test writes a
 * list, loads it and compares the entries' list texts, instruction counts and any error message.
 * Lines that name no usable program still keep their place as entries marked missing.
 */
#include "filters/FilterLibrary.h"
#include "filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FilterLibrary : ShellFixture {
    TempFolder Folder;
    FilterLibrary()
    {
        State.ProgramFolder = Folder.Path;
        Folder.Write("Filters/Blur.fil", "\"des\",\"Soft focus\"\r\n\"mov\",\"r2\",\"cr-1+0\"\r\n");
        Folder.Write("Filters/Invert.fil", "\"sub\",\"r2\",\"255\",\"r02\"\r\n");
        Folder.Write("Filters/Sharpen", "\"des\",\"Crisp\"\r\n");
    }
    // Gives each table entry as FilterListText shows it, such as "Blur (Soft focus)", with "
    // (missing)" after entries that loaded no program.
    std::vector<std::string> ListTexts()
    {
        std::vector<std::string> texts;
        for (const FilterRecord& entry : State.FilterTable) texts.push_back(FilterListText(entry));
        return texts;
    }
};

TEST_F(FilterLibrary, OneItemGivesOneNamedEntry)
{
    Folder.Write("Filters.ini", "\"Blur.fil\"\r\n");
    LoadFilterLibrary(State);
    ASSERT_EQ(State.FilterCount, 1);
    ASSERT_EQ(State.FilterTable.size(), 1u);
    EXPECT_EQ(State.FilterTable[0].Name, "Blur");
    EXPECT_EQ(State.FilterTable[0].Description, "Soft focus");
    EXPECT_EQ(State.FilterTable[0].InstructionCount, 2);
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"Blur (Soft focus)"});
}

// Blank lines in the middle and at the end each keep their slot as an empty, missing entry with
// zero instructions, so table indices match the list's lines.
TEST_F(FilterLibrary, BlankLinesAreEmptyEntriesInPlace)
{
    Folder.Write("Filters.ini", "\"Blur.fil\"\r\n\r\n\"Invert.fil\"\r\n\r\n\r\n");
    LoadFilterLibrary(State);
    EXPECT_EQ(State.FilterCount, 5);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Blur (Soft focus)", " () (missing)", "Invert ()", " () (missing)", " () (missing)"}));
    EXPECT_EQ(State.FilterTable[1].InstructionCount, 0);
    EXPECT_EQ(State.FilterTable[2].InstructionCount, 1);
}

// Names are the list text with its last four characters dropped, whatever they are: Sharpen gives
// Sha yet opens the file Sharpen, abc gives an empty name, and BLUR.fil keeps its case and finds
// no Blur.fil.
TEST_F(FilterLibrary, NamesAreCutByLengthAlone)
{
    Folder.Write("Filters.ini", "Sharpen\r\nabc\r\n\"BLUR.fil\"\r\n");
    LoadFilterLibrary(State);
    ASSERT_EQ(State.FilterCount, 3);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Sha (Crisp)", " () (missing)", "BLUR () (missing)"}));
    EXPECT_EQ(State.FilterTable[2].InstructionCount, 0);  // the file is opened as written
}

// With no list the table stays empty; then an absent Gone.fil yields a missing entry while
// Blur.fil after it still loads, and unquoted names work like quoted ones.
TEST_F(FilterLibrary, MissingFilesAndListAreHarmless)
{
    LoadFilterLibrary(State);
    EXPECT_EQ(State.FilterCount, 0);
    EXPECT_TRUE(State.FilterTable.empty());

    Folder.Write("Filters.ini", "Gone.fil\r\nBlur.fil\r\n");
    LoadFilterLibrary(State);
    ASSERT_EQ(State.FilterCount, 2);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Gone () (missing)", "Blur (Soft focus)"}));
    EXPECT_EQ(State.FilterTable[0].InstructionCount, 0);
}

// A folder named Folder.fil and a file of ten million commas both exist yet give missing entries
// with no instructions; the single message must name both paths and contain 1000000, and must not
// name the usable Blur.fil.
TEST_F(FilterLibrary, ProgramsThatCannotBeUsedAreReportedByName)
{
    Folder.Write("Filters/Folder.fil/inside.fil", "mov,r2,1");
    Folder.Write("Filters/Commas.fil", std::string(10'000'000, ','));
    Folder.Write("Filters.ini", "Folder.fil\r\nCommas.fil\r\nBlur.fil\r\nGone.fil\r\n");
    LoadFilterLibrary(State);
    ASSERT_EQ(State.FilterCount, 4);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Folder () (missing)", "Commas () (missing)", "Blur (Soft focus)", "Gone () (missing)"}));
    EXPECT_EQ(State.FilterTable[0].InstructionCount, 0);
    EXPECT_EQ(State.FilterTable[1].InstructionCount, 0);
    // One message for the whole list, naming each file that is there but cannot be used.
    ASSERT_EQ(Ui.Messages.size(), 1u);
    const std::string& text = Ui.Messages[0].Text;
    EXPECT_NE(text.find(Folder.Path + "/Filters/Folder.fil"), std::string::npos) << text;
    EXPECT_NE(text.find(Folder.Path + "/Filters/Commas.fil"), std::string::npos) << text;
    EXPECT_NE(text.find("1000000"), std::string::npos) << text;
    EXPECT_EQ(text.find("Blur.fil"), std::string::npos) << text;
    EXPECT_EQ(Ui.Messages[0].Icon, MessageIcon::Error);
}

// A UTF-8 byte order mark before the first quote must not become part of the first name.
TEST_F(FilterLibrary, AListStartingWithAByteOrderMarkNamesItsFirstEntry)
{
    Folder.Write("Filters.ini", "\xEF\xBB\xBF\"Blur.fil\"\r\n");
    LoadFilterLibrary(State);
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"Blur (Soft focus)"});
}

// Names that climb out of Filters are listed but not opened: ../Secret.fil loads nothing though
// Secret.fil exists one level up, and .. is shorter than four characters so its name is empty.
TEST_F(FilterLibrary, ItemsOutsideTheFiltersFolderAreNotRead)
{
    Folder.Write("Secret.fil", "\"des\",\"outside\"\r\n\"mov\",\"r2\",\"0\"\r\n");
    Folder.Write("Filters.ini", "\"../Secret.fil\"\r\n\"..\"\r\n");
    LoadFilterLibrary(State);
    ASSERT_EQ(State.FilterCount, 2);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"../Secret () (missing)", " () (missing)"}));
    EXPECT_EQ(State.FilterTable[0].InstructionCount, 0);
}

// Loading twice gives identical entries and instructions, and a shorter list afterwards leaves
// only its own entry, so nothing survives from an earlier load.
TEST_F(FilterLibrary, ReloadReplacesTheWholeTable)
{
    Folder.Write("Filters.ini", "Blur.fil\r\nInvert.fil\r\n");
    LoadFilterLibrary(State);
    const std::vector<std::string> first = ListTexts();
    const std::vector<FilterInstruction> blur = State.FilterTable[0].Instructions;
    LoadFilterLibrary(State);
    EXPECT_EQ(ListTexts(), first);
    EXPECT_EQ(State.FilterTable[0].Instructions, blur);

    Folder.Write("Filters.ini", "Invert.fil\r\n");
    LoadFilterLibrary(State);
    EXPECT_EQ(State.FilterCount, 1);
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"Invert ()"});
}

}  // namespace
