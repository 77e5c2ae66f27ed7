/*
 * These tests check how text becomes numbers and colour components, and how the drawing colours
 * are picked and swapped. ParseNumber is the base case. WholeNumberInRange and ReadComponentText
 * add range checks and rounding on top of it. The last two tests use ShellFixture's State to check
 * TargetColor and SwapDrawingColors.
 */
#include "state/Colors.h"
#include "document/NumberText.h"
#include "support/FakeShell.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ParseNumber, TakesDecimalNumbersOnly)
{
    // Accepted are plain decimals with an optional sign, surrounding blanks, a bare leading or
    // trailing point and an exponent. Rejected are empty or blank text, trailing letters, inner
    // blanks, a lone sign or point, a dangling exponent, hex, inf, nan and a decimal comma.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12", 12.0},  {" 12 ", 12.0}, {"12.7", 12.7}, {"-3", -3.0}, {"+4", 4.0}, {".5", 0.5},
        {"5.", 5.0},   {"1e2", 100.0}, {"2E-1", 0.2},  {"0", 0.0},   {"", std::nullopt},
        {" ", std::nullopt}, {"abc", std::nullopt}, {"12a", std::nullopt}, {"1 2", std::nullopt},
        {"-", std::nullopt}, {".", std::nullopt}, {"1e", std::nullopt}, {"0x10", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"1,5", std::nullopt},
    };
    // Streaming the quoted text names the failing case in the report.
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseNumber(text), expected) << '"' << text << '"';
}

TEST(ParseNumber, NumbersBeyondADoubleAreHugeOrZero)
{
    EXPECT_EQ(ParseNumber("1e999"), HUGE_VAL);
    EXPECT_EQ(ParseNumber("-1e999"), -HUGE_VAL);
    EXPECT_EQ(ParseNumber("1e-999"), 0.0);
}

TEST(WholeNumberInRange, RoundsHalvesToEvenWithinTheRange)
{
    // 12.5 and 13.5 round to even, giving 12 and 14. 1600.2 and 0.9 would round into 1..1600 yet
    // are rejected, so the range is judged on the number before rounding.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"800", 800}, {"1", 1}, {"1600", 1600}, {"0", std::nullopt}, {"2000", std::nullopt},
        {"12.5", 12}, {"13.5", 14}, {"1600.2", std::nullopt}, {"0.9", std::nullopt}, {"x", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(WholeNumberInRange(text, 1, 1600), expected) << '"' << text << '"';
}

TEST(ReadComponentText, AcceptsZeroTo255AndNamesTheProblemOtherwise)
{
    using V = ComponentText::Verdict;
    // The same pattern holds here: 254.5 gives 254 and 0.5 gives 0 by half-to-even, while 255.1 is
    // OutOfRange although it would round to 255. Value is 0 for every rejected text.
    const std::tuple<const char*, V, int> cases[] = {
        {"12.7", V::Accepted, 13}, {"0", V::Accepted, 0}, {"255", V::Accepted, 255},
        {"254.5", V::Accepted, 254}, {"0.5", V::Accepted, 0}, {"300", V::OutOfRange, 0},
        {"-1", V::OutOfRange, 0},  {"255.1", V::OutOfRange, 0}, {"", V::NotANumber, 0},
        {"red", V::NotANumber, 0},
    };
    for (const auto& [text, verdict, value] : cases) {
        const ComponentText result = ReadComponentText(text);
        EXPECT_EQ(result.Result, verdict) << text;
        EXPECT_EQ(result.Value, value) << text;
    }
}

struct DrawingColors : ShellFixture {};

TEST_F(DrawingColors, TargetFollowsColorTarget)
{
    // Comparing addresses shows that TargetColor returns a reference into State, so writing
    // through it changes the chosen drawing colour itself.
    State.ColorTarget = true;
    EXPECT_EQ(&TargetColor(State), &State.PrimaryColor);
    State.ColorTarget = false;
    EXPECT_EQ(&TargetColor(State), &State.SecondaryColor);
}

TEST_F(DrawingColors, SwapExchangesWholeQuadsAndTwiceRestores)
{
    State.PrimaryColor = ColorQuad{1, 2, 3, 4};
    State.SecondaryColor = ColorQuad{5, 6, 7, 255};
    // Alpha is exchanged along with the three colour channels.
    SwapDrawingColors(State);
    EXPECT_EQ(State.PrimaryColor, (ColorQuad{5, 6, 7, 255}));
    EXPECT_EQ(State.SecondaryColor, (ColorQuad{1, 2, 3, 4}));
    SwapDrawingColors(State);
    EXPECT_EQ(State.PrimaryColor, (ColorQuad{1, 2, 3, 4}));
}

}  // namespace
