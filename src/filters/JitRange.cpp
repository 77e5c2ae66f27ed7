#include "filters/FilterRandom.h"
#include "filters/JitFrame.h"
#include "filters/JitProgram.h"
#include "filters/Opcodes.h"
#include "filters/RowRanges.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef _OPENMP
#include <omp.h>
#define PICTAVO_OMP(directive) _Pragma(#directive)
#else
#define PICTAVO_OMP(directive)
#endif

extern "C" void PictavoJitCall(JitFrame* frame, int32_t op)
{
    // The interpreter's own functions on the interpreter's doubles, each result stored in
    // single precision.
    // The choice made once for the eight lanes, not lane by lane.
    const auto lanes = [frame](auto function) {
        for (int32_t i = 0; i < 8; ++i) frame->Out[i] = static_cast<float>(function(double{frame->TempA[i]}, double{frame->TempB[i]}));
    };
    const int32_t channel = SampledChannel(op);
    switch (op) {
    case OpExp: lanes([](double u, double v) { return std::pow(u, v); }); break;
    case OpSin: lanes([](double u, double) { return std::sin(u); }); break;
    case OpCos: lanes([](double u, double) { return std::cos(u); }); break;
    case OpLog: lanes([](double u, double) { return std::log(u); }); break;
    case OpAtan2: lanes([](double u, double v) { return std::atan2(u, v); }); break;
    default:
        if (channel != 0 && frame->Sampler) {
            const PictureSampler& sampler = *frame->Sampler;
            lanes([&sampler, channel](double u, double v) { return sampler.Sample(u, v, channel); });
        } else {
            lanes([](double, double) { return 0.0; });
        }
        break;
    }
}

extern "C" void PictavoJitRandom(JitFrame* frame, int32_t which)
{
    for (int32_t i = 0; i < 8; ++i)
        frame->Registers[6 + which][i] = FilterRandom(frame->RandomKey, frame->X + i, frame->Y, which);
}

namespace {

const float AllSelected[8] = {1, 1, 1, 1, 1, 1, 1, 1};

// One thread's frame with the pending lanes of every jump target after it, all zero.
struct FrameMemory {
    explicit FrameMemory(int32_t targets)
        : Bytes(sizeof(JitFrame) + 32 * static_cast<size_t>(targets)),
          Memory(static_cast<unsigned char*>(::operator new(Bytes, std::align_val_t{32})))
    {
        std::memset(Memory, 0, Bytes);
        Frame = new (Memory) JitFrame;
    }
    ~FrameMemory() { ::operator delete(Memory, std::align_val_t{32}); }
    FrameMemory(const FrameMemory&) = delete;
    FrameMemory& operator=(const FrameMemory&) = delete;

    size_t Bytes;
    unsigned char* Memory;
    JitFrame* Frame;
};

// Lanes lo .. hi - 1 are pixels of the range.
void SetLive(JitFrame& f, int32_t lo, int32_t hi)
{
    for (int32_t i = 0; i < 8; ++i) f.Live[i] = i >= lo && i < hi ? ~0u : 0u;
}

// What a row's run needs besides the code and the frame.
struct RowContext {
    const FilterGrids& Grids;
    const PixelRect& Rect;
    const JitPixelFallback& Fallback;
};

// `blocks` blocks of row y from x on, lanes lo .. hi - 1 of each being pixels of the range. A
// block the code leaves (a lane might run out of steps) runs pixel by pixel on the
// interpreter, and the code goes on after it.
void RunBlocks(const JitProgram& code, JitFrame& f, const RowContext& row, int32_t x, int32_t y, int64_t blocks,
               int32_t lo, int32_t hi, int64_t& outOfSteps)
{
    const FilterGrids& grids = row.Grids;
    SetLive(f, lo, hi);
    while (blocks > 0) {
        f.Source = reinterpret_cast<const uint8_t*>(&(*grids.Source)(x, y));
        f.Target = reinterpret_cast<uint8_t*>(&(*grids.Target)(x, y));
        f.Weights = grids.Weights ? &(*grids.Weights)(x, y) : AllSelected;
        f.WeightStep = grids.Weights ? 32 : 0;
        f.Blocks = blocks;
        f.X = x;
        f.Y = y;
        f.Bailed = 0;
        code.Entry(&f);
        if (!f.Bailed) return;
        for (int32_t i = lo; i < hi; ++i) {
            const int64_t pixel = int64_t{f.X + i - row.Rect.Left} * row.Rect.Rows() + (y - row.Rect.Bottom);
            int32_t flags = JitNoFlags;
            f.Changed |= row.Fallback(pixel, flags, outOfSteps) ? 1 : 0;
            if (flags != JitNoFlags) {
                f.LastFlaggedX = f.X + i;
                f.LastFlags = flags;
            }
        }
        x = f.X + 8;
        blocks = f.Blocks - 1;
    }
}

// Pixels x0 .. x0 + count - 1 of row y: whole blocks of eight, then the rest as a block
// moved left to end at the rect's right edge where it would pass it, its lanes outside the
// range left out. Every lane is then a pixel of the rect, which the code may read whole.
void RunRow(const JitProgram& code, JitFrame& f, const RowContext& row, int32_t x0, int32_t y, int64_t count,
            int64_t& outOfSteps)
{
    const int64_t whole = count / 8, rest = count % 8;
    if (whole > 0) RunBlocks(code, f, row, x0, y, whole, 0, 8, outOfSteps);
    if (rest == 0) return;
    const int32_t start = x0 + static_cast<int32_t>(whole * 8);
    const int32_t x = std::min(start, row.Rect.Right - 7);
    RunBlocks(code, f, row, x, y, 1, start - x, start - x + static_cast<int32_t>(rest), outOfSteps);
}

}  // namespace

bool RunJitRange(const JitProgram& code, const FilterInputs& inputs, const FilterGrids& grids, const PixelRect& rect,
                 int64_t first, int64_t last, int32_t& compareFlags, const JitPixelFallback& fallback,
                 int64_t& outOfSteps)
{
    [[maybe_unused]] const int threads = RangeThreads(last - first);
    // The pool: the run's starting registers, the lane numbers in place of register 0,
    // then the program's constants.
    std::vector<JitLanes> pool(JitStartBlocks + code.Constants.size());
    const std::array<float, 100> start = StartingRegisters(inputs);
    for (int32_t n = 1; n < JitStartBlocks; ++n)
        std::fill(std::begin(pool[n].Bits), std::end(pool[n].Bits), std::bit_cast<uint32_t>(start[static_cast<size_t>(n)]));
    for (uint32_t i = 0; i < 8; ++i) pool[0].Bits[i] = i;
    std::copy(code.Constants.begin(), code.Constants.end(), pool.begin() + JitStartBlocks);
    const PictureSampler sampler = PictureSampler::Over(*grids.Source, inputs.ImageWidth, inputs.ImageHeight);

    const int64_t rows = rect.Rows(), columns = rect.Columns();
    RangeOutcome outcome;
    outcome.Flags = compareFlags;
    const RowContext context{grids, rect, fallback};
    int64_t budgetEnds = 0;

    PICTAVO_OMP(omp parallel if (last - first >= ParallelFrom) num_threads(threads))
    {
        FrameMemory memory(code.Targets);
        JitFrame& f = *memory.Frame;
        f.Pool = reinterpret_cast<const float*>(pool.data());
        f.Sampler = &sampler;
        f.RandomKey = inputs.RandomKey;
        RangeOutcome local;
        int64_t localEnds = 0;
        PICTAVO_OMP(omp for schedule(dynamic, 4) nowait)
        for (int64_t row = 0; row < rows; ++row) {
            int64_t from, to;
            RowColumns(rows, columns, first, last, row, from, to);
            if (from > to) continue;
            f.LastFlaggedX = -1;
            f.Changed = 0;
            RunRow(code, f, context, rect.Left + static_cast<int32_t>(from), rect.Bottom + static_cast<int32_t>(row),
                   to - from + 1, localEnds);
            local.Changed |= f.Changed != 0;
            if (f.LastFlaggedX >= 0) local.Flagged(int64_t{f.LastFlaggedX - rect.Left} * rows + row, f.LastFlags);
        }
        PICTAVO_OMP(omp critical)
        {
            outcome.Merge(local);
            budgetEnds += localEnds;
        }
    }
    compareFlags = outcome.Flags;
    outOfSteps = budgetEnds;
    return outcome.Changed;
}
