// Parameters: declared beside the variables, written after an "end" line of the .fil file,
// read back by the decoder, refused where wrong, and given their values when a filter runs.
#include "CompilerTestSupport.h"
#include "compiler/CompileFilter.h"
#include "compiler/CompileProgram.h"
#include "compiler/NormalizeSource.h"
#include "filters/FilterDecoder.h"
#include "filters/FilterRange.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Registers follow declaration order, parameters and variables alike: Amount takes r50, k takes
// r51 and Level takes r52. The uses "amount" and "LEVEL" bind regardless of case, while each param
// line keeps the label as it was declared. The items are register, smallest, largest, default and
// label.
TEST(Parameters, AreWrittenAfterAnEndLineWithTheirRegisterRangeDefaultAndLabel)
{
    EXPECT_EQ(CompiledFileOf("param Amount (-100, 100, 40);\nvar k;\nparam Level (0, 1, 0.5);\n"
                     "main() {\n  k = amount * LEVEL;\n  red = red + k;\n};\n"),
              "\"des\",\"\"\r\n"
              "\"mul\",\"r51\",\"r50\",\"r52\"\r\n"
              "\"add\",\"r2\",\"r02\",\"r51\"\r\n"
              "\"end\"\r\n"
              "\"param\",\"r50\",\"-100\",\"100\",\"40\",\"Amount\"\r\n"
              "\"param\",\"r52\",\"0\",\"1\",\"0.5\",\"Level\"\r\n");
}

TEST(Parameters, TakeEveryNameTheReaderTakes)
{
    // The label keeps its capitals although the program uses it in lower case.
    const std::string file = CompiledFileOf("param Fine_Grain2 (0, 1, 0.5);\nmain() {\n  red = red * fine_grain2;\n};\n");
    EXPECT_NE(file.find("\"param\",\"r50\",\"0\",\"1\",\"0.5\",\"Fine_Grain2\""), std::string::npos) << file;
    // ParametersReadBack decodes the param lines of the compiled file.
    const std::vector<FilterParameter> read = ParametersReadBack(file);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Label, "Fine_Grain2");
}

TEST(Parameters, AProgramWithoutThemCompilesAsBefore)
{
    // A variable whose name begins with "param" stays a variable.
    EXPECT_EQ(CompiledFileOf("var paramx;\nmain() {\n  paramx = 2;\n  red = paramx;\n};\n"),
              "\"des\",\"\"\r\n\"mov\",\"r50\",\"2\"\r\n\"mov\",\"r2\",\"r50\"\r\n");
}

struct WrongParameter {
    const char* Name;
    const char* Source;
    int Line, Column;
    // Matched with find, so the expected text may be any part of the message.
    const char* Reason;  // a part of the reason
};
void PrintTo(const WrongParameter& c, std::ostream* os) { *os << c.Name; }

struct WrongParameters : ::testing::TestWithParam<WrongParameter> {};

TEST_P(WrongParameters, FailAtTheirPlaceWithTheirReason)
{
    const WrongParameter& c = GetParam();
    // Rows use bare LF, so each becomes CR LF before checking.
    const CompileResult result = CheckSource(UnifyLineBreaks(c.Source));
    ASSERT_FALSE(result.Ok);
    EXPECT_NE(result.Reason.find(c.Reason), std::string::npos) << result.Reason;
    EXPECT_EQ(result.Place.Line, c.Line) << result.Reason;
    EXPECT_EQ(result.Place.Column, c.Column) << result.Reason;
}

const WrongParameter WrongDeclarations[] = {
        {"Assigned", "param a (0, 10, 5);\nmain() {\n  red = 1;\n  a = 2;\n};\n", 4, 3,
                       "parameter \"a\" cannot be assigned"},
        {"AssignedInsideAnIf", "param a (0, 10, 5);\nmain() {\n  if (red > 1) { a = 2; };\n};\n", 3, 18,
                       "cannot be assigned"},
        {"DefaultAboveTheRange", "var k;\nparam a (0, 10, 11);\nmain() {\n};\n", 2, 1,
                       "the default of parameter \"a\" lies outside its range"},
        {"DefaultBelowTheRange", "param a (-5, 10, -6);\nmain() {\n};\n", 1, 1, "outside its range"},
        {"SmallestNotBelowLargest", "param a (10, 10, 10);\nmain() {\n};\n", 1, 1,
                       "the smallest value of parameter \"a\" must be below its largest"},
        {"DeclaredTwice", "param a (0, 1, 0);\nvar a;\nmain() {\n};\n", 1, 1, "declared more than once"},
        {"PredefinedName", "param red (0, 1, 0);\nmain() {\n};\n", 1, 1,
                       "has the name of a predefined variable"},
        {"TwoNumbers", "param a (0, 1);\nmain() {\n};\n", 1, 1, "three numbers are needed"},
        {"NameWithAPoint", "var k;\nparam a.b (0, 1, 0.5);\nmain() {\n};\n", 2, 7,
                       "the name of parameter \"a.b\" must be a letter followed by letters, digits or \"_\""},
        {"NameBeginningWithADigit", "param 2b (0, 1, 0.5);\nmain() {\n};\n", 1, 7,
                       "the name of parameter \"2b\" must be a letter"},
        {"NameWithAPointAtItsEnd", "param level. (0, 1, 0.5);\nmain() {\n};\n", 1, 7,
                       "the name of parameter \"level.\" must be a letter"},
        {"NotANumber", "param a (0, x, 0);\nmain() {\n};\n", 1, 1, "is not a number"},
        {"MoreThanFiftyDeclarations",
                       "var v1;var v2;var v3;var v4;var v5;var v6;var v7;var v8;var v9;var v10;\n"
                       "var v11;var v12;var v13;var v14;var v15;var v16;var v17;var v18;var v19;var v20;\n"
                       "var v21;var v22;var v23;var v24;var v25;var v26;var v27;var v28;var v29;var v30;\n"
                       "var v31;var v32;var v33;var v34;var v35;var v36;var v37;var v38;var v39;var v40;\n"
                       "var v41;var v42;var v43;var v44;var v45;var v46;var v47;var v48;var v49;var v50;\n"
                       "param p (0, 1, 0);\nmain() {\n};\n",
                       6, 7, "more than 50 variables"}};

// Instances are named after each row's Name, which must be unique and made of letters, digits or
// "_".
INSTANTIATE_TEST_SUITE_P(
    Declarations, WrongParameters, ::testing::ValuesIn(WrongDeclarations),
    [](const ::testing::TestParamInfo<WrongParameter>& info) { return std::string(info.param.Name); });

// A reader that knows no parameters takes every item of their lines for an empty slot.
std::string AsUnknownItems(std::string file)
{
    // Each "param" item becomes an unknown word of the same length. Searching again from the start
    // ends because the replaced text no longer matches.
    for (size_t at; (at = file.find("\"param\"")) != std::string::npos;) file.replace(at, 7, "\"zzzzz\"");
    return file;
}

TEST(ParametersInAFile, LeaveEveryJumpWhereAReaderWithoutThemPutsIt)
{
    const std::string file = CompiledFileOf("param t (0, 255, 128);\nmain() {\n  if (red > t) { red = 255; };\n"
                                    "  if (red < t) { red = 0; };\n};\n");
    FilterRecord now, before;
    // now is decoded with parameters known; before reads the same file with its param lines turned
    // into unknown items.
    ASSERT_TRUE(DecodeFilterProgram(file, now));
    ASSERT_TRUE(DecodeFilterProgram(AsUnknownItems(file), before));
    ASSERT_EQ(now.Parameters.size(), 1u);
    EXPECT_EQ(now.Parameters[0], (FilterParameter{50, "t", 0, 255, 128}));
    // The older reading has the same slots, then "end", then only empty slots.
    ASSERT_GT(before.InstructionCount, now.InstructionCount);
    // Slot numbers are printed 1-based, as the jumps count them.
    for (int32_t i = 0; i < now.InstructionCount; ++i) EXPECT_EQ(now.Instructions[i], before.Instructions[i]) << "slot " << i + 1;
    // The last slot counted by now is the "end" line, which decodes to opcode 99.
    EXPECT_EQ(now.Instructions[now.InstructionCount - 1].Opcode, 99);
    for (int32_t i = now.InstructionCount; i < before.InstructionCount; ++i)
        EXPECT_EQ(before.Instructions[i], FilterInstruction{}) << "slot " << i + 1;
    // For every slot with opcode 11 to 15, the first operand's value must not exceed now's slot
    // count, so it lands on a slot both readings share.
    for (const FilterInstruction& slot : now.Instructions)
        if (slot.Opcode >= 11 && slot.Opcode <= 15) {
            EXPECT_LE(slot.Operand1.Value, now.InstructionCount);
        }
}

struct DamagedLine {
    const char* Name;
    const char* Line;
    const char* Problem;  // a part of it
};
void PrintTo(const DamagedLine& c, std::ostream* os) { *os << c.Name; }
struct DamagedParameterLines : ::testing::TestWithParam<DamagedLine> {};

TEST_P(DamagedParameterLines, AreRefusedWithTheirLineNumber)
{
    const std::string file = std::string("\"des\",\"x\"\r\n\"mov\",\"r2\",\"r50\"\r\n\"end\"\r\n") + GetParam().Line + "\r\n";
    FilterRecord record;
    std::string problem;
    EXPECT_FALSE(DecodeFilterProgram(file, record, &problem));
    // A refused file leaves InstructionCount at 0 and keeps nothing from the part already read.
    EXPECT_EQ(record.InstructionCount, 0);
    EXPECT_EQ(problem.rfind("line 4: ", 0), 0u) << problem;
    EXPECT_NE(problem.find(GetParam().Problem), std::string::npos) << problem;
}

// A param line needs exactly six items: TooFewItems has five and TooManyItems has seven, and both
// get the same reason.
INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedParameterLines,
    ::testing::Values(DamagedLine{"TooFewItems", "\"param\",\"r50\",\"0\",\"1\",\"0\"", "holds a register"},
                      DamagedLine{"TooManyItems", "\"param\",\"r50\",\"0\",\"1\",\"0\",\"a\",\"b\"", "holds a register"},
                      DamagedLine{"RegisterOfAPredefinedName", "\"param\",\"r02\",\"0\",\"1\",\"0\",\"a\"", "r50 to r99"},
                      DamagedLine{"NotANumber", "\"param\",\"r50\",\"0\",\"one\",\"0\",\"a\"", "is not a number"},
                      DamagedLine{"EmptyRange", "\"param\",\"r50\",\"1\",\"1\",\"1\",\"a\"", "not below its largest"},
                      DamagedLine{"DefaultOutside", "\"param\",\"r50\",\"0\",\"1\",\"2\",\"a\"", "outside its range"},
                      DamagedLine{"NameWithAQuoteOrSpace", "\"param\",\"r50\",\"0\",\"1\",\"0\",\"a b\"", "name must be"}),
    [](const ::testing::TestParamInfo<DamagedLine>& info) { return std::string(info.param.Name); });

TEST(ParameterSettings, TakeTheGivenValueWithinTheRangeElseTheDefault)
{
    const std::vector<FilterParameter> parameters{{50, "a", 0, 10, 4}, {51, "b", -1, 1, 0}, {52, "c", 0, 1, 1}};
    // Settings go to parameters in order: a is given 12, which is held to its largest 10. b is
    // given -0.5, which lies within -1..1. c is given nothing and keeps its default 1.
    const std::vector<ParameterSetting> settings = ParameterSettings(parameters, {12, -0.5f});
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_EQ(settings[0].Register, 50);
    EXPECT_EQ(settings[0].Value, 10);  // held within the range
    EXPECT_EQ(settings[1].Value, -0.5f);
    EXPECT_EQ(settings[2].Value, 1);  // not given: the default
    FilterInputs inputs;
    // StartingRegisters is indexed by register number, so b's value shows at 51.
    inputs.Parameters = settings;
    EXPECT_EQ(StartingRegisters(inputs)[51], -0.5f);
}

}  // namespace
