#pragma once
#include "state/FilterProgram.h"

#include <bitset>
#include <cstdint>
#include <string>

// What a program does, found once per run from its decoded slots: which registers it
// reads and writes, whether its pixels may run apart from each other, and how far its
// pixel operands reach. The run picks its path from it (filters/AnalyseProgram.h); `dump`
// prints it.
struct ProgramAnalysis {
    int32_t SlotCount = 0;  // InstructionCount, held within the slots that exist
    std::bitset<100> Reads;   // registers read as a source of an instruction
    std::bitset<100> Writes;  // registers an instruction may write
    // A conditional jump can be reached before any cmp: a pixel then tests the flags the
    // previous pixel left, so pixels must run one after another in the documented order.
    bool CarriesFlags = false;
    bool ForwardOnly = true;      // no jump goes back to an earlier slot
    bool ReadsRandom = false;     // rand1..rand3 (r6..r8) are read
    bool ReadsPixels = false;     // some pixel operand is read, or the picture is sampled
    bool SamplesAnywhere = false;  // redat(X, Y) and its kin read the picture at any point
    int32_t ReachX = 0;           // largest |dx| of a pixel operand read
    int32_t ReachY = 0;           // largest |dy|
    bool RegistersInRange = true;  // every register number lies in 1..99 (the decoder's promise)
};
