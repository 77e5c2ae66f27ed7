#pragma once
#include "filters/FilterRange.h"

#include <array>

// The registers every pixel starts from, as PrepareRegisters sets them; those that differ
// from pixel to pixel (r1..r4, r6..r8, r19, r20) are left 0.
std::array<float, 100> StartingRegisters(const FilterInputs& inputs);

// The batched path of RunFilterRange, for a program whose analysis RunsBatched(): one
// instruction at a time over a strip of pixels of one row, forward jumps as per-lane
// masks, rows in parallel. The grids are checked by the caller.
bool RunBatchedRange(const ReadyProgram& program, const FilterInputs& inputs, const FilterGrids& grids,
                     const PixelRect& rect, int64_t first, int64_t last, int32_t& compareFlags);
