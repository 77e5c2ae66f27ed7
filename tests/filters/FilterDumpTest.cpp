/*
 * Checks that DumpFilterProgram prints a parsed program as one numbered line per slot, giving
 * opcode, destination and two operands with a dash for each empty field, and that an empty program
 * prints nothing.
 */
#include "filters/FilterDump.h"
#include "filters/FilterTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(FilterDump, PrintsOneSlotPerLine)
{
    const FilterRecord program = Program(
        "\"des\",\"Blur\"\r\n\"add\",\"r2\",\"r02\",\"cr-1+0\"\r\n\"mul\",\"r40\",\"ca+0-9\",\"0.299\"\r\n"
        "\"mov\",\"r99\",\"-1e6\"\r\n\"cmp\",\"r40\",\"128\"\r\n\"jge\",\"7\"\r\n\"nop\"\r\n\"end\"\r\n"
        "\"sin\",\"r5\",\"cq+1+1\"\r\n\"abs\",\"r5\",\"what\"\r\n\"add\",\"rX\",\"1\",\"2\"\r\n");
    // The des slot and the slot writing rX print as nop, r02 prints as r2, -1e6 as -1e+06, and the
    // letter after c becomes a number: cr c2, ca c1, cq c0.
    EXPECT_EQ(DumpFilterProgram(program),
              "1 nop - - -\n"
              "2 add r2 r2 c2-1+0\n"
              "3 mul r40 c1+0-9 0.299\n"
              "4 mov r99 -1e+06 -\n"
              "5 cmp - r40 128\n"
              "6 jge - 7 -\n"
              "7 nop - - -\n"
              "8 end - - -\n"
              "9 sin r5 c0+1+1 -\n"
              "10 abs r5 - -\n"
              "11 nop - - -\n");
}

TEST(FilterDump, EmptyProgramPrintsNothing)
{
    EXPECT_EQ(DumpFilterProgram(Program("")), "");
}

}  // namespace
