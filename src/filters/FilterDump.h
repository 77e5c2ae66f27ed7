#pragma once
#include "state/FilterProgram.h"

#include <string>

// The decoded program as text, one slot per line, for reading and for comparing:
//
//   <slot> <mnemonic> <destination> <operand 1> <operand 2>
//
// slot counts from 1; the mnemonic comes from the opcode table ("nop" for an empty slot:
// des, nop and undecodable lines); the destination is r<N>, or - when the instruction has
// none. Each operand is - (none), r<N> (register), a constant in its shortest exact form
// (2, -0.5, 0.299, 1e+06), or c<channel><dx><dy> for a pixel operand, the channel as its
// number (1 alpha, 2 red, 3 green, 4 blue, 0 unknown) and the offsets signed:
//
//   3 add r2 r2 c2-1+0
//   9 jge - 12 -
std::string DumpFilterSlot(int32_t slot, const FilterInstruction& instruction);
std::string DumpFilterProgram(const FilterRecord& record);

// One line for each parameter the program declares, in its order:
//
//   # parameter Amount: r50, -100 to 100, default 40
std::string DumpFilterParameters(const FilterRecord& record);
