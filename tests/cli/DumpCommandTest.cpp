/*
 * Runs the dump command, which prints a summary of a .fil, the engine that would run it and one
 * decoded slot a line. It checks that output under different settings of PICTAVO_ENGINE. Dump
 * starts the tool through env, so the variable is set for that one run only. The expected engine
 * line depends on whether the processor has AVX2. The last test checks the exit codes for usage
 * errors and a missing file.
 */
#include "cli/ToolRunner.h"
#include "filters/FilterTestSupport.h"
#include "filters/JitProgram.h"

#include <gtest/gtest.h>

namespace {

// dump under a choice of engine; none given, the default whatever the tests run under.
ToolResult Dump(const std::string& file, const std::string& scratch, const std::string& engine = "")
{
    // With no engine given, the variable is still passed, set to an empty value; the cases below
    // expect that to act as no choice.
    return RunToolAt("env", {"PICTAVO_ENGINE=" + engine, PICTAVO_FILTER_TOOL, "dump", file}, scratch);
}

TEST(DumpCommand, PrintsTheDecodedSlots)
{
    TempFolder folder;
    // The program mixes lower- and upper-case neighbour reads, a compare and a forward jump.
    folder.Write("t.fil", "\"des\",\"Edge\"\r\n\"sub\",\"r2\",\"cr+1+0\",\"CR-1+0\"\r\n\"cmp\",\"r02\",\"0\"\r\n"
                          "\"jse\",\"5\"\r\n\"mov\",\"r3\",\"2.5\"\r\n");
    const ToolResult result = Dump(folder.Path + "/t.fil", folder.Path);
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // The des line becomes slot 1, a nop, so the jse to 5 lands on the mov. Registers and
    // neighbour reads print in one form, and - marks an unused field.
    EXPECT_EQ(result.Out,
              "# path: batched; reads r2; writes r2-r3; flags: fresh per pixel; jumps: forward; random: no; "
              "reach: x 1, y 0\n" +
                  std::string(ProcessorHasAvx2() ? "# engine: generated code (AVX2, 8 pixels a step)\n"
                                                 : "# engine: batched (the processor has no AVX2)\n") +
              "1 nop - - -\n2 sub r2 c2+1+0 c2-1+0\n3 cmp - r2 0\n4 jse - 5 -\n5 mov r3 2.5 -\n");
}

TEST(DumpCommand, EveryShippedFilterDumpsWithoutEmptySlots)
{
    TempFolder folder;
    for (const char* name : {"Blur", "Brighten", "EdgeDetect"}) {
        const ToolResult result =
            Dump(std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/" + name + ".fil", folder.Path);
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_EQ(result.Out.rfind("# path: batched;", 0), 0u) << name;  // every shipped filter runs batched
        const std::string parameter = "# parameter Amount: r50, 0 to 255, default 40\n";
        const size_t listed = result.Out.find(parameter);
        // Only Brighten has a parameter line. For the others, the slots start on the line after
        // the engine line.
        EXPECT_EQ(listed != std::string::npos, std::string(name) == "Brighten") << result.Out;
        const size_t engine = result.Out.find("# engine: ");
        ASSERT_NE(engine, std::string::npos) << name;
        const std::string slots = result.Out.substr(listed != std::string::npos ? listed + parameter.size()
                                                                                : result.Out.find('\n', engine) + 1);
        EXPECT_EQ(slots.rfind("1 nop - - -\n", 0), 0u) << name;
        // The search starts at 5 to skip the nop of slot 1, so any later nop would be an empty
        // slot.
        EXPECT_EQ(slots.find(" nop ", 5), std::string::npos) << name;
    }
}

// Which engine runs a program and why, under each choice of PICTAVO_ENGINE.
TEST(DumpCommand, SaysWhichEngineRunsTheProgramAndWhy)
{
    TempFolder folder;
    folder.Write("forward.fil", "mul,r2,r2,0.5\r\n");
    // loop.fil jumps back to slot 0, yet with no choice made it still gets the fastest engine,
    // like the forward program.
    folder.Write("loop.fil", "add,r5,r5,1\r\ncmp,r5,r4\r\njse,0\r\nmov,r3,r5\r\n");
    struct Case {
        const char* File;
        const char* Engine;
        std::string Line;
    };
    const std::string fastest = ProcessorHasAvx2() ? "# engine: generated code (AVX2, 8 pixels a step)\n"
                                                   : "# engine: batched (the processor has no AVX2)\n";
    // jit and no choice both give the fastest engine, while batched and scalar give the variable
    // as their reason.
    const Case cases[] = {
        {"forward.fil", "", fastest},
        {"forward.fil", "jit", fastest},
        {"forward.fil", "batched", "# engine: batched (PICTAVO_ENGINE=batched)\n"},
        {"forward.fil", "scalar", "# engine: scalar (PICTAVO_ENGINE=scalar)\n"},
        {"loop.fil", "", fastest},
    };
    for (const Case& c : cases) {
        const ToolResult result = Dump(folder.Path + "/" + c.File, folder.Path, c.Engine);
        EXPECT_NE(result.Out.find(c.Line), std::string::npos) << c.File << " " << c.Engine << ": " << result.Out;
    }
}

TEST(DumpCommand, WrongUsageAndMissingFiles)
{
    TempFolder folder;
    // No file or two files is a usage error (2). A missing file is a run error (1), named on
    // standard error with nothing on standard output.
    EXPECT_EQ(RunTool({"dump"}, folder.Path).ExitCode, 2);
    EXPECT_EQ(RunTool({"dump", "a.fil", "b.fil"}, folder.Path).ExitCode, 2);
    const ToolResult missing = RunTool({"dump", folder.Path + "/none.fil"}, folder.Path);
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_NE(missing.Err.find("none.fil"), std::string::npos);
    EXPECT_EQ(missing.Out, "");
}

}  // namespace
