/*
 * Checks that a read of a neighbouring pixel, written as a channel name with two offsets, compiles
 * into a pixel operand such as cr-1+0. A parameterised table compares whole instruction lists from
 * LinesOf. One test follows a read through each named pass with StagesOf. A table of wrong forms
 * checks the reasons FailureOf gives, and the two word helpers are tested directly. The stage test
 * shows the path: binding turns red(-1,0) into the word crm1p0, the expression passes carry that
 * word unchanged, and only the instruction lines spell it as cr-1+0.
 */
#include "CompilerTestSupport.h"
#include "compiler/NeighbourReads.h"

#include <gtest/gtest.h>

// alpha(DX,DY), red(DX,DY), green(DX,DY) and blue(DX,DY) compile straight to pixel operands.

namespace {

struct Compiled {
    const char* Name;
    const char* Source;
    std::vector<std::string> Lines;
};

// A failing row is printed by its source, so the program that went wrong shows in the output.
void PrintTo(const Compiled& c, std::ostream* os) { *os << c.Source; }

class NeighbourReads : public testing::TestWithParam<Compiled> {};

// The sources are given as they are, one with CR LF breaks, spaces and capitals, so the compiler's
// own normalising is under test too.
TEST_P(NeighbourReads, CompileToPixelOperands) { EXPECT_EQ(LinesOf(GetParam().Source), GetParam().Lines); }

// Worked example for SeveralReadsWithParentheses: the bracketed sum of cr-1+0 and cr+1+0 goes to
// r40, halving it goes to r41, and the last add writes red's register r2. In
// FirstSourceOfAnOperation, "^" comes out as exp.
const Compiled Cases[] = {
    {"OneRead", "main(){ green = red(-1,0); };", {"mov,r3,cr-1+0"}},
    {"SeveralReadsWithParentheses", "main(){ red = (red(-1,0) + red(1,0)) / 2 + red(0,0); };",
     {"add,r40,cr-1+0,cr+1+0", "div,r41,r40,2", "add,r2,r41,cr+0+0"}},
    {"BothOperandsOfAnIfComparison", "main(){ if (red(0,1) > red(0,-1)) { blue = 255; }; };",
     {"cmp,cr+0+1,cr+0-1", "jse,4", "mov,r4,255", "nop"}},
    {"InAFunctionBody", "main(){ red = avg(red); }; avg(v){ return (v + red(1,0)) / 2; };",
     {"add,r40,r02,cr+1+0", "div,r99,r40,2", "mov,r2,r99"}},
    {"AsTheArgumentOfAFunctionCall", "main(){ green = half(blue(0,1)); }; half(x){ return x/2; };",
     {"div,r99,cb+0+1,2", "mov,r3,r99"}},
    {"SignedOffsetsToNine", "main(){ blue = blue(0,+2) - alpha(-9,+9); };", {"sub,r4,cb+0+2,ca-9+9"}},
    {"MinusZeroIsZero", "main(){ alpha = green(-0,+0); };", {"mov,r1,cg+0+0"}},
    {"OddSpacingLineBreaksAndCase", "MAIN () {\r\n  Green = RED ( - 1 ,\r\n 0 ) * 2;\r\n};",
     {"mul,r3,cr-1+0,2"}},
    // Declared names are bound before reads are: a variable may look like a bound read.
    {"ADeclaredNameThatLooksLikeARead", "var crm1p0; main(){ red = red(-1,0) + crm1p0; };", {"add,r2,cr-1+0,r50"}},
    {"FirstSourceOfAnOperation", "main(){ red = red(1,1) ^ 2; };", {"exp,r2,cr+1+1,2"}},
    // A program that defines a function under a channel's name calls it, as before.
    {"AUserFunctionNamedRedKeepsItsMeaning", "main(){ green = red(green); }; red(x){ return x/2; };",
     {"div,r99,r03,2", "mov,r3,r99"}},
    {"OnlyTheChannelWithAFunctionIsACall", "main(){ green = blue(red(1,0)); }; blue(x){ return x*2; };",
     {"mul,r99,cr+1+0,2", "mov,r3,r99"}},
};

// Each instance is named after its row's Name, so the names must be unique and made only of
// letters, digits and "_".
INSTANTIATE_TEST_SUITE_P(Table, NeighbourReads, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Compiled>& info) { return std::string(info.param.Name); });

TEST(NeighbourReads, EveryPassShowsTheRead)
{
    const auto stages = StagesOf("main(){ green = red(-1,0) + blue(2,-3); };");
    EXPECT_EQ(stages.at("normalised"), "main(){green=red(-1,0)+blue(2,-3);};");
    // The bound word is "c", the channel letter, then "m" or "p" and a digit for each offset: -1
    // gives m1, 0 gives p0 and 2 gives p2.
    EXPECT_EQ(stages.at("bound"), "main(){r03=crm1p0+cbp2m3;};");
    EXPECT_EQ(stages.at("ifs and functions expanded"), "r03=crm1p0+cbp2m3;");
    EXPECT_EQ(stages.at("expressions split"), "r03=crm1p0+cbp2m3;");
    // Only here do the sign letters become "-" and "+", turning crm1p0 into cr-1+0.
    EXPECT_EQ(stages.at("instruction lines"), "add,r3,cr-1+0,cb+2-3\n");
}

TEST(NeighbourReads, WrongFormsEndWithTheirReason)
{
    // Each Reason is only a part of the expected message, matched with find.
    const struct Case {
        const char* Source;
        const char* Reason;
    } cases[] = {
        {"main(){ red = red(10,0); };", "the offset 10 of a neighbour read lies outside -9..9"},
        {"main(){ red = red(0,-10); };", "the offset -10 of a neighbour read lies outside -9..9"},
        {"main(){ red = red(1.5,0); };", "must be whole numbers from -9 to 9, not \"1.5\""},
        {"main(){ red = red(cx,0); };", "must be whole numbers from -9 to 9"},
        {"main(){ red = red(1); };", "\"red(...)\" reads a neighbouring pixel and takes two offsets, DX and DY"},
        {"main(){ red = green(1,0,1); };", "\"green(...)\" reads a neighbouring pixel and takes two offsets"},
        {"main(){ red = red(); };", "takes two offsets"},
        {"main(){ red = red(,1); };", "an offset of a neighbour read is missing"},
        {"main(){ red = red(1,+); };", "an offset of a neighbour read is missing"},
        {"main(){ red(0,1) = 5; };", "a neighbour read cannot be assigned"},
        {"main(){ if (red > 1) { alpha(0,0) = 5; }; };", "a neighbour read cannot be assigned"},
        {"main(){ red = red(0,1; };", "a neighbour read without its \")\""},
        // A name of the program that looks like a bound read would be taken for one.
        {"main(){ red = f(red(-1,0)); }; f(crm1p0){ return crm1p0 + 1; };",
         "\"crm1p0\" cannot stand in a program that reads"},
    };
    for (const Case& c : cases) {
        // FailureOf gives an empty string when the source compiles, so a case that wrongly
        // succeeds fails the find below.
        const std::string reason = FailureOf(c.Source);
        EXPECT_NE(reason.find(c.Reason), std::string::npos) << c.Source << "\n  gave: " << reason;
    }
}

TEST(NeighbourReads, WordsAndOperands)
{
    // A read word needs "c", one of r, g, b or a, and a sign letter with a digit for each of the
    // two offsets; "crm1p" lacks its last digit and "cxm1p0" has no channel.
    EXPECT_TRUE(IsNeighbourRead("crm1p0"));
    EXPECT_TRUE(IsNeighbourRead("cap9m9"));
    EXPECT_FALSE(IsNeighbourRead("cxm1p0"));
    EXPECT_FALSE(IsNeighbourRead("crm1p"));
    EXPECT_FALSE(IsNeighbourRead("r02"));
    // PixelOperand turns only the sign letters into signs; cbp2m3 becomes cb+2-3.
    EXPECT_EQ(PixelOperand("crm1p0"), "cr-1+0");
    EXPECT_EQ(PixelOperand("cbp2m3"), "cb+2-3");
}

}  // namespace
