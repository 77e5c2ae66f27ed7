/*
 * Tests the filter compiler, from source text through to the quoted instruction file and the list
 * of filters. CompileSource is checked through StagesOf, LinesOf and FailureOf, covering each
 * stage's text, a reason for every failure, and ending on random fragments of the language.
 * FormatFilterFile turns a description and instruction lines into file text. CompileFilter writes
 * that file only when compiling succeeds. RegisterFilterFile adds a name to the list while keeping
 * every other line byte for byte. CreateFilter joins these steps under a fake shell, whose
 * recorded messages show what the user would be told.
 */
#include "CompilerTestSupport.h"
#include "files/TextFiles.h"
#include "compiler/FilterCreator.h"
#include "support/FakeShell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Sets the three colour channels from the three random inputs. The first stage removes its mixed
// case, spacing and line breaks.
const char* const InitialText =
    "Main ()\r\n{\r\n   red   =rand1*255;\r\n   green =rand2*255;\r\n   blue  =rand3*255;\r\n};\r\n";
// What InitialText compiles to: a description line, then r2, r3 and r4 set to r06, r07 and r08
// times 255. Every item is quoted and every line ends with CR LF.
const char* const NoiseFile =
    "\"des\",\"Random colours\"\r\n"
    "\"mul\",\"r2\",\"r06\",\"255\"\r\n"
    "\"mul\",\"r3\",\"r07\",\"255\"\r\n"
    "\"mul\",\"r4\",\"r08\",\"255\"\r\n";

TEST(CompileSource, InitialTextStageByStage)
{
    // StagesOf maps each stage's name to its text. at() throws for a missing name, which fails the
    // test.
    const auto stages = StagesOf(InitialText);
    EXPECT_EQ(stages.at("normalised"), "main(){red=rand1*255;green=rand2*255;blue=rand3*255;};");
    EXPECT_EQ(stages.at("bound"), "main(){r02=r06*255;r03=r07*255;r04=r08*255;};");
    // Once ifs and functions are expanded, only main's body remains. No expression here needs
    // splitting, so the next stage is unchanged.
    EXPECT_EQ(stages.at("ifs and functions expanded"), "r02=r06*255;r03=r07*255;r04=r08*255;");
    EXPECT_EQ(stages.at("expressions split"), "r02=r06*255;r03=r07*255;r04=r08*255;");
    EXPECT_EQ(stages.at("instruction lines"), "mul,r2,r06,255\nmul,r3,r07,255\nmul,r4,r08,255\n");
    // Case, line breaks and tabs do not matter.
    EXPECT_EQ(LinesOf("MAIN(){\r\nRED = Rand1\r\n * 255 ;\r\n};"), std::vector<std::string>{"mul,r2,r06,255"});
    EXPECT_EQ(LinesOf("main()\r\n{\r\n\tred\t=\tRa\tnd1 * 255;\r\n};"), std::vector<std::string>{"mul,r2,r06,255"});
    // Two operations need one intermediate: 50+25 goes into r40 first, and the subtraction from
    // 100 then uses it.
    EXPECT_EQ(LinesOf("main(){red=100-50+25;};"), (std::vector<std::string>{"add,r40,50,25", "sub,r2,100,r40"}));
}

TEST(CompileSource, EveryFailureEndsWithItsReason)
{
    std::string tooMany;
    // 51 declarations, one over the 50-variable limit.
    for (int i = 0; i < 51; ++i) tooMany += "var v" + std::to_string(i) + ";";
    // Eleven parenthesised groups joined by +, one more than the ten intermediate results allowed.
    std::string elevenGroups = "main(){red=(rand1*1)";
    for (int i = 2; i <= 11; ++i) elevenGroups += "+(rand1*" + std::to_string(i) + ")";
    elevenGroups += ";};";

    const struct Case {
        std::string Source;
        const char* Reason;
    } cases[] = {
        {"red = 1;", "stands where the program must begin with \"main() {\""},
        {"var x; var yy main () { };", "a declaration without \";\""},
        {tooMany + "main(){};", "more than 50 variables"},
        {"main(){red=(1+2*3;};", "a missing \")\""},
        {"main(){red=1+2)*3;};", "a \")\" without its \"(\""},
        {"main(){red=rate;};", "unknown name \"rate\""},
        {"main(){red=foo*2;};", "unknown name \"foo\""},
        {"main(){foo=1;};", "unknown name \"foo\""},
        {"main(){x=1;};", "unknown name \"x\""},
        {"main(){red=1.2.3;};", "\"1.2.3\" is not a number"},
        {"main(){red=2*-;};", "an operand is missing"},
        {"main(){red=(rand1*255);};", "parentheses around fewer than two operations"},
        {"main(){red;};", "an assignment without \"=\""},
        {"main(){red=;};", "an assignment without a value"},
        {"main(){if(red){red=1;};};", "an if condition without a comparison operator"},
        {"main(){if(red+1>){red=1;};};", "a comparison without its right side"},
        {"main(){if((red>2){red=1;};};", "a missing \")\""},
        {"main(){if(red==1>0){};};", "two comparisons in a row"},
        {"main(){if(red>=){};};", "a comparison without its right side"},
        {"main(){if(<=1){};};", "a comparison without its left side"},
        {"main(){if(red>1){red=1;}", "an if block without its closing \"};\""},
        {"main(){if(red>1){red=1;};", "the main block must end with \"};\""},
        {"main(){red=half(red);};half(x){returnx/2;", "the body of function \"half\" is never closed"},
        {"main(){return red;};", "\"return\" outside a function body"},
        {"main(){red=f(red);};f(x){returnf(x);};", "function \"f\" calls itself"},
        {"main(){red=f(red);};f(x){returng(x);};g(y){returnf(y);};", "function \"g\" calls itself"},
        {"main(){red=f(red);};f(x){returng(x);};g(y){red=f(y);};", "function \"g\" calls itself"},
        {"main(){red=g(1);};", "\"g\" is not a defined function"},
        {"main(){red=g(1)+2+3;};", "\"g\" is not a defined function"},
        {"main(){red=f(red)+f(red,green);};f(x){returnx;};", "function \"f\" takes one argument, not 2"},
        {"main(){red=diff(red);};diff(x){returnx;};", "names must not hold the letters \"if\""},
        {elevenGroups, "more than ten intermediate results"},
        {"main(){red=1;\rgreen=1;};", "a line break that is not CR LF"},
        {"main(){\x01red=1;};", "another control character"},
        {"main(){red=1;};junk", "text after the main block"},
        // A statement missing its ";" before "}" is an error, never dropped.
        {"main(){ red = 1; green = 2 };", "a statement without its \";\" before the \"};\" that ends the main block"},
        {"main(){if(red>1){red=2};};", "a statement without its \";\" before the \"};\" that closes an if block"},
        {"main(){if(red>1){if(red>2){red=2;};red=3};};", "before the \"};\" that closes an if block"},
        {"main(){red=f(red);};f(x){returnx};", "a statement without its \";\" before the \"}\" that ends function \"f\""},
    };
    // Each source must fail, and its reason must contain the expected phrase. The phrase is
    // searched for, so the reason may say more.
    for (const Case& c : cases) {
        const std::string reason = FailureOf(c.Source);
        EXPECT_NE(reason.find(c.Reason), std::string::npos) << c.Source << "\n  gave: " << reason;
    }
}

TEST(CompileSource, EndsOnHostileInput)
{
    // Odd fragments of the language, each of which must end (compiled or rejected) and never crash.
    const char* fragments[] = {"main", "(", ")", "{", "}", ";", "if", "(red>1)", "return", "var", "x", "r99",
                               "=", "+", "-", "*", "/", "^", "!=", "f(", "};", "0.5", "e", "tar1", "xjse1", ","};
    // A fixed linear congruential generator, so every run builds the same 3000 sources. Odd rounds
    // start inside main(){, each source has 1 to 17 pieces, and every third round appends a
    // function whose body repeats the source.
    unsigned seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string source = round % 2 ? "main(){" : "";
        const int pieces = 1 + round % 17;
        for (int i = 0; i < pieces; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The state's high bits pick the fragment, because this generator's low bits repeat in
            // short cycles.
            source += fragments[(seed >> 16) % std::size(fragments)];
        }
        if (round % 3 == 0) source += "};f(x){" + source + "};";
        // Only ending matters here: the reason is kept only to make the call and is then
        // discarded.
        std::string reason = FailureOf(source);
        (void)reason;
    }
}

TEST(FormatFilterFile, WritesQuotedItemsWithCrLf)
{
    CompilerState state;
    CompileSource(state, InitialText);
    // The description fills the first quoted line. With no instructions, that line is all that
    // remains.
    EXPECT_EQ(FormatFilterFile("Random colours", state.InstructionLines), NoiseFile);
    EXPECT_EQ(FormatFilterFile("", {}), "\"des\",\"\"\r\n");
    // A double quote would split the item on reading: it becomes an apostrophe.
    EXPECT_EQ(FormatFilterFile("say \"hi\", twice", {"nop"}), "\"des\",\"say 'hi', twice\"\r\n\"nop\"\r\n");
}

TEST(CompileFilter, WritesOnlyOnSuccess)
{
    // The first compile writes into the folder's Filters subfolder, which must already exist for
    // it to succeed.
    ProgramFolder folder;
    const fs::path file = folder / "Filters" / "Noise.fil";
    CompileResult result = CompileFilter(InitialText, "Random colours", file.string());
    EXPECT_TRUE(result.Ok) << result.Reason;
    EXPECT_EQ(ReadText(file), NoiseFile);

    // A failed compilation leaves the older file as it was.
    result = CompileFilter("main(){red=foo;};", "broken", file.string());
    EXPECT_FALSE(result.Ok);
    EXPECT_NE(result.Reason.find("unknown name \"foo\""), std::string::npos);
    EXPECT_EQ(ReadText(file), NoiseFile);

    // A folder that does not exist is a failure too, with nothing written.
    result = CompileFilter(InitialText, "", (folder / "Missing" / "Noise.fil").string());
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(fs::exists(folder / "Missing"));

    // An empty main gives a file holding only the description line.
    ASSERT_TRUE(CompileFilter("Main () { };", "", file.string()).Ok);
    EXPECT_EQ(ReadText(file), "\"des\",\"\"\r\n");
}

TEST(RegisterFilterFile, CreatesAMissingListAndReportsAMissingFolder)
{
    ProgramFolder folder;
    const fs::path list = folder / "Filters.ini";
    std::string error;
    // A missing list file is created, holding the entry in quotes and ending with CR LF.
    ASSERT_TRUE(RegisterFilterFile(list.string(), "Noise.fil", error)) << error;
    EXPECT_EQ(ReadText(list), "\"Noise.fil\"\r\n");

    EXPECT_FALSE(RegisterFilterFile((folder / "Missing" / "Filters.ini").string(), "Noise.fil", error));
    EXPECT_FALSE(error.empty());
}

// Rewriting the list keeps every line that is not the new entry byte for byte.
struct ListRewrite {
    const char* Name;
    std::string Before;
    std::string After;  // the entry Noise.fil added
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const ListRewrite& c, std::ostream* os) { *os << c.Name; }

struct RegisterFilterFileKeepsLines : ::testing::TestWithParam<ListRewrite> {};

TEST_P(RegisterFilterFileKeepsLines, AddsOnlyTheEntry)
{
    ProgramFolder folder;
    const fs::path list = folder / "Filters.ini";
    WriteText(list, GetParam().Before);
    std::string error;
    ASSERT_TRUE(RegisterFilterFile(list.string(), "Noise.fil", error)) << error;
    EXPECT_EQ(ReadText(list), GetParam().After);
    // Listed once: a second registration changes nothing.
    ASSERT_TRUE(RegisterFilterFile(list.string(), "Noise.fil", error)) << error;
    EXPECT_EQ(ReadText(list), GetParam().After);
}

// Unquoted names, blank lines and several names per line all count as entries already listed. The
// new entry goes on its own quoted line ending with CR LF. A last line without its end is given CR
// LF first, while existing LF-only lines stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Lists, RegisterFilterFileKeepsLines,
    ::testing::Values(
        ListRewrite{"QuotedLines", "\"Blur.fil\"\r\n\"Sharpen.fil\"\r\n",
                    "\"Blur.fil\"\r\n\"Sharpen.fil\"\r\n\"Noise.fil\"\r\n"},
        ListRewrite{"UnquotedBlankAndSeveralPerLine", "Blur.fil\r\n\r\nSharpen.fil, \"Odd, name.fil\"\r\n",
                    "Blur.fil\r\n\r\nSharpen.fil, \"Odd, name.fil\"\r\n\"Noise.fil\"\r\n"},
        ListRewrite{"UnclosedQuoteDoesNotSwallowTheNextEntry", "\"Broken.fil\r\n\"Blur.fil\"\r\n",
                    "\"Broken.fil\r\n\"Blur.fil\"\r\n\"Noise.fil\"\r\n"},
        ListRewrite{"TextAfterTheClosingQuote", "\"Blur.fil\" old\r\n", "\"Blur.fil\" old\r\n\"Noise.fil\"\r\n"},
        ListRewrite{"LastLineWithoutItsEnd", "\"Blur.fil\"", "\"Blur.fil\"\r\n\"Noise.fil\"\r\n"},
        ListRewrite{"LineFeedsOnly", "\"Blur.fil\"\n\"Sharpen.fil\"\n",
                    "\"Blur.fil\"\n\"Sharpen.fil\"\n\"Noise.fil\"\r\n"},
        ListRewrite{"AlreadyListedUnquoted", "Blur.fil\r\n  Noise.fil  \r\n", "Blur.fil\r\n  Noise.fil  \r\n"},
        ListRewrite{"EmptyList", "", "\"Noise.fil\"\r\n"}),
    [](const ::testing::TestParamInfo<ListRewrite>& info) { return std::string(info.param.Name); });

TEST(RegisterFilterFile, AnEntryThatWouldBeSwallowedIsReportedAndTheListKept)
{
    ProgramFolder folder;
    const fs::path list = folder / "Filters.ini";
    // Here the unclosed quote is on the last line, so an appended entry would fall inside it. The
    // call fails with "never closed" and writes nothing.
    WriteText(list, "\"Blur.fil\"\r\n\"Broken.fil\r\n");
    std::string error;
    EXPECT_FALSE(RegisterFilterFile(list.string(), "Noise.fil", error));
    EXPECT_NE(error.find("never closed"), std::string::npos) << error;
    EXPECT_EQ(ReadText(list), "\"Blur.fil\"\r\n\"Broken.fil\r\n");
}

// ShellFixture supplies State and a fake Ui that records each message. The program folder is
// pointed at a fresh ProgramFolder.
struct CreateFilterFlow : ShellFixture {
    ProgramFolder Folder;
    CreateFilterFlow() { State.ProgramFolder = Folder.Path; }
    fs::path FilterFile(const std::string& name) const { return Folder / "Filters" / (name + ".fil"); }
    std::string List() const { return ReadText(Folder / "Filters.ini"); }
};

TEST_F(CreateFilterFlow, SuccessWritesListsAndSaysDone)
{
    EXPECT_TRUE(CreateFilter(State, "Noise", "Random colours", InitialText));
    EXPECT_EQ(ReadText(FilterFile("Noise")), NoiseFile);
    EXPECT_EQ(List(), "\"Noise.fil\"\r\n");
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Text, "Finished Compiling");
    EXPECT_EQ(Ui.Messages[0].Title, "Done");
    EXPECT_EQ(Ui.Messages[0].Buttons, MessageButtons::Ok);
    EXPECT_EQ(Ui.Messages[0].Icon, MessageIcon::None);
}

TEST_F(CreateFilterFlow, FailureShowsTheCompileErrorWithItsLineAndListsNothing)
{
    ASSERT_TRUE(CreateFilter(State, "Noise", "Random colours", InitialText));
    Ui.Messages.clear();
    SourcePlace failedAt;
    EXPECT_FALSE(CreateFilter(State, "Noise", "broken", "main(){red=(rand1*255);};", &failedAt));
    EXPECT_EQ(failedAt.Line, 1);
    EXPECT_EQ(failedAt.Column, 12);
    // A new name that fails gets the same message, and no file is created. The list is left
    // untouched by either failure.
    EXPECT_FALSE(CreateFilter(State, "Other", "broken", "main(){red=(rand1*255);};"));
    ASSERT_EQ(Ui.Messages.size(), 2u);
    for (const auto& message : Ui.Messages) {
        EXPECT_EQ(message.Text, std::string(CompileErrorText) +
                                    "\n\nLine 1, column 12: parentheses around fewer than two operations");
        EXPECT_EQ(message.Title, "Error while Compiling");
        EXPECT_EQ(message.Icon, MessageIcon::Error);
    }
    EXPECT_EQ(ReadText(FilterFile("Noise")), NoiseFile);
    EXPECT_FALSE(fs::exists(FilterFile("Other")));
    EXPECT_EQ(List(), "\"Noise.fil\"\r\n");
}

TEST_F(CreateFilterFlow, SameNameTwiceReplacesTheFileAndListsItOnce)
{
    ASSERT_TRUE(CreateFilter(State, "Noise", "first", InitialText));
    ASSERT_TRUE(CreateFilter(State, "Noise", "second", "main(){red=0;};"));
    EXPECT_EQ(ReadText(FilterFile("Noise")), "\"des\",\"second\"\r\n\"mov\",\"r2\",\"0\"\r\n");
    EXPECT_EQ(List(), "\"Noise.fil\"\r\n");
}

TEST_F(CreateFilterFlow, NamesThatAreNoPlainFileNameOrHoldAQuoteWriteNothing)
{
    const std::string notAFileName = "cannot be a file name";
    const std::pair<std::string, std::string> cases[] = {
        {"", "no name"},
        {".", notAFileName},
        {"..", notAFileName},
        {"../Evil", notAFileName},
        {"a/b", notAFileName},
        {"a\\b", notAFileName},
        {std::string("a\0b", 3), notAFileName},
        // The list keeps names in double quotes: this one would break its line.
        {"Q\"uote", "The filter name Q\"uote holds a double quote"},
    };
    // Each name must be refused with its own message before anything is compiled. The Filters
    // folder stays empty, and ../Evil cannot create Evil.fil in the program folder.
    for (const auto& [name, phrase] : cases) {
        Ui.Messages.clear();
        EXPECT_FALSE(CreateFilter(State, name, "", InitialText));
        ASSERT_EQ(Ui.Messages.size(), 1u);
        EXPECT_EQ(Ui.Messages[0].Title, "Filter Name");
        // The name is at fault, not the code: the message says so.
        EXPECT_EQ(Ui.Messages[0].Text, NameErrorText(name));
        EXPECT_NE(Ui.Messages[0].Text.find(phrase), std::string::npos) << Ui.Messages[0].Text;
    }
    EXPECT_TRUE(fs::is_empty(Folder / "Filters"));
    EXPECT_FALSE(fs::exists(Folder / "Filters.ini"));
    EXPECT_FALSE(fs::exists(Folder / "Evil.fil"));
}

TEST_F(CreateFilterFlow, AFolderThatCannotBeWrittenIsReportedAsSuchNotAsACompileError)
{
    fs::remove_all(Folder / "Filters");
    // A plain file takes the Filters folder's place, so the write fails even though compiling
    // succeeded.
    std::ofstream(Folder / "Filters") << "a file where the folder should be";
    EXPECT_FALSE(CreateFilter(State, "Noise", "", InitialText));
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Title, "Filter Creater");
    EXPECT_EQ(Ui.Messages[0].Text.rfind("The filter was compiled, but its file could not be written.\n", 0), 0u);
    EXPECT_EQ(Ui.Messages[0].Icon, MessageIcon::Error);
    EXPECT_FALSE(fs::exists(Folder / "Filters.ini"));
}

TEST_F(CreateFilterFlow, AListThatCannotBeWrittenIsReportedAndTheProgramGoesOn)
{
    // Registration fails, but CreateFilter still returns true. It shows the error first, then
    // Finished Compiling, and the filter file is written.
    fs::create_directory(Folder / "Filters.ini");  // a folder where the list should be
    EXPECT_TRUE(CreateFilter(State, "Noise", "", InitialText));
    ASSERT_EQ(Ui.Messages.size(), 2u);
    EXPECT_EQ(Ui.Messages[0].Icon, MessageIcon::Error);
    EXPECT_EQ(Ui.Messages[1].Text, "Finished Compiling");
    EXPECT_TRUE(fs::exists(FilterFile("Noise")));
}

}  // namespace
