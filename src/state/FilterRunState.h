#pragma once
#include "state/ProgramAnalysis.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A source operand made ready for one run: a pixel operand becomes the byte distance of its
// channel from the current pixel's first byte in SourcePixels, so the hot loop reads the
// byte directly. Kind as in FilterOperand; a pixel operand of unknown channel becomes 0.
struct PreparedOperand {
    int32_t Kind = 0;
    float Value = 0;
    int32_t Register = 0;
    ptrdiff_t ByteOffset = 0;
};

// A slot made ready for one run; Target is the jump target already rounded and held within
// 0..InstructionCount, or -1 for a jump that can never be made.
struct PreparedSlot {
    int32_t Opcode = 0;
    int32_t DestRegister = 0;
    PreparedOperand A, B;
    int32_t Target = -1;
};

// The interpreter's working state; it lives in AppState so that the compare flags carry
// over from one pixel and one run to the next.
struct FilterRunState {
    std::array<float, 100> FilterRegisters{};  // index 0 unused: registers are 1..99
    int32_t CompareFlags = 0;
    int32_t ProgramCounter = 0;
    int16_t CurrentFilterIndex = 0;
    int32_t CurrentX = 0;
    int32_t CurrentY = 0;
    uint64_t RandomKey = 0;  // rand1..rand3 of the current run (FilterRandom.h)
    std::vector<std::pair<int32_t, float>> Parameters;  // register and value, for the current run
    // The program of the current run, prepared once before its first pixel. It is the run's
    // own copy: reloading the library during a yield cannot pull it away.
    std::vector<PreparedSlot> Program;
    ProgramAnalysis Analysis;

    // How a run shares the thread with the event loop: it yields once this much time has
    // passed since the last yield. ChunkPixels, when above 0, fixes the pixels run between
    // two looks at the clock (tests use it with a zero interval to yield at known pixels);
    // 0 sizes the chunks by the time they take.
    std::chrono::nanoseconds YieldInterval = std::chrono::milliseconds(30);
    int64_t ChunkPixels = 0;
    // Runs every program on the scalar interpreter, the reference the batched path is held to.
    bool ScalarOnly = false;
    // The batched interpreter even where the program has machine code (tests set it).
    bool BatchedOnly = false;
    // True while ApplyFilter's loop runs (and yields); the undo snapshot then holds the
    // picture as it was before the run.
    bool Running = false;
    // What the last run found: the pixels that ended on the step budget, and whether it
    // was stopped because its first pixels all did.
    int64_t PixelsOutOfSteps = 0;
    bool StoppedAsRunaway = false;
};
