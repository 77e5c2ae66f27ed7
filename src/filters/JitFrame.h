#pragma once
// The memory a thread's generated code works in, shared by the generator (which addresses
// its fields) and the driver (which fills them for each run of blocks). Lanes are eight
// 32-bit values; a mask lane is all ones or all zeros.
#include "filters/PictureSampler.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct alignas(32) JitFrame {
    float Registers[100][8];  // the program's registers, lane by lane
    int32_t Flags[8];         // compare flags per lane; NoFlags before a lane's first cmp
    uint32_t Active[8];       // the lanes running the current slot, kept across a call
    uint32_t Live[8];         // lanes that are pixels of the range
    uint32_t Selected[8];     // live lanes whose weight is above 0
    float Weight[8];
    float TempA[8], TempB[8], Out[8];  // a call's sources and results
    int32_t Steps[8];         // slots each lane has run, for a program with loops

    // Set by the driver for a run of blocks.
    const float* Pool = nullptr;  // constants, each as eight lanes
    const uint8_t* Source = nullptr;  // the first pixel of the first block
    uint8_t* Target = nullptr;
    const float* Weights = nullptr;
    int64_t WeightStep = 0;  // bytes from one block's weights to the next: 32, or 0 for all 1
    int64_t Blocks = 0;
    int32_t X = 0, Y = 0;    // the first lane's pixel; X moves on by 8 with every block
    // Left by the code.
    int32_t LastFlaggedX = -1;  // the last selected pixel that ran a cmp, and its flags
    int32_t LastFlags = 0;
    int32_t Changed = 0;        // some stored pixel differs from the old one
    int32_t Bailed = 0;  // a lane might pass the step budget: the block at X is not run, Blocks are left
    // What the calls read.
    const PictureSampler* Sampler = nullptr;
    uint64_t RandomKey = 0;
    // The pending lanes of each jump target follow the frame, eight lanes each.
};

// A lane's flags before it runs a cmp; no jump tests this bit.
inline constexpr int32_t JitNoFlags = 16;

// The calls the code makes, lane by lane, over TempA and TempB into Out (or the random
// registers): op is the opcode.
extern "C" void PictavoJitCall(JitFrame* frame, int32_t op);
extern "C" void PictavoJitRandom(JitFrame* frame, int32_t which);

// Eight lanes of a constant, as the code reads it from memory.
struct alignas(32) JitLanes {
    uint32_t Bits[8];
};

// The pool the code reads its constants from: the starting value of register n at block n
// (filled for each run), the program's own constants after them.
inline constexpr int32_t JitStartBlocks = 100;

struct JitProgram {
    std::shared_ptr<void> Code;  // owns the machine code
    void (*Entry)(JitFrame*) = nullptr;
    std::vector<JitLanes> Constants;  // pool blocks JitStartBlocks onwards
    int32_t Targets = 0;              // pending-lane blocks after the frame
};
