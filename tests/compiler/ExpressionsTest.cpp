#include "CompilerTestSupport.h"
#include "compiler/SplitExpressions.h"
#include "compiler/TranslateStatements.h"

#include <gtest/gtest.h>

namespace {

TEST(ReduceStatement, WorkedExampleStepByStep)
{
    CompilerState state;
    std::string text = "r02=(r06+r07)*127+r12/2";
    const char* const steps[] = {
        "r40=r06+r07;r02=r40*127+r12/2",
        "r40=r06+r07;r02=(r40*127)+r12/2",
        "r40=r06+r07;r41=r40*127;r02=r41+r12/2",
        "r40=r06+r07;r41=r40*127;r02=r41+(r12/2)",
        "r40=r06+r07;r41=r40*127;r42=r12/2;r02=r41+r42",
    };
    for (const char* expected : steps) {
        const size_t last = text.rfind(';');
        const std::string head = last == std::string::npos ? "" : text.substr(0, last + 1);
        text = head + ReduceStatement(state, text.substr(head.size()));
        EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(state.TempCounter, 43);
}

TEST(SplitExpressions, WorkedExampleThroughThePasses)
{
    const std::string source = "Main () { red = (rand1 + rand2) * 127 + prired / 2; };";
    const auto passes = StagesOf(source);
    EXPECT_EQ(passes.at("bound"), "main(){r02=(r06+r07)*127+r12/2;};");
    EXPECT_EQ(passes.at("expressions split"), "r40=r06+r07;r41=r40*127;r42=r12/2;r02=r41+r42;");
    EXPECT_EQ(passes.at("instruction lines"), "add,r40,r06,r07\nmul,r41,r40,127\ndiv,r42,r12,2\nadd,r2,r41,r42\n");
}

TEST(SplitExpressions, TemporariesRotateAcrossStatements)
{
    CompilerState state;
    state.TempCounter = 48;
    EXPECT_EQ(SplitExpressions(state, "r02=r03+r04+r05;r06=r07*r08*r09;"),
              "r48=r03+r04;r02=r48+r05;r49=r07*r08;r06=r49*r09;");
    EXPECT_EQ(state.TempCounter, 40);
    // Text after the last ";" and statements of one operation are left alone.
    EXPECT_EQ(SplitExpressions(state, "r02=r03+r04;;r05"), "r02=r03+r04;;r05");
}

TEST(CompileSource, OperatorPrecedence)
{
    const Program cases[] = {
        {"main(){red=100-50+25;};", {"add,r40,50,25", "sub,r2,100,r40"}},
        {"main(){red=2*3^2;};", {"exp,r40,3,2", "mul,r2,2,r40"}},
        {"vara;varb;varc;main(){red=a-b-c;};", {"sub,r40,r50,r51", "sub,r2,r40,r52"}},
        {"vara;varb;varc;main(){red=a/b*c;};", {"mul,r40,r51,r52", "div,r2,r50,r40"}},
        {"vara;varb;varc;main(){red=a^b^c;};", {"exp,r40,r50,r51", "exp,r2,r40,r52"}},
        {"vara;varb;varc;main(){red=a-b+c;};", {"add,r40,r51,r52", "sub,r2,r50,r40"}},
        {"main(){red=(100-50)+25;};", {"sub,r40,100,50", "add,r2,r40,25"}},
        {"main(){red=((1+2)*(3+4))-5;};",
         {"add,r41,1,2", "add,r42,3,4", "mul,r40,r41,r42", "sub,r2,r40,5"}},
    };
    for (const Program& c : cases) EXPECT_EQ(LinesOf(c.Source), c.Lines) << c.Source;
}

TEST(TranslateAssignment, WritesSourcesAsTheFileWantsThem)
{
    struct Case {
        const char* Statement;
        const char* Line;
    } cases[] = {
        {"r02=r06*255", "mul,r2,r06,255"},
        {"r99=0.5", "mov,r99,0.5"},
        {"r02=r06", "mov,r2,r06"},
        {"r02=0.50", "mov,r2,0.50"},
        {"r02=0.50*r06", "mul,r2,0.5,r06"},
        {"r02=1e3+0.50", "add,r2,1000,0.50"},
        {"r02=100-r40", "sub,r2,100,r40"},
        {"r40=r12/2", "div,r40,r12,2"},
        {"r05=r05^2", "exp,r5,r05,2"},
        {"r12=r05", "mov,r12,r05"},
    };
    for (const Case& c : cases) EXPECT_EQ(TranslateAssignment(c.Statement), c.Line) << c.Statement;
}

TEST(TranslateAssignment, RejectsWhatIsNoRegisterOrNumber)
{
    for (const char* statement : {"rate=1", "r02", "r02+1", "r02=", "r02=-5", "r02=5-", "r02=(r06*255)",
                                  "r02=rx", "r02=r06x*2", "r02=r123", "r02=1.2.3", "r02=r03=r04", "r2=1"})
        EXPECT_THROW(TranslateAssignment(statement), CompileError) << statement;
}

TEST(SplitExpressions, TenIntermediateResultsAtOnceFitElevenFail)
{
    std::string ten = "main(){red=(rand1*1)";
    for (int i = 2; i <= 10; ++i) ten += "+(rand1*" + std::to_string(i) + ")";
    EXPECT_EQ(LinesOf(ten + ";};").size(), 19u);
    EXPECT_NE(FailureOf(ten + "+(rand1*11);};"), "");
    // A long chain needs only one at a time.
    std::string chain = "main(){red=1";
    for (int i = 2; i <= 30; ++i) chain += "+" + std::to_string(i);
    EXPECT_EQ(LinesOf(chain + ";};").size(), 29u);
}

TEST(SplitExpressions, EveryStatementEndsInOneOperationEach)
{
    // Malformed statements end with the compile error instead of growing without end.
    for (const char* source : {"main(){red=f(1)+2+3;};", "main(){red=(1+2;};", "main(){red=1+2)+3;};",
                               "main(){red=2*-3+1;};", "main(){red=(1+2)(3+4)+5;};"})
        EXPECT_NE(FailureOf(source), "") << source;
}

}  // namespace
