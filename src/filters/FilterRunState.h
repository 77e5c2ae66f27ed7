#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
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
    std::mt19937 Random;
    // The program of the current run, prepared once before its first pixel. It is the run's
    // own copy: reloading the library during a yield cannot pull it away.
    std::vector<PreparedSlot> Program;
};
