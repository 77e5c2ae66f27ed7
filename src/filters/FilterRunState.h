#pragma once
#include <array>
#include <cstdint>
#include <random>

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
};
