/*
 * Runs the pictavo-filter compile command through the shell in a fresh folder and checks its .fil,
 * its error text and its exit code. Run writes the given input to a file named stdin and runs the
 * tool with all three streams redirected to files in the folder. It reads them back into Out and
 * Err, so each check sees only the last run. The cases cover a compiled file, located error
 * messages with a caret line, the text after each pass under --stages, and usage errors.
 */
#include "files/TextFiles.h"
#include "compiler/CompileFilter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Wraps text in single quotes for the shell. Each ' inside becomes '\'' (close, escaped quote,
// reopen), so it's turns into 'it'\''s'.
std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs pictavo-filter in a folder of its own, capturing both output streams.
struct CompileCommand : ::testing::Test {
    TempFolder Folder;
    std::string Out, Err;


    // Returns the tool's exit code, or -1 when the shell did not exit normally. The arguments are
    // pasted in unquoted, so callers quote their own, as in --description 'Half green'.
    int Run(const std::string& arguments, const std::string& input = "")
    {
        WriteText(Folder / "stdin", input);
        std::string command = "cd " + Quote(Folder.string()) + " && " + Quote(PICTAVO_FILTER_TOOL) + " " +
                              arguments + " <stdin >stdout 2>stderr";
        const int status = std::system(command.c_str());
        Out = ReadText(Folder / "stdout");
        Err = ReadText(Folder / "stderr");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// A program with a global, an if and a user function, shared by the output test and the stages
// test.
const char* const WorkedExample =
    "var level;\nMain () {\n  level = 128;\n  if (red > level) { red = 255; };\n  green = half(green);\n};\n"
    "half (x) { return x/2; };\n";

TEST_F(CompileCommand, WritesTheFileTheFilterCreatorWrites)
{
    WriteText(Folder / "half.flt", WorkedExample);
    ASSERT_EQ(Run("compile half.flt half.fil --description 'Half green'"), 0) << Err;
    // Each line is quoted comma-separated fields ending in CR LF, with the description first.
    // level is held in r50, red in r2 and green in r3, as the bound stage below also shows.
    EXPECT_EQ(ReadText(Folder / "half.fil"),
              "\"des\",\"Half green\"\r\n\"mov\",\"r50\",\"128\"\r\n\"cmp\",\"r02\",\"r50\"\r\n\"jse\",\"5\"\r\n"
              "\"mov\",\"r2\",\"255\"\r\n\"nop\"\r\n\"div\",\"r99\",\"r03\",\"2\"\r\n\"mov\",\"r3\",\"r99\"\r\n");
    EXPECT_EQ(Out, "");

    // Standard input, CR LF line ends and no description.
    ASSERT_EQ(Run("compile - noise.fil", "Main ()\r\n{\r\n red = rand1*255;\r\n};\r\n"), 0) << Err;
    EXPECT_EQ(ReadText(Folder / "noise.fil"), "\"des\",\"\"\r\n\"mul\",\"r2\",\"r06\",\"255\"\r\n");
}

TEST_F(CompileCommand, FailureSaysWhatAndWhereAndLeavesTheOutputAlone)
{
    WriteText(Folder / "old.fil", "\"des\",\"old\"\r\n");
    // Each case pairs a source with the full error text: place, reason, source line and a caret
    // under the column. In the first, main(){red= is 11 characters, so level starts at column 12,
    // and four tildes follow the caret to span its five letters.
    const struct Case {
        const char* Source;
        const char* Message;
    } cases[] = {
        {"main(){red=level*2;};", "<stdin>:1:12: error: unknown name \"level\"\nmain(){red=level*2;};\n           ^~~~~\n"},
        {"main(){red=(rand1+1*2;};", "<stdin>:1:12: error: a missing \")\"\nmain(){red=(rand1+1*2;};\n           ^\n"},
        {"main(){if(red 5){red=0;};};",
         "<stdin>:1:11: error: an if condition without a comparison operator\nmain(){if(red 5){red=0;};};\n"
         "          ^~~~~\n"},
        // CR LF line ends: the line is shown without its CR.
        {"Main ()\r\n{\r\n  red = -;\r\n};\r\n",
         "<stdin>:3:9: error: an operand is missing\n  red = -;\n"
         "        ^\n"},
    };
    for (const Case& c : cases) {
        // Every failure must leave old.fil exactly as it was.
        EXPECT_EQ(Run("compile - old.fil", c.Source), 1) << c.Source;
        EXPECT_EQ(Err, c.Message);
        EXPECT_EQ(ReadText(Folder / "old.fil"), "\"des\",\"old\"\r\n");
    }
    // A failure with no existing output must not create one.
    EXPECT_EQ(Run("compile - new.fil", "main(){red=foo;};"), 1);
    EXPECT_FALSE(fs::exists(Folder / "new.fil"));

    // A file is named by its path, and the place is the line of the file.
    WriteText(Folder / "wrong.flt", "var level;\nmain() {\n\tred = half(red);\n};\nhalf(x) {\n  return x / lvl;\n};\n");
    EXPECT_EQ(Run("compile wrong.flt new.fil"), 1);
    EXPECT_EQ(Err, "wrong.flt:6:14: error: unknown name \"lvl\"\n  return x / lvl;\n             ^~~\n");
    EXPECT_FALSE(fs::exists(Folder / "new.fil"));
    // A source that cannot be read gets a message with no place and no source line.
    EXPECT_EQ(Run("compile missing.flt new.fil"), 1);
    EXPECT_EQ(Err, "error: cannot read missing.flt\n");
}

TEST_F(CompileCommand, StagesPrintTheTextAfterEveryPass)
{
    WriteText(Folder / "half.flt", WorkedExample);
    // Each pass prints a heading and the whole program as text with spaces dropped. The last
    // heading lists the instruction lines without quotes or CR.
    ASSERT_EQ(Run("compile --stages half.flt"), 0) << Err;
    EXPECT_EQ(Out,
              "== normalised ==\n"
              "varlevel;main(){level=128;if(red>level){red=255;};green=half(green);};half(x){returnx/2;};\n"
              "== bound ==\n"
              "main(){r50=128;if(r02>r50){r02=255;};r03=half(r03);};half(x){returnx/2;};\n"
              "== ifs and functions expanded ==\n"
              "r50=128;cmp,r02,r50;xjse1;r02=255;tar1;r99=r03/2;r03=r99;\n"
              "== maths calls lowered ==\n"
              "r50=128;cmp,r02,r50;xjse1;r02=255;tar1;r99=r03/2;r03=r99;\n"
              "== expressions split ==\n"
              "r50=128;cmp,r02,r50;xjse1;r02=255;tar1;r99=r03/2;r03=r99;\n"
              "== instruction lines ==\n"
              "mov,r50,128\ncmp,r02,r50\njse,5\nmov,r2,255\nnop\ndiv,r99,r03,2\nmov,r3,r99\n");

    // A failing pass ends the listing with the reason.
    EXPECT_EQ(Run("compile --stages -", "main(){red=(1+2;};"), 1);
    // The listing stops at the last pass that produced text, and the reason goes to standard
    // error.
    const std::string lastStage = "== expressions split ==\nr02=(1+2;\n";
    // Checked first, so that the substr below never gets a start past the end.
    ASSERT_GE(Out.size(), lastStage.size());
    EXPECT_EQ(Out.substr(Out.size() - lastStage.size()), lastStage);
    EXPECT_EQ(Err, "<stdin>:1:12: error: a missing \")\"\nmain(){red=(1+2;};\n           ^\n");
}

TEST_F(CompileCommand, WrongUsageExitsWithTwo)
{
    // These are missing operands, an extra operand, an unknown option, a --description with no
    // text, and --stages with no source or with two.
    for (const char* arguments : {"compile", "compile a.flt", "compile a.flt b.fil c.fil", "compile a.flt b.fil --x",
                                  "compile a.flt b.fil --description", "compile --stages", "compile --stages a b"}) {
        EXPECT_EQ(Run(arguments), 2) << arguments;
        EXPECT_NE(Err.find("usage:"), std::string::npos);
    }
}

}  // namespace

namespace {

TEST_F(CompileCommand, StagesShowNeighbourReadsThroughEveryPass)
{
    // red(0,1) reads a neighbouring pixel. Binding names it crp0p1, the instruction lines write it
    // as cr+0+1, and splitting puts 128 + crp0p1 into r40 so that each instruction has one
    // operator.
    ASSERT_EQ(Run("compile --stages -", "Main ()\n{\n   red = 128 + red(0,1) - red(0,-1);\n};\n"), 0) << Err;
    EXPECT_EQ(Out,
              "== normalised ==\nmain(){red=128+red(0,1)-red(0,-1);};\n"
              "== bound ==\nmain(){r02=128+crp0p1-crp0m1;};\n"
              "== ifs and functions expanded ==\nr02=128+crp0p1-crp0m1;\n"
              "== maths calls lowered ==\nr02=128+crp0p1-crp0m1;\n"
              "== expressions split ==\nr40=128+crp0p1;r02=r40-crp0m1;\n"
              "== instruction lines ==\nadd,r40,128,cr+0+1\nsub,r2,r40,cr+0-1\n");
}

TEST_F(CompileCommand, StagesShowTheMathsCallsLoweredAsAPassOfTheirOwn)
{
    // The sin call stays whole until its own pass, which puts the argument in r23 and the result
    // in r24 and rewrites the sum to use r24. Only this slice of the listing is checked.
    ASSERT_EQ(Run("compile --stages -", "main() {\n  red = 128 + sin(cx * 0.1) * 127;\n};\n"), 0) << Err;
    EXPECT_NE(Out.find("== ifs and functions expanded ==\nr02=128+sin(r19*0.1)*127;\n"
                       "== maths calls lowered ==\nr23=r19*0.1;sin,r24,r23;r02=128+r24*127;\n"
                       "== expressions split ==\n"),
              std::string::npos)
        << Out;
}

}  // namespace
