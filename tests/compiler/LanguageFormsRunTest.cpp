// Comments, else, the newer conditions, unary minus, functions of several parameters,
// several calls in a statement and loops: each compiled and run over a small picture on
// the scalar path and on the batched one, which must agree with the expected pixels.
#include "CompilerTestSupport.h"
#include "state/DocumentCommands.h"
#include "compiler/CompileProgram.h"
#include "compiler/NormalizeSource.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One pixel listed as alpha, red, green, blue. The defaulted == lets EXPECT_EQ compare whole
// pixels.
struct Channels {
    int Alpha, Red, Green, Blue;
    bool operator==(const Channels&) const = default;
};

// Found by gtest through argument-dependent lookup, so failure messages show the channel values.
void PrintTo(const Channels& c, std::ostream* os)
{
    *os << "{a " << c.Alpha << " r " << c.Red << " g " << c.Green << " b " << c.Blue << "}";
}

// One pixel to check and its coordinates. Pixels not listed in a case are not checked.
struct Expected {
    int32_t X, Y;
    Channels Pixel;
};

// One parameter. Name becomes the suffix of the test name through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct FormCase {
    const char* Name;
    std::string Source;
    std::vector<Expected> Pixels;
};

// Prints only the name, so parameter listings stay short.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.Name; }

struct LanguageFormsRun : ShellFixture, ::testing::WithParamInterface<FormCase> {
    // A 3 x 2 picture: pixel (x, y) has red 100x + 30, green 60 + y, blue 40, alpha 125.
    void RunOnPath(const FilterRecord& program, bool scalarOnly)
    {
        // The document is recreated on every call, so the batched run starts from the original
        // picture and not from the scalar run's output. The loops treat 2 and 1 as the largest x
        // and y, giving six pixels.
        ASSERT_TRUE(CreateDocument(State, 2, 1));
        State.ImageLoaded = true;
        for (int32_t x = 0; x <= 2; ++x)
            for (int32_t y = 0; y <= 1; ++y)
                State.ImagePixels(x, y) = ColorQuad{40, static_cast<uint8_t>(60 + y), static_cast<uint8_t>(100 * x + 30), 125};
        // The compiled program is the only filter, and FilterCount 1 with ApplyFilter(State, 1)
        // selects it.
        State.FilterTable = {program};
        State.FilterCount = 1;
        State.FixedRandomSeed = 11;
        // The same compiled program runs once with only the scalar path allowed and once with the
        // batched path allowed.
        State.FilterRun.ScalarOnly = scalarOnly;
        ApplyFilter(State, 1);
    }

    Channels At(int32_t x, int32_t y) const
    {
        // Reorders the stored quad into the Channels order that the expectations use.
        const ColorQuad q = State.ImagePixels(x, y);
        return {q.Alpha, q.Red, q.Green, q.Blue};
    }
};

TEST_P(LanguageFormsRun, GivesTheExpectedPixelsOnBothPaths)
{
    // Line breaks are unified before compiling because some sources mix "\n" and "\r\n". The
    // program is compiled once and run on both paths.
    const CompiledProgram compiled = CompileToProgram(UnifyLineBreaks(GetParam().Source));
    ASSERT_TRUE(compiled.Ok) << compiled.Error;
    for (bool scalarOnly : {true, false}) {
        SCOPED_TRACE(scalarOnly ? "scalar path" : "batched path");
        RunOnPath(compiled.Program, scalarOnly);
        // Both paths are checked against the same expected pixels, so any difference between them
        // fails the test.
        for (const Expected& e : GetParam().Pixels) EXPECT_EQ(At(e.X, e.Y), e.Pixel) << "pixel " << e.X << ", " << e.Y;
    }
}

// Untouched pixels: (0, 0) is {125, 30, 60, 40}, (1, 1) {125, 130, 61, 40}, (2, 0) {125, 230, 60, 40}.
INSTANTIATE_TEST_SUITE_P(
    Forms, LanguageFormsRun,
    ::testing::Values(
        FormCase{"Comments",
                 "// before the program\nmain() { /* all of it */ red = 7; // seven\r\n green = 8; /* across\nlines */\n"
                 "  blue = red + green; // last line without a break\n}; // after",
                 {{0, 0, {125, 7, 8, 15}}}},
        FormCase{"Else",
                 "main() {\n  if (red > 100) { green = 1; } else { green = 2; };\n};",
                 {{0, 0, {125, 30, 2, 40}}, {1, 1, {125, 130, 1, 40}}}},
        FormCase{"ElseIfChain",
                 "main() {\n  if (red > 200) { blue = 3; } else if (red > 100) { blue = 2; } else { blue = 1; };\n};",
                 {{0, 0, {125, 30, 60, 1}}, {1, 1, {125, 130, 61, 2}}, {2, 0, {125, 230, 60, 3}}}},
        FormCase{"ElseIfWithoutElse",
                 "main() { if (red < 50) { blue = 5; } else if (red < 150) { blue = 6; }; };",
                 {{0, 0, {125, 30, 60, 5}}, {1, 1, {125, 130, 61, 6}}, {2, 0, {125, 230, 60, 40}}}},
        FormCase{"ElseHoldingPlainIfs",
                 "main() { if (green = 61) { if (red > 100) { blue = 1; }; } else { if (red > 100) { blue = 2; }; }; };",
                 {{0, 0, {125, 30, 60, 40}}, {1, 1, {125, 130, 61, 1}}, {2, 0, {125, 230, 60, 2}}}},
        FormCase{"GreaterOrEqualAndLessOrEqual",
                 "main() { if (red >= 130) { blue = 1; }; if (green <= 60) { alpha = 9; }; };",
                 {{0, 0, {9, 30, 60, 40}}, {1, 1, {125, 130, 61, 1}}, {2, 0, {9, 230, 60, 1}}}},
        FormCase{"DoubleEquals", "main() { if (green == 61) { blue = 5; }; };",
                 {{0, 0, {125, 30, 60, 40}}, {1, 1, {125, 130, 61, 5}}}},
        FormCase{"AndOrNot",
                 "main() {\n  if (red > 100 && green = 61) { blue = 7; };\n  if (red < 100 || red > 200) { alpha = 8; };\n"
                 "  if (!(red > 100)) { green = 3; };\n};",
                 {{0, 0, {8, 30, 3, 40}}, {1, 1, {125, 130, 61, 7}}, {2, 0, {8, 230, 60, 40}}}},
        FormCase{"AndBindsBeforeOrAndParenthesesGroup",
                 "main() {\n  if (red > 200 || red > 100 && green = 61) { blue = 1; };\n"
                 "  if ((red > 200 || red > 100) && green = 61) { alpha = 2; };\n};",
                 {{0, 0, {125, 30, 60, 40}}, {1, 1, {2, 130, 61, 1}}, {2, 0, {125, 230, 60, 1}}}},
        FormCase{"ExpressionsOnBothSides",
                 "main() { if (red + green > 190) { blue = red - green; }; if (red * 2 = green + 0) { alpha = 0; }; };",
                 {{0, 0, {0, 30, 60, 40}}, {1, 1, {125, 130, 61, 69}}}},
        FormCase{"UnaryMinus",
                 "main() { red = -2^2 + 10; green = 2 * -3 + 20; blue = -(red - 50) + 100; alpha = 100 - -50 + 25; };",
                 // -(2^2) + 10; 2 * (-3) + 20; -(6 - 50) + 100; 100 - ((-50) + 25).
                 {{0, 0, {125, 6, 14, 144}}}},
        FormCase{"UnaryMinusInAConditionAndAlone",
                 "var n; main() { n = -red; if (n < -100) { blue = -n; }; };",
                 {{0, 0, {125, 30, 60, 40}}, {1, 1, {125, 130, 61, 130}}}},
        FormCase{"FunctionOfThreeParameters",
                 "main() { red = Mix(red, green, 0.5); };\nMix(a, b, t) { return a + (b - a) * t; };",
                 // 130 + (61 - 130) * 0.5 = 95.5, to the even 96.
                 {{1, 1, {125, 96, 61, 40}}}},
        FormCase{"ParametersReplacedAllAtOnce",
                 "var a; var b; var t;\nmain() { a = 10; b = 20; t = 1; red = Mix(b, a, t); };\n"
                 "Mix(a, b, t) { return a + (b - a) * t; };",
                 {{0, 0, {125, 10, 60, 40}}}},
        FormCase{"ArgumentsEvaluatedOnce",
                 "main() { red = Twice(green + 1, 3); };\nTwice(v, k) { return v * 2 + k; };",
                 // (60 + 1) * 2 + 3, where the text put in place would give 60 + 1 * 2 + 3.
                 {{0, 0, {125, 125, 60, 40}}}},
        FormCase{"TwoCallsInOneStatement",
                 "main() { red = half(red) + half(green); };\nhalf(x) { return x / 2; };",
                 // 15 + 30 and 65 + 30.5 = 95.5, to the even 96.
                 {{0, 0, {125, 45, 60, 40}}, {1, 1, {125, 96, 61, 40}}}},
        FormCase{"OneParameterKeepsTheArgumentsText",
                 "main() { red = f(green + 1); };\nf(x) { return x * 2; };",
                 // green + 1 * 2.
                 {{0, 0, {125, 62, 60, 40}}}},
        FormCase{"OneParameterTakesAGroupAsItsValue", "main() { red = f((green + 1)); };\nf(x) { return x * 2; };",
                 {{0, 0, {125, 122, 60, 40}}}},
        FormCase{"NestedCalls", "main() { red = half(half(red)); };\nhalf(x) { return x / 2; };",
                 {{2, 0, {125, 58, 60, 40}}}},
        FormCase{"CallsInAConditionAndMathsCalls",
                 "main() { if (half(red) + half(green) > 90) { blue = max(sqrt(half(red)) * 2, 1); }; };\n"
                 "half(x) { return x / 2; };",
                 // (2, 0): 115 + 30 > 90, sqrt(115) * 2 = 21.4.
                 {{0, 0, {125, 30, 60, 40}}, {2, 0, {125, 230, 60, 21}}}},
        FormCase{"While",
                 "var n;\nmain() {\n  n = 1;\n  while (n < red) { n = n * 2; };\n  blue = n;\n};",
                 {{0, 0, {125, 30, 60, 32}}, {1, 1, {125, 130, 61, 255}}}},
        FormCase{"WhileThatNeverRuns", "var n; main() { while (n > 0) { blue = 0; }; };",
                 {{0, 0, {125, 30, 60, 40}}}},
        FormCase{"WhileWithAndAndElse",
                 "var n; var s;\nmain() {\n  while (n < 10 && s < red) { n = n + 1; if (n > 5) { s = s + 10; } else { s = s + 1; }; };\n"
                 "  blue = s; green = n;\n};",
                 // (0, 0): 5 rounds of 1, then 10s until s reaches 30 at n = 8.
                 {{0, 0, {125, 30, 8, 35}}, {2, 0, {125, 230, 10, 55}}}},
        FormCase{"Repeat", "var n;\nmain() {\n  repeat (10) { n = n + 3; };\n  blue = n;\n};",
                 {{0, 0, {125, 30, 60, 30}}}},
        FormCase{"NestedRepeatWithACounterOfTheProgram",
                 "var i; var s;\nmain() { repeat (4) { i = i + 1; repeat (5) { s = s + i; }; }; blue = s; };",
                 {{0, 0, {125, 30, 60, 50}}}},
        FormCase{"RepeatInAFunctionCalledTwice",
                 "main() { red = Times3(10) + Times3(green); };\nTimes3(x) { return 0; repeat (3) { return r99 + x; }; };",
                 // 30 + 180: each call keeps its own result.
                 {{0, 0, {125, 210, 60, 40}}}},
        FormCase{"KeywordsAsTheProgramsOwnNames",
                 "var else; var while; var and; var band; main() { else = 3; while = 4; and = 1; band = 2;\n"
                 "  blue = else * while + and + band + repeat(1); };\nrepeat(x) { return x + 1; };",
                 {{0, 0, {125, 30, 60, 17}}}}),
    [](const auto& info) { return info.param.Name; });

// A fixture for loop programs that compiles the source itself and lets each test choose the
// picture size.
struct LanguageLoops : ShellFixture {
    // Runs a compiled source over a 3 x 2 picture of one colour, on the path asked for.
    void Run(const std::string& source, bool scalarOnly, int32_t width = 2, int32_t height = 1)
    {
        const CompiledProgram program = CompileToProgram(UnifyLineBreaks(source));
        ASSERT_TRUE(program.Ok) << program.Error;
        ASSERT_TRUE(CreateDocument(State, width, height));
        State.ImageLoaded = true;
        // Red varies as x * 31 + y * 17 so neighbouring reads differ. At the largest size used,
        // (6, 4), that is 186 + 68 = 254, which still fits in a byte.
        for (int32_t x = 0; x <= width; ++x)
            for (int32_t y = 0; y <= height; ++y)
                State.ImagePixels(x, y) = ColorQuad{0, 0, static_cast<uint8_t>(x * 31 + y * 17), 255};
        State.FilterTable = {program.Program};
        State.FilterCount = 1;
        State.FilterRun.ScalarOnly = scalarOnly;
        // Messages are cleared so each run's messages are counted on their own, as the runaway
        // test needs.
        Ui.Messages.clear();
        ApplyFilter(State, 1);
    }
};

// The same 9 reads written with two loops and written out: the same pixels on both paths.
TEST_F(LanguageLoops, LoopedReadsGiveWhatTheReadsWrittenOutGive)
{
    // The two loops run dy and then dx from -1 to 1 around (cx, cy), reading nine reds that are
    // then averaged.
    std::string looped =
        "var dx; var dy; var sum;\nmain() {\n  dy = -1;\n  while (dy <= 1) {\n    dx = -1;\n"
        "    while (dx <= 1) { sum = sum + redat(cx + dx, cy + dy); dx = dx + 1; };\n    dy = dy + 1;\n  };\n"
        "  red = sum / 9;\n};";
    std::string written = "var sum;\nmain() {\n";
    // The offsets 0..2 minus 1 give the same nine reads in the same order, dy outer and dx inner.
    // The sums therefore add up in the same order as the looped form.
    for (int dy = 0; dy <= 2; ++dy)
        for (int dx = 0; dx <= 2; ++dx)
            written += "  sum = sum + redat(cx + " + std::to_string(dx) + " - 1, cy + " + std::to_string(dy) + " - 1);\n";
    written += "  red = sum / 9;\n};";
    // Holds four pictures: the looped and the written source, each on the scalar and the batched
    // path.
    std::vector<PixelGrid> results;
    for (const std::string* source : {&looped, &written})
        for (bool scalarOnly : {true, false}) {
            // Sizes 6 and 4 give a 7 x 5 picture, so both border and interior pixels read their
            // neighbours.
            Run(*source, scalarOnly, 6, 4);
            results.push_back(State.ImagePixels);
        }
    // Every result must equal the first one exactly at every pixel, borders included.
    for (size_t k = 1; k < results.size(); ++k)
        for (int32_t x = 0; x <= 6; ++x)
            for (int32_t y = 0; y <= 4; ++y) ASSERT_EQ(results[k](x, y), results[0](x, y)) << k << ": " << x << ", " << y;
}

// A loop written in the language that never ends stops on the step budget, counted and
// told as for a hand-written file; the other pixels finish.
TEST_F(LanguageLoops, ARunawayLoopEndsOnTheStepBudget)
{
    for (bool scalarOnly : {true, false}) {
        // The condition cy = 0 holds forever on row 0, so those pixels never leave the loop. Row 1
        // skips the loop and sets blue to 200.
        Run("var n; main() { while (cy = 0) { n = n + 1; }; blue = 200; };", scalarOnly);
        // Row 0 has three pixels (x from 0 to 2), and each runs out of steps.
        EXPECT_EQ(State.FilterRun.PixelsOutOfSteps, 3) << scalarOnly;
        // The three pixels that ran out produce one message in all, worded by StepBudgetText(3).
        ASSERT_EQ(Ui.Messages.size(), 1u);
        EXPECT_EQ(Ui.Messages[0].Text, StepBudgetText(3));
        EXPECT_EQ(State.ImagePixels(1, 1).Blue, 200);
    }
}

}  // namespace
