#include "CompilerTestSupport.h"
#include "compiler/ExpandIfsAndFunctions.h"

#include <gtest/gtest.h>

namespace {

const char* const WorkedExample =
    "var level; Main () { level = 128; if (red > level) { red = 255; }; green = half(green); }; "
    "half (x) { return x/2; };";

TEST(ExpandIfsAndFunctions, WorkedExampleStageByStage)
{
    const std::string bound = "main(){r50=128;if(r02>r50){r02=255;};r03=half(r03);};half(x){returnx/2;};";
    EXPECT_EQ(LowerIf(bound, bound.find("if"), 1),
              "main(){r50=128;cmp,r02,r50;xjse1;r02=255;tar1;r03=half(r03);};half(x){returnx/2;};");

    const auto stages = StagesOf(WorkedExample);
    EXPECT_EQ(stages.at("normalised"),
              "varlevel;main(){level=128;if(red>level){red=255;};green=half(green);};half(x){returnx/2;};");
    EXPECT_EQ(stages.at("bound"), bound);
    EXPECT_EQ(stages.at("ifs and functions expanded"), "r50=128;cmp,r02,r50;xjse1;r02=255;tar1;r99=r03/2;r03=r99;");
    EXPECT_EQ(stages.at("expressions split"), "r50=128;cmp,r02,r50;xjse1;r02=255;tar1;r99=r03/2;r03=r99;");
    EXPECT_EQ(stages.at("instruction lines"),
              "mov,r50,128\ncmp,r02,r50\njse,5\nmov,r2,255\nnop\ndiv,r99,r03,2\nmov,r3,r99\n");
}

TEST(ExpandIfsAndFunctions, IfBlocksAndJumps)
{
    const Program cases[] = {
        {"main(){if(red>1){red=2;};};", {"cmp,r02,1", "jse,4", "mov,r2,2", "nop"}},
        {"main(){if(red<1){red=2;};};", {"cmp,r02,1", "jge,4", "mov,r2,2", "nop"}},
        {"main(){if(red=1){red=2;};};", {"cmp,r02,1", "jne,4", "mov,r2,2", "nop"}},
        {"main(){if(red!=1){red=2;};};", {"cmp,r02,1", "jeq,4", "mov,r2,2", "nop"}},
        // An empty block jumps to the "nop" right after it.
        {"main(){if(red>10){};};", {"cmp,r02,10", "jse,3", "nop"}},
        // Nested blocks: outer label 1, inner label 2, each jump reaches its own "nop".
        {"main(){if(red>1){if(green<2){blue=3;};red=4;};};",
         {"cmp,r02,1", "jse,8", "cmp,r03,2", "jge,6", "mov,r4,3", "nop", "mov,r2,4", "nop"}},
        // Two ";" in a row add nothing and move no jump.
        {"main(){red=1;;if(red>0){green=2;;};};", {"mov,r2,1", "cmp,r02,0", "jse,5", "mov,r3,2", "nop"}},
        {"Main () { };", {}},
        {"main(){if(red>0.5){green=2*3;};};", {"cmp,r02,0.5", "jse,4", "mul,r3,2,3", "nop"}},
    };
    for (const Program& c : cases) EXPECT_EQ(LinesOf(c.Source), c.Lines) << c.Source;
    EXPECT_EQ(StagesOf("main(){if(red>1){if(green<2){blue=3;};red=4;};};").at("ifs and functions expanded"),
              "cmp,r02,1;xjse1;cmp,r03,2;xjge2;r04=3;tar2;r02=4;tar1;");
}

TEST(ExpandIfsAndFunctions, MoreThanNineIfBlocksKeepTheirOwnLabels)
{
    std::string source = "main(){";
    for (int k = 1; k <= 12; ++k) source += "if(red>" + std::to_string(k) + "){red=" + std::to_string(k) + ";};";
    source += "};";
    const std::string expanded = StagesOf(source).at("ifs and functions expanded");
    EXPECT_NE(expanded.find("xjse1;r02=1;tar1;"), std::string::npos);
    EXPECT_NE(expanded.find("xjse10;r02=10;tar10;"), std::string::npos);
    const auto lines = LinesOf(source);
    ASSERT_EQ(lines.size(), 48u);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(lines[4 * k - 3], "jse," + std::to_string(4 * k)) << k;
        EXPECT_EQ(lines[4 * k - 1], "nop") << k;
    }
}

TEST(ExpandIfsAndFunctions, Functions)
{
    const Program cases[] = {
        // Every whole-word occurrence of the parameter takes the argument.
        {"main(){red=sq(red);};sq(x){returnx*x;};", {"mul,r99,r02,r02", "mov,r2,r99"}},
        // The argument goes in as written: x*2 with a+b is a+(b*2).
        {"vara;varb;main(){red=f(a+b);};f(x){returnx*2;};", {"mul,r40,r51,2", "add,r99,r50,r40", "mov,r2,r99"}},
        {"main(){green=half2();};half2(){returnred/2;};", {"div,r99,r02,2", "mov,r3,r99"}},
        // Later statements of the body still run after a return.
        {"main(){red=f(1);};f(x){return1;return2;};", {"mov,r99,1", "mov,r99,2", "mov,r2,r99"}},
        // A call in an if condition is expanded in front of the compare.
        {"main(){if(half(red)>10){red=0;};};half(x){returnx/2;};",
         {"div,r99,r02,2", "cmp,r99,10", "jse,5", "mov,r2,0", "nop"}},
        // A function defined but never called leaves nothing.
        {"main(){red=1;};unused(x){returnx;};", {"mov,r2,1"}},
        // A function may call one defined after it, or before it, also right after "return".
        {"main(){red=f(red);};f(x){returng(x);};g(y){returny*2;};", {"mul,r99,r02,2", "mov,r99,r99", "mov,r2,r99"}},
        {"main(){red=f(red);};g(y){returny*2;};f(x){return g(x);};", {"mul,r99,r02,2", "mov,r99,r99", "mov,r2,r99"}},
        {"main(){red=f(red);};g(y){returny*2;};f(x){green=g(x);returng(green);};",
         {"mul,r99,r02,2", "mov,r3,r99", "mul,r99,r03,2", "mov,r99,r99", "mov,r2,r99"}},
        // Each copy of a body with an if block jumps within its own copy.
        {"main(){red=clip(red);green=clip(green);};clip(v){returnv;if(v>200){return200;};};",
         {"mov,r99,r02", "cmp,r02,200", "jse,5", "mov,r99,200", "nop", "mov,r2,r99", "mov,r99,r03", "cmp,r03,200",
          "jse,11", "mov,r99,200", "nop", "mov,r3,r99"}},
    };
    for (const Program& c : cases) EXPECT_EQ(LinesOf(c.Source), c.Lines) << c.Source;
    EXPECT_EQ(StagesOf("main(){red=clip(red);green=clip(green);};clip(v){returnv;if(v>200){return200;};};")
                  .at("ifs and functions expanded"),
              "r99=r02;cmp,r02,200;xjse1;r99=200;tar1;r02=r99;r99=r03;cmp,r03,200;xjse1;r99=200;tar1;r03=r99;");
}

TEST(ReplaceWholeWord, ReplacesTheFirstWholeWordOnly)
{
    EXPECT_EQ(ReplaceWholeWord("xx+x*x", "x", "r02"), "xx+r02*x");
    EXPECT_EQ(ReplaceWholeWord("x", "x", "a+b"), "a+b");
    EXPECT_EQ(ReplaceWholeWord("returnx", "x", "r02"), "returnx");
    EXPECT_EQ(ReplaceWholeWord("x.5", "x", "r02"), "x.5");
    EXPECT_EQ(ReplaceWholeWord("a+b", "", "r02"), "a+b");
}

}  // namespace

namespace {

// Main calls f0; each fk below the last calls the next one twice.
std::string DoublingChain(int levels)
{
    std::string source = "Main(){red=f0(red);};\r\n";
    for (int k = 0; k < levels; ++k)
        source += "f" + std::to_string(k) + "(v){red=f" + std::to_string(k + 1) + "(v);return f" +
                  std::to_string(k + 1) + "(red);};\r\n";
    return source + "f" + std::to_string(levels) + "(v){return v+1;};\r\n";
}

TEST(ExpandIfsAndFunctions, FunctionsCallingEachOtherTwiceStopAtTheBound)
{
    // Three levels: 2 * (2 * (2 * 1 + 2) + 2) + 2 statements of bodies, and the main one.
    const auto lines = LinesOf(DoublingChain(3));
    EXPECT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines.front(), "add,r99,r02,1");
    EXPECT_EQ(lines.back(), "mov,r2,r99");

    const std::string bound = "grows past 1000000 characters as its function calls are expanded";
    EXPECT_NE(FailureOf(DoublingChain(40)).find(bound), std::string::npos);
    // A source of 64 KB: the bound ends it long before the text could double that often.
    const std::string longest = DoublingChain(1600);
    EXPECT_GT(longest.size(), 64000u);
    EXPECT_NE(FailureOf(longest).find(bound), std::string::npos);
}

}  // namespace
