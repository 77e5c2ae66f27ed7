#include "cli/ToolRunner.h"
#include "filters/FilterTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DumpCommand, PrintsTheDecodedSlots)
{
    TempFolder folder;
    folder.Write("t.fil", "\"des\",\"Edge\"\r\n\"sub\",\"r2\",\"cr+1+0\",\"CR-1+0\"\r\n\"cmp\",\"r02\",\"0\"\r\n"
                          "\"jse\",\"5\"\r\n\"mov\",\"r3\",\"2.5\"\r\n");
    const ToolResult result = RunTool({"dump", folder.Path + "/t.fil"}, folder.Path);
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out,
              "# path: batched; reads r2; writes r2-r3; flags: fresh per pixel; jumps: forward; random: no; "
              "reach: x 1, y 0\n"
              "1 nop - - -\n2 sub r2 c2+1+0 c2-1+0\n3 cmp - r2 0\n4 jse - 5 -\n5 mov r3 2.5 -\n");
}

TEST(DumpCommand, EveryShippedFilterDumpsWithoutEmptySlots)
{
    TempFolder folder;
    for (const char* name : {"Blur", "Brighten", "EdgeDetect"}) {
        const ToolResult result =
            RunTool({"dump", std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/" + name + ".fil"}, folder.Path);
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_EQ(result.Out.rfind("# path: batched;", 0), 0u) << name;  // every shipped filter runs batched
        const std::string parameter = "# parameter Amount: r50, 0 to 255, default 40\n";
        const size_t listed = result.Out.find(parameter);
        EXPECT_EQ(listed != std::string::npos, std::string(name) == "Brighten") << result.Out;
        const std::string slots = result.Out.substr(listed != std::string::npos ? listed + parameter.size()
                                                                                : result.Out.find('\n') + 1);
        EXPECT_EQ(slots.rfind("1 nop - - -\n", 0), 0u) << name;
        EXPECT_EQ(slots.find(" nop ", 5), std::string::npos) << name;
    }
}

TEST(DumpCommand, WrongUsageAndMissingFiles)
{
    TempFolder folder;
    EXPECT_EQ(RunTool({"dump"}, folder.Path).ExitCode, 2);
    EXPECT_EQ(RunTool({"dump", "a.fil", "b.fil"}, folder.Path).ExitCode, 2);
    const ToolResult missing = RunTool({"dump", folder.Path + "/none.fil"}, folder.Path);
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_NE(missing.Err.find("none.fil"), std::string::npos);
    EXPECT_EQ(missing.Out, "");
}

}  // namespace
