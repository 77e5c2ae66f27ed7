// Maths calls stand anywhere an operand may: each goes into lines of its own before the
// statement, its result in one of the registers 23 to 39.
#include "CompilerTestSupport.h"
#include "compiler/NormalizeSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row: a test name, a source using bare LF breaks, and the instruction lines it must compile
// to.
struct Compiled {
    const char* Name;
    const char* Source;  // lines ended by LF
    std::vector<std::string> Lines;
};
// A failing row is printed by its Name instead of by the bytes of the struct.
void PrintTo(const Compiled& c, std::ostream* os) { *os << c.Name; }
struct MathsCalls : ::testing::TestWithParam<Compiled> {};

TEST_P(MathsCalls, CompileToTheirLines)
{
    // Each bare LF becomes CR LF before compiling, since the rows are written with LF alone.
    EXPECT_EQ(LinesOf(UnifyLineBreaks(GetParam().Source)), GetParam().Lines);
}

// Trace of OneCallInASum: cx is bound to r19, so cx * 0.1 goes to r23, sin of it goes to r24, and
// the remaining expression works on r24 with r40 as its ordinary temporary before the add writes
// red's r2.
const Compiled Programs[] = {
    {"OneCallInASum", "main() {\n  red = 128 + sin(cx * 0.1) * 127;\n};\n",
     {"mul,r23,r19,0.1", "sin,r24,r23", "mul,r40,r24,127", "add,r2,128,r40"}},
    {"AnOperandNeedsNoLineOfItsOwn", "main() {\n  red = sqrt(red);\n};\n", {"sqrt,r23,r02", "mov,r2,r23"}},
    {"Nested", "main() {\n  red = max(abs(cx - 10), floor(cy / 2));\n};\n",
     {"sub,r23,r19,10", "abs,r24,r23", "div,r25,r20,2", "floor,r26,r25", "max,r27,r24,r26", "mov,r2,r27"}},
    {"TwoArguments", "main() {\n  red = atan2(cy, cx) * 40;\n};\n", {"atan2,r23,r20,r19", "mul,r2,r23,40"}},
    {"ReadingAnywhere", "main() {\n  red = redat(picturewidth - cx, cy);\n};\n",
     {"sub,r23,r09,r19", "redat,r24,r23,r20", "mov,r2,r24"}},
    {"InAComparison", "main() {\n  if (log(red) > min(green, 3)) { blue = 0; };\n};\n",
     {"log,r23,r02", "min,r24,r03,3", "cmp,r23,r24", "jse,6", "mov,r4,0", "nop"}},
    {"InAFunctionBody", "main() {\n  red = half(green);\n};\nhalf(x) {\n  return sqrt(x) / 2;\n};\n",
     {"sqrt,r23,r03", "div,r99,r23,2", "mov,r2,r99"}},
    {"RegistersCountAfreshInEachStatement", "main() {\n  red = cos(cx);\n  green = cos(cy);\n};\n",
     {"cos,r23,r19", "mov,r2,r23", "cos,r23,r20", "mov,r3,r23"}},
    {"AProgramsOwnFunctionKeepsItsMeaning", "main() {\n  red = sqrt(green);\n};\nsqrt(x) {\n  return x + 1;\n};\n",
     {"add,r99,r03,1", "mov,r2,r99"}},
    {"AVariableOfThatNameStaysAVariable", "var min;\nmain() {\n  min = 3;\n  red = min * 2;\n};\n",
     {"mov,r50,3", "mul,r2,r50,2"}},
};

// Instances are named after each row's Name, which must be unique and made of letters, digits or
// "_".
INSTANTIATE_TEST_SUITE_P(Calls, MathsCalls, ::testing::ValuesIn(Programs),
                         [](const ::testing::TestParamInfo<Compiled>& info) { return std::string(info.param.Name); });

TEST(MathsCallsStage, ShowsTheCallsLoweredBeforeTheExpressionsAreSplit)
{
    const auto stages = StagesOf("main(){red=sqrt(green)+1;};");
    EXPECT_EQ(stages.at("ifs and functions expanded"), "r02=sqrt(r03)+1;");
    // The call is moved out as its own statement ahead of the rest, leaving r23 where it stood,
    // before "expressions split" runs.
    EXPECT_EQ(stages.at("maths calls lowered"), "sqrt,r23,r03;r02=r23+1;");
}

// Line and Column are 1-based places in the source. In "  red = sqrt();", column 9 is the "s" of
// the call.
struct Wrong {
    const char* Name;
    const char* Source;
    int Line, Column;
    const char* Reason;
};
void PrintTo(const Wrong& c, std::ostream* os) { *os << c.Name; }
struct WrongMathsCalls : ::testing::TestWithParam<Wrong> {};

TEST_P(WrongMathsCalls, FailAtTheirPlaceWithTheirReason)
{
    const CompileResult result = CheckSource(UnifyLineBreaks(GetParam().Source));
    ASSERT_FALSE(result.Ok);
    // The reason need only contain the expected text, so messages can carry more words around it.
    EXPECT_NE(result.Reason.find(GetParam().Reason), std::string::npos) << result.Reason;
    EXPECT_EQ(result.Place.Line, GetParam().Line) << result.Reason;
    EXPECT_EQ(result.Place.Column, GetParam().Column) << result.Reason;
}

// CallAssignedTo points at column 3, where "sqrt" begins after the two spaces of indent; the other
// calls point at their name after "red = ".
const Wrong WrongCalls[] = {
    {"MissingArgument", "main() {\n  red = sqrt();\n};\n", 2, 9, "\"sqrt\" takes one argument"},
    {"OneArgumentForTwo", "main() {\n  red = min(red);\n};\n", 2, 9, "\"min\" takes two arguments"},
    {"ThreeArguments", "main() {\n  red = atan2(1, 2, 3);\n};\n", 2, 9, "\"atan2\" takes two arguments"},
    {"AnEmptyArgument", "main() {\n  red = max(1, );\n};\n", 2, 9, "\"max\" is missing an argument"},
    {"CallAssignedTo", "main() {\n  sqrt(red) = 3;\n};\n", 2, 3, "the result of \"sqrt\" cannot be assigned to"},
    {"VariableCalled", "var sin;\nmain() {\n  red = sin(cx);\n};\n", 3, 9, "\"sin\" is a declared variable here"},
    {"UnknownFunctionStillUnknown", "main() {\n  red = cube(cx);\n};\n", 2, 9, "\"cube\" is not a defined function"},
};

// Instances are named after each row's Name, which must be unique and made of letters, digits or
// "_".
INSTANTIATE_TEST_SUITE_P(Calls, WrongMathsCalls, ::testing::ValuesIn(WrongCalls),
                         [](const ::testing::TestParamInfo<Wrong>& info) { return std::string(info.param.Name); });

}  // namespace
