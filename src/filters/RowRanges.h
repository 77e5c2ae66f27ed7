#pragma once
// What the batched path and the generated code share in walking a range of pixels of the
// documented order row by row, the rows spread over threads.
#include <algorithm>
#include <cstdint>

// The columns of row `row` of a rect with `rows` rows and `columns` columns that pixels
// first .. last - 1 of its documented order hold: from .. to, none when from > to.
inline void RowColumns(int64_t rows, int64_t columns, int64_t first, int64_t last, int64_t row, int64_t& from,
                       int64_t& to)
{
    from = first - row <= 0 ? 0 : (first - row + rows - 1) / rows;
    to = last - 1 - row < 0 ? -1 : std::min((last - 1 - row) / rows, columns - 1);
}

// How many columns pixels first .. last - 1 of the documented order of a rect with `rows`
// rows touch.
inline int64_t ColumnsSpanned(int64_t rows, int64_t first, int64_t last) { return (last - 1) / rows - first / rows + 1; }

// What a thread's rows leave: whether a pixel changed, and the flags of the last pixel of the
// documented order that ran a cmp.
struct RangeOutcome {
    bool Changed = false;
    int64_t FlaggedPixel = -1;
    int32_t Flags = 0;

    void Flagged(int64_t pixel, int32_t flags)
    {
        if (pixel > FlaggedPixel) {
            FlaggedPixel = pixel;
            Flags = flags;
        }
    }
    void Merge(const RangeOutcome& other)
    {
        Changed |= other.Changed;
        Flagged(other.FlaggedPixel, other.Flags);
    }
};

// A chunk smaller than this runs on one thread: waking the others would cost more.
inline constexpr int64_t ParallelFrom = 8192;

// The threads for a range of `pixels`: every core that other work leaves free now (RunThreads.h);
// OMP_DYNAMIC, when set, leaves the choice to the runtime.
int RangeThreads(int64_t pixels);
