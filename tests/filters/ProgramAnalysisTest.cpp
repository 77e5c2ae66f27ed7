/*
 * Checks what AnalyseProgram finds in a decoded program without running it. It reports whether a
 * reachable conditional jump can come before any cmp that sets flags (CarriesFlags), whether every
 * jump goes forward and which registers are read and written. It also reports whether random or
 * pixel operands occur, how far pixel operands reach, and the line DescribeAnalysis prints. In
 * every row of the table RunsBatched is the opposite of CarriesFlags, whatever the jump direction.
 */
#include "filters/AnalyseProgram.h"
#include "filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AnalysisCase {
    const char* Name;
    std::string Text;
    bool CarriesFlags;
    bool ForwardOnly;
    bool Batched;
};

void PrintTo(const AnalysisCase& c, std::ostream* os) { *os << c.Name; }

struct Paths : ::testing::TestWithParam<AnalysisCase> {};

TEST_P(Paths, FollowTheFlagsAndTheJumps)
{
    const ProgramAnalysis a = AnalyseProgram(Program(GetParam().Text));
    EXPECT_EQ(a.CarriesFlags, GetParam().CarriesFlags);
    EXPECT_EQ(a.ForwardOnly, GetParam().ForwardOnly);
    EXPECT_EQ(RunsBatched(a), GetParam().Batched);
}

// JmpOverTheCmpToAConditionalJump goes from slot 1 on to slot 3, so the jne there can read flags
// that no cmp of this pixel set. A backward jump counts even when it sits unreachable after end,
// but a conditional jump after end carries no flags.
INSTANTIATE_TEST_SUITE_P(
    Programs, Paths,
    ::testing::Values(
        AnalysisCase{"Empty", "", false, true, true},
        AnalysisCase{"ArithmeticOnly", "mul,r40,r2,0.299,add,r2,r40,1", false, true, true},
        AnalysisCase{"CmpBeforeItsJump", "cmp,r2,128,jge,4,mov,r2,0", false, true, true},
        AnalysisCase{"JumpBeforeAnyCmp", "jeq,3,mov,r2,0,cmp,r2,1", true, true, false},
        AnalysisCase{"JmpOverTheCmpToAConditionalJump", "jmp,2,cmp,r2,1,jne,5,mov,r2,0", true, true, false},
        AnalysisCase{"CmpOnOnePathOnly", "cmp,r2,1,jeq,4,cmp,r3,1,jne,6,mov,r2,0", false, true, true},
        AnalysisCase{"CmpWithoutAValueSetsNoFlags", "cmp,r2,cq+0+0,jeq,4,mov,r2,0", true, true, false},
        AnalysisCase{"ConditionalJumpOnlyAfterEnd", "end,jeq,5", false, true, true},
        AnalysisCase{"JumpBeyondTheLastSlotEnds", "jmp,99,jeq,2", false, true, true},
        AnalysisCase{"JumpToItselfGoesOn", "jmp,1,mov,r2,0", false, true, true},
        AnalysisCase{"BackwardLoopRunsBatched", "add,r5,r5,1,cmp,r5,10,jse,0", false, false, true},
        AnalysisCase{"UnreachableBackwardJumpStillCounts", "end,jmp,0", false, false, true},
        AnalysisCase{"JumpToItsOwnSlotLoops", "cmp,r2,1,jeq,1", false, false, true},
        AnalysisCase{"LoopCarryingFlags", "jeq,3,cmp,r2,1,jmp,0", true, false, false}),
    [](const auto& info) { return info.param.Name; });

TEST(ProgramAnalysis, FindsRegistersRandomAndReach)
{
    // r06 reads register 6. The reach is the largest offset on each axis: x 3 from cr-3+1 and y 7
    // from cg+2-7.
    const ProgramAnalysis a = AnalyseProgram(Program("mul,r40,r06,255,add,r2,cr-3+1,cg+2-7,mov,r3,r40,sin,r50,r19,cmp,r50,r20"));
    EXPECT_TRUE(a.Reads[6] && a.Reads[40] && a.Reads[19] && a.Reads[50] && a.Reads[20]);
    EXPECT_FALSE(a.Reads[2] || a.Reads[7] || a.Reads[3]);
    EXPECT_TRUE(a.Writes[40] && a.Writes[2] && a.Writes[3] && a.Writes[50]);
    EXPECT_FALSE(a.Writes[20]);  // cmp writes no register
    EXPECT_TRUE(a.ReadsRandom);
    EXPECT_TRUE(a.ReadsPixels);
    EXPECT_EQ(a.ReachX, 3);
    EXPECT_EQ(a.ReachY, 7);
}

TEST(ProgramAnalysis, IgnoresSourcesAnInstructionDoesNotUse)
{
    // mov looks at its first source only; a pixel operand of unknown channel has no value.
    FilterRecord record = Program("mov,r2,r3,cq+5+5");
    // The second source is replaced by r7 after decoding, so any read of r7 could only come from a
    // source that mov does not use.
    record.Instructions[0].Operand2 = Reg(7);
    const ProgramAnalysis a = AnalyseProgram(record);
    EXPECT_TRUE(a.Reads[3]);
    EXPECT_FALSE(a.Reads[7]);
    EXPECT_FALSE(a.ReadsRandom);
    EXPECT_FALSE(a.ReadsPixels);
}

TEST(ProgramAnalysis, DescribesItselfOnOneLine)
{
    // Consecutive registers join into ranges such as r2-r4.
    EXPECT_EQ(DescribeAnalysis(AnalyseProgram(Program("mul,r40,r2,0.299,add,r41,r40,r3,add,r42,r41,r4,mov,r2,r42"))),
              "# path: batched; reads r2-r4 r40-r42; writes r2 r40-r42; flags: fresh per pixel; jumps: forward; "
              "random: no; reach: no pixel operands\n");
    // jse before any cmp makes the flags carried and the path scalar; jmp,0 makes the jumps
    // backward, and ca-9+9 gives a reach of 9 each way.
    EXPECT_EQ(DescribeAnalysis(AnalyseProgram(Program("jse,1,mov,r2,r7,add,r3,ca-9+9,1,jmp,0"))),
              "# path: scalar; reads r7; writes r2-r3; flags: carried from pixel to pixel; jumps: backward; "
              "random: yes; reach: x 9, y 9\n");
}

}  // namespace
