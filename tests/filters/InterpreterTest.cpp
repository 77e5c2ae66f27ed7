/*
 * Runs decoded .fil programs for one pixel of a small picture and checks the registers, compare
 * flags and program counter they leave. The Interpreter fixture fills the picture and copies it
 * into SourcePixels, and Run decodes the text through Program and calls RunFilterProgram with the
 * fixture's run state. Table cases set registers before a run and read them after it. One table
 * covers each opcode, pixel operands, jumps and the step budget; another pairs equal, greater and
 * smaller comparisons with each conditional jump.
 */
#include "filters/Interpreter.h"
#include "filters/Opcodes.h"
#include "filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// A 3 x 3 picture whose pixel (x, y) has red 10 x (x + 1) + y and alpha 200, copied into
// SourcePixels; programs run for the pixel at (0, 1) unless a case says otherwise.
struct Interpreter : ShellFixture {
    Interpreter()
    {
        // The sizes are the largest coordinates, so 2, 2 gives three columns and three rows;
        // ColorQuad's fields run blue, green, red, alpha, so pixel (1, 1) has blue 1, green 2 and
        // red 21.
        EXPECT_TRUE(CreateDocument(State, 2, 2));
        for (int32_t x = 0; x <= 2; ++x)
            for (int32_t y = 0; y <= 2; ++y)
                State.ImagePixels(x, y) = ColorQuad{1, 2, static_cast<uint8_t>(10 * (x + 1) + y), 200};
        // Run hands SourcePixels to the interpreter, not the image, so this copy must come after
        // the filling loop.
        CopyImageIntoSource(State);
        State.FilterRun.CurrentX = 0;
        State.FilterRun.CurrentY = 1;
    }
    float* Registers() { return State.FilterRun.FilterRegisters.data(); }
    void Run(const std::string& text) { RunFilterProgram(State.FilterRun, Program(text), State.SourcePixels); }
};

struct RunCase {
    const char* Name;
    std::string Text;
    std::vector<std::pair<int, float>> Before;  // registers set before the run
    std::vector<std::pair<int, float>> After;   // registers expected after it
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.Name; }

struct Programs : Interpreter, ::testing::WithParamInterface<RunCase> {};

TEST_P(Programs, LeaveRegisters)
{
    for (auto [n, v] : GetParam().Before) Registers()[n] = v;
    Run(GetParam().Text);
    for (auto [n, v] : GetParam().After) EXPECT_FLOAT_EQ(Registers()[n], v) << "register " << n;
}

// Worked cases at pixel (0, 1): cr+1+0 reads the red of (1, 1), 10 x 2 + 1 = 21, and cr+0-1 reads
// the red of (0, 0), 10; offsets outside the picture read 0. A jump to t goes on at slot t + 1, so
// jmp,2.5 rounds to 2 and skips only slot 2, while jmp,0 and -5 restart at slot 1. A target at or
// past the instruction count ends the run. In the endless loop each pass takes two steps, so r5
// reaches MaxStepsPerPixel / 2.
INSTANTIATE_TEST_SUITE_P(
    Opcodes, Programs,
    ::testing::Values(
        RunCase{"Add", "add,r5,r6,2.5", {{6, 4}}, {{5, 6.5f}}},
        RunCase{"Sub", "sub,r5,10,r6", {{6, 4}}, {{5, 6}}},
        RunCase{"Mul", "mul,r5,r6,r6", {{6, 1.5f}}, {{5, 2.25f}}},
        RunCase{"Div", "div,r5,1,4", {}, {{5, 0.25f}}},
        RunCase{"Mov", "mov,r5,-7", {}, {{5, -7}}},
        RunCase{"ExpTwoToTheTen", "exp,r5,2,10", {}, {{5, 1024}}},
        RunCase{"Sin", "sin,r5,1.5707964", {}, {{5, 1}}},
        RunCase{"Cos", "cos,r5,0", {}, {{5, 1}}},
        RunCase{"AbsOfMinusThree", "abs,r5,-3", {}, {{5, 3}}},
        RunCase{"ArithmeticInDoubleStoredAsFloat", "add,r5,16777216,1,sub,r6,r5,16777216", {}, {{5, 16777216}, {6, 0}}},
        RunCase{"DivisionByZeroStoresInfinity", "div,r5,1,0", {}, {{5, std::numeric_limits<float>::infinity()}}},
        RunCase{"SourceWithoutValueDoesNothing", "add,r5,foo,1,mov,r6,cx+0+0", {{5, 7}, {6, 8}}, {{5, 7}, {6, 8}}},
        RunCase{"PixelOperandReadsNeighbours", "mov,r5,cr+1+0,mov,r6,cr+0-1,mov,r7,ca+2+1,mov,r8,cb+0+0", {},
                {{5, 21}, {6, 10}, {7, 200}, {8, 1}}},
        RunCase{"PixelOperandLeftOfColumnZeroReadsTheBorder", "mov,r5,ca-1+0,mov,r6,cr+0+9", {{5, 9}, {6, 9}},
                {{5, 0}, {6, 0}}},
        RunCase{"MovIntoCxChangesOnlyTheRegister", "mov,r19,2,mov,r5,r19,mov,r6,cr+0+0", {{19, 0}},
                {{19, 2}, {5, 2}, {6, 11}}},
        RunCase{"EndFirstLeavesRegisters", "end,mov,r2,0", {{2, 77}}, {{2, 77}}},
        RunCase{"JumpToInstructionCountEnds", "jmp,2,mov,r5,1", {}, {{5, 0}}},
        RunCase{"JumpBeyondInstructionCountEnds", "jmp,1e9,mov,r5,1", {}, {{5, 0}}},
        RunCase{"JumpPastSinglePrecisionEnds", "jmp,1e39,mov,r5,1", {}, {{5, 0}}},
        RunCase{"JumpTargetRoundsHalfToEven", "jmp,2.5,mov,r5,1,mov,r6,1,mov,r7,1", {}, {{5, 0}, {6, 1}, {7, 1}}},
        RunCase{"JumpToZeroLoopsFromSlotOne", "add,r5,r5,1,cmp,r5,3,jge,4,jmp,0", {}, {{5, 3}}},
        RunCase{"NegativeTargetLoopsFromSlotOne", "add,r5,r5,1,cmp,r5,3,jge,4,jmp,-5", {}, {{5, 3}}},
        RunCase{"EndlessLoopStopsAfterTheStepBudget", "add,r5,r5,1,jmp,0", {}, {{5, MaxStepsPerPixel / 2}}},
        RunCase{"EmptySlotsDoNothing", "des,only,nop", {{2, 5}}, {{2, 5}}}),
    [](const auto& info) { return info.param.Name; });

struct JumpCase {
    const char* Name;
    float A, B;
    const char* Jump;
    bool Taken;
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << "cmp " << c.A << "," << c.B << " " << c.Jump; }

struct Jumps : Interpreter, ::testing::WithParamInterface<JumpCase> {};

TEST_P(Jumps, FollowTheLastComparison)
{
    const JumpCase& c = GetParam();
    Registers()[40] = c.A;
    Registers()[41] = c.B;
    // Slots are cmp (1), the jump (2) and mov (3); a taken jump to 3 goes on past the mov, leaving
    // r5 at its starting 0.
    Run(std::string("cmp,r40,r41,") + c.Jump + ",3,mov,r5,1");
    EXPECT_EQ(Registers()[5], c.Taken ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    EqualGreaterSmaller, Jumps,
    ::testing::Values(JumpCase{"EqualJeqTaken", 5, 5, "jeq", true}, JumpCase{"EqualJneNotTaken", 5, 5, "jne", false},
                      JumpCase{"EqualJgeTaken", 5, 5, "jge", true}, JumpCase{"EqualJseTaken", 5, 5, "jse", true},
                      JumpCase{"GreaterJeqNotTaken", 6, 5, "jeq", false},
                      JumpCase{"GreaterJneTaken", 6, 5, "jne", true}, JumpCase{"GreaterJgeTaken", 6, 5, "jge", true},
                      JumpCase{"GreaterJseNotTaken", 6, 5, "jse", false},
                      JumpCase{"SmallerJeqNotTaken", 4, 5, "jeq", false},
                      JumpCase{"SmallerJneTaken", 4, 5, "jne", true},
                      JumpCase{"SmallerJgeNotTaken", 4, 5, "jge", false},
                      JumpCase{"SmallerJseTaken", 4, 5, "jse", true}),
    [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.Name); });

// Equal gives 2 + 4 + 8 = 14, greater 1 + 4 = 5, smaller 1 + 8 = 9 and a NaN 0. Bit 4 is shared by
// the cases jge takes, bit 8 by those jse takes and bit 1 by those jne takes, while bit 2 marks
// equal alone.
TEST(CompareValues, GivesTheFlagBits)
{
    EXPECT_EQ(CompareValues(5, 5), 14);
    EXPECT_EQ(CompareValues(6, 5), 5);
    EXPECT_EQ(CompareValues(4, 5), 9);
    EXPECT_EQ(CompareValues(std::nanf(""), 5), 0);
}

TEST_F(Interpreter, FlagsCarryOverFromThePreviousPixel)
{
    // The program has no cmp, so jeq reads whatever CompareFlags the run state already holds:
    // equal flags skip the mov and greater ones do not.
    State.FilterRun.CompareFlags = CompareValues(5, 5);
    Run("jeq,2,mov,r5,1");
    EXPECT_EQ(Registers()[5], 0.0f);
    State.FilterRun.CompareFlags = CompareValues(6, 5);
    Run("jeq,2,mov,r5,1");
    EXPECT_EQ(Registers()[5], 1.0f);
}

TEST_F(Interpreter, CompareWithoutValueKeepsTheFlags)
{
    State.FilterRun.CompareFlags = 9;
    // Each compare has a source without a value, foo and the unknown channel cz, so neither
    // changes the flags.
    Run("cmp,r5,foo,cmp,cz+0+0,1");
    EXPECT_EQ(State.FilterRun.CompareFlags, 9);
}

TEST_F(Interpreter, SinOfPiIsCloseToZeroButNotZero)
{
    // 3.1415 falls short of pi, so its sine is about 9e-5: near zero but not zero.
    Registers()[21] = 3.1415f;
    Run("sin,r5,r21");
    EXPECT_NEAR(Registers()[5], 0.0f, 1e-3f);
    EXPECT_NE(Registers()[5], 0.0f);
}

TEST_F(Interpreter, ExecuteInstructionMovesTheCounter)
{
    FilterRunState& run = State.FilterRun;
    run.ProgramCounter = 1;
    // The last argument is the instruction count. jmp sets the counter to its target, end sets it
    // to the count, and cmp leaves it unchanged, so moving on past an ordinary instruction is left
    // to the caller.
    ExecuteInstruction(run, Slot(OpJmp, 0, Const(4)), State.SourcePixels, 9);
    EXPECT_EQ(run.ProgramCounter, 4);
    ExecuteInstruction(run, Slot(OpEnd), State.SourcePixels, 9);
    EXPECT_EQ(run.ProgramCounter, 9);
    ExecuteInstruction(run, Slot(OpCmp, 0, Const(1), Const(2)), State.SourcePixels, 9);
    EXPECT_EQ(run.CompareFlags, 9);
    EXPECT_EQ(run.ProgramCounter, 9);
}

}  // namespace
