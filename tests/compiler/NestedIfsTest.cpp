/*
 * Tests that nested if blocks, including blocks in functions that are expanded at each call,
 * compile with each conditional jump aimed at the closing nop of its own block. A table compares
 * whole instruction lists. One test shows the labels that the "ifs and functions expanded" pass
 * writes. Two more build sources hundreds and tens of thousands of blocks deep, checking the jump
 * targets and that compiling still succeeds.
 */
#include "CompilerTestSupport.h"

#include <gtest/gtest.h>

// A nested if block is lowered, and claims its own "};", before the outer block looks for
// the next "};" again. Each case gives the whole program it compiles to.

namespace {

struct NestedIfs {
    const char* Name;
    const char* Source;
    std::vector<std::string> Lines;
};

void PrintTo(const NestedIfs& c, std::ostream* os) { *os << c.Source; }

class NestedIfBlocks : public testing::TestWithParam<NestedIfs> {};

TEST_P(NestedIfBlocks, EachJumpReachesTheEndOfItsOwnBlock)
{
    // Jump targets are 1-based line numbers of the result. The jump taken is the opposite of the
    // condition: jse for ">", jge for "<", jne for "=".
    EXPECT_EQ(LinesOf(GetParam().Source), GetParam().Lines);
}

const NestedIfs Cases[] = {
    {"DepthTwoThenAnotherIf",
     "main(){ if (red > 1) { if (green > 1) { blue = 1; }; }; if (blue > 1) { red = 2; }; };",
     {"cmp,r02,1", "jse,7", "cmp,r03,1", "jse,6", "mov,r4,1", "nop", "nop", "cmp,r04,1", "jse,11", "mov,r2,2",
      "nop"}},
    {"DepthThreeThenAnIfInsideTheOuterBlock",
     "main(){ if (red > 300) { if (green > 300) { if (blue > 300) { }; }; if (red < 300) { green = 0; }; }; };",
     {"cmp,r02,300", "jse,13", "cmp,r03,300", "jse,8", "cmp,r04,300", "jse,7", "nop", "nop", "cmp,r02,300",
      "jge,12", "mov,r3,0", "nop", "nop"}},
    {"InAFunctionBodyThenAnotherIf",
     "main(){ red = f(red); }; f(y){ if (y > 1) { if (y > 2) { }; red = y; }; if (y > 3) { red = 1; }; return red; };",
     {"cmp,r02,1", "jse,7", "cmp,r02,2", "jse,5", "nop", "mov,r2,r02", "nop", "cmp,r02,3", "jse,11", "mov,r2,1",
      "nop", "mov,r99,r02", "mov,r2,r99"}},
    {"DepthThreeNothingAfter",
     "main(){if(red>1){if(green>2){if(blue>3){alpha=4;};};};};",
     {"cmp,r02,1", "jse,10", "cmp,r03,2", "jse,9", "cmp,r04,3", "jse,8", "mov,r1,4", "nop", "nop", "nop"}},
    {"StatementsAfterTheInnerBlockThenAnotherIf",
     "main(){if(red>1){if(green>2){blue=3;};alpha=4;};if(red<5){red=6;};green=7;};",
     {"cmp,r02,1", "jse,8", "cmp,r03,2", "jse,6", "mov,r4,3", "nop", "mov,r1,4", "nop", "cmp,r02,5", "jge,12",
      "mov,r2,6", "nop", "mov,r3,7"}},
    {"TwoInnerBlocksThenAnotherIf",
     "main(){if(red>1){if(green>2){blue=3;};if(blue>4){green=5;};};if(alpha=6){red=7;};};",
     {"cmp,r02,1", "jse,11", "cmp,r03,2", "jse,6", "mov,r4,3", "nop", "cmp,r04,4", "jse,10", "mov,r3,5", "nop",
      "nop", "cmp,r01,6", "jne,15", "mov,r2,7", "nop"}},
    {"DepthFourInAFunctionBodyThenAnotherIf",
     "main(){red=g(red);};g(v){if(v>1){if(v>2){if(v>3){if(v>4){v=0;};};};};if(v<9){return1;};returnv;};",
     {"cmp,r02,1", "jse,13", "cmp,r02,2", "jse,12", "cmp,r02,3", "jse,11", "cmp,r02,4", "jse,10", "mov,r2,0",
      "nop", "nop", "nop", "nop", "cmp,r02,9", "jge,17", "mov,r99,1", "nop", "mov,r99,r02", "mov,r2,r99"}},
    {"FunctionWithNestedBlocksCalledInAndAfterAnIf",
     "main(){if(red>1){green=h(green);};blue=h(blue);};h(x){if(x>2){if(x<3){returnx;};};return0;};",
     {"cmp,r02,1", "jse,12", "cmp,r03,2", "jse,9", "cmp,r03,3", "jge,8", "mov,r99,r03", "nop", "nop", "mov,r99,0",
      "mov,r3,r99", "nop", "cmp,r04,2", "jse,19", "cmp,r04,3", "jge,18", "mov,r99,r04", "nop", "nop", "mov,r99,0",
      "mov,r4,r99"}},
};

// Instances are named after each row's Name, which must be unique and made of letters, digits or
// "_".
INSTANTIATE_TEST_SUITE_P(Table, NestedIfBlocks, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<NestedIfs>& info) { return std::string(info.param.Name); });

TEST(NestedIfBlocks, ThePassPlacesEachLabelAtTheEndOfItsOwnBlock)
{
    // Labels are numbered in the order their blocks open: xjseN is a jump to label N and tarN is
    // where label N lands. Block 3 is the innermost and closes first (tar3 tar2), while block 1
    // opens first and lands last.
    EXPECT_EQ(StagesOf("main(){ if (red > 300) { if (green > 300) { if (blue > 300) { }; }; if (red < 300) { green = "
                       "0; }; }; };")
                  .at("ifs and functions expanded"),
              "cmp,r02,300;xjse1;cmp,r03,300;xjse2;cmp,r04,300;xjse3;tar3;tar2;cmp,r02,300;xjge4;r03=0;tar4;tar1;");
}

TEST(NestedIfBlocks, HundredsDeepStillCompile)
{
    std::string source = "main(){";
    // 500 ifs, each with its own bound, open one inside another.
    for (int k = 0; k < 500; ++k) source += "if(red>" + std::to_string(k) + "){";
    source += "red=0;";
    for (int k = 0; k < 500; ++k) source += "};";
    source += "green=1;};";
    const auto lines = LinesOf(source);
    ASSERT_EQ(lines.size(), 1502u);
    EXPECT_EQ(lines[1], "jse,1501");    // the outermost block ends last
    EXPECT_EQ(lines[999], "jse,1002");  // the innermost one right after its statement
    EXPECT_EQ(lines.back(), "mov,r3,1");
}

// Tens of thousands of blocks deep, plain ifs and whiles alike: the passes hold the open
// blocks in lists, not on the call stack.
TEST(NestedIfBlocks, TensOfThousandsDeepStillCompile)
{
    // The while form puts a statement ("red=1;") at the start of each block, so every level has a
    // body of its own as well as the next level.
    for (const char* open : {"if(red>1){", "while(red>1){red=1;"}) {
        std::string source = "main(){";
        for (int k = 0; k < 30000; ++k) source += open;
        source += "red=0;";
        for (int k = 0; k < 30000; ++k) source += "};";
        source += "};";
        // An empty reason means the source compiled; the form that failed is printed with its
        // reason.
        EXPECT_EQ(FailureOf(source), "") << open;
    }
}

}  // namespace
