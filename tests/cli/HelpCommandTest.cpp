/*
 * Checks the help, version and wrong-usage forms of the tool as parameterised cases. Help asked
 * for in any form goes to standard output with exit 0 and an empty standard error, and each case
 * names a text its help must hold. A wrong form goes to standard error with exit 2 and nothing on
 * standard output. The naming lambdas use each case's Name as its test name, so those names must
 * be valid gtest identifiers.
 */
#include "cli/ToolRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// Args is the command line after the program name.
struct HelpCase {
    std::string Name;
    std::vector<std::string> Args;
    std::string Mentions;  // a text the help must hold
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.Name; }

class HelpOnStandardOutput : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpOnStandardOutput, ExitsWithZeroAndNothingOnStandardError)
{
    TempFolder folder;
    const ToolResult result = RunTool(GetParam().Args, folder.Path);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_NE(result.Out.find("usage:"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find(GetParam().Mentions), std::string::npos) << result.Out;
}

// help and --help on a command show that command's options, so HelpRun must mention --force and
// CompileDashH --stages.
INSTANTIATE_TEST_SUITE_P(
    Forms, HelpOnStandardOutput,
    ::testing::Values(HelpCase{"LongOption", {"--help"}, "pictavo-filter run PROGRAM.fil INPUT... --out-dir DIR"},
                      HelpCase{"ShortOption", {"-h"}, "pictavo-filter dump PROGRAM.fil"},
                      HelpCase{"HelpAlone", {"help"}, "pictavo-filter compile --stages SOURCE"},
                      HelpCase{"HelpRun", {"help", "run"}, "--force"},
                      HelpCase{"HelpCompile", {"help", "compile"}, "--description TEXT"},
                      HelpCase{"HelpDump", {"help", "dump"}, "one slot a line"},
                      HelpCase{"RunDashDashHelp", {"run", "--help"}, "--out-dir DIR"},
                      HelpCase{"CompileDashH", {"compile", "-h"}, "--stages"}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return info.param.Name; });

TEST(VersionOption, PrintsTheProgramAndItsVersion)
{
    TempFolder folder;
    const ToolResult result = RunTool({"--version"}, folder.Path);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    // After the program name, the version must be two or three numbers joined by dots, then
    // exactly one newline.
    EXPECT_TRUE(std::regex_match(result.Out, std::regex("pictavo-filter [0-9]+\\.[0-9]+(\\.[0-9]+)?\n"))) << result.Out;
}

struct WrongUsageCase {
    std::string Name;
    std::vector<std::string> Args;
};

void PrintTo(const WrongUsageCase& c, std::ostream* os) { *os << c.Name; }

class WrongUsageOnStandardError : public ::testing::TestWithParam<WrongUsageCase> {};

TEST_P(WrongUsageOnStandardError, ExitsWithTwoAndNothingOnStandardOutput)
{
    TempFolder folder;
    const ToolResult result = RunTool(GetParam().Args, folder.Path);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find("usage:"), std::string::npos) << result.Err;
}

// --version and --help take nothing after them, and help takes at most one known command.
INSTANTIATE_TEST_SUITE_P(
    Forms, WrongUsageOnStandardError,
    ::testing::Values(WrongUsageCase{"NoArguments", {}}, WrongUsageCase{"UnknownCommand", {"paint"}},
                      WrongUsageCase{"HelpOfUnknownCommand", {"help", "paint"}},
                      WrongUsageCase{"HelpOfTwoCommands", {"help", "run", "dump"}},
                      WrongUsageCase{"VersionWithMore", {"--version", "run"}},
                      WrongUsageCase{"HelpWithMore", {"--help", "run"}}),
    [](const ::testing::TestParamInfo<WrongUsageCase>& info) { return info.param.Name; });

}  // namespace
