#pragma once
#include "filters/FilterRange.h"

// Lays a program that RunsBatched() out for strips of pixels.
std::shared_ptr<const StripPlan> MakeStripPlan(const std::vector<PreparedSlot>& slots, const ProgramAnalysis& analysis);

// How the batched path runs pixels first .. last - 1 of rect's documented order: in strips
// along rows, or up columns (Down) when the range spans too few columns for rows to give
// strips of a useful length; on every free core when there is work enough for them.
struct BatchedLayout {
    bool Down = false;
    int64_t Strips = 0;
    bool Parallel = false;
};
BatchedLayout LayOutBatchedRange(const PixelRect& rect, int64_t first, int64_t last, int64_t slots);

// The batched path of RunFilterRange, for a program whose analysis RunsBatched(): one
// instruction at a time over a strip of pixels of one row, jumps as per-lane masks (a
// jump back takes the strip back to the earliest slot a lane waits at), rows in parallel.
// outOfSteps is set to the pixels that ended on the step budget. The grids are checked by
// the caller.
bool RunBatchedRange(const ReadyProgram& program, const FilterInputs& inputs, const FilterGrids& grids,
                     const PixelRect& rect, int64_t first, int64_t last, int32_t& compareFlags, int64_t& outOfSteps);
