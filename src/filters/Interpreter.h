#pragma once
#include "filters/PictureSampler.h"
#include "document/PixelGrid.h"
#include "state/FilterProgram.h"
#include "state/FilterRunState.h"

#include <cstdint>
#include <vector>

// CompareFlags bits set by cmp and tested by the conditional jumps.
enum CompareBits : int32_t {
    CompareDiffer = 1,
    CompareEqual = 2,
    CompareGreaterOrEqual = 4,
    CompareSmallerOrEqual = 8,
};

// min and max: IEEE fmin and fmax (a NaN loses to a number), written out so that every path
// under every compiler setting picks the same of two equal numbers, the second: +0 and -0
// are equal but divide 1 into different infinities. The C library's fmin picks the same;
// the compiler's own expansion of it may not.
inline double FilterMin(double a, double b)
{
    if (a != a) return b;
    if (b != b) return a;
    return a < b ? a : b;
}
inline double FilterMax(double a, double b)
{
    if (a != a) return b;
    if (b != b) return a;
    return a > b ? a : b;
}

// A hand-written program that loops backwards gives up its pixel after this many steps.
inline constexpr int32_t MaxStepsPerPixel = 1000000;

// The flags of a against b: 14 when equal, 5 when greater, 9 when smaller, 0 when unordered.
int32_t CompareValues(float a, float b);

// Executes one decoded slot for the pixel at run.CurrentX, run.CurrentY: changes the
// registers, CompareFlags or ProgramCounter. Pixel operands read source, which must be
// SourcePixels with its 9-pixel border; "end" sets the counter to instructionCount.
void ExecuteInstruction(FilterRunState& run, const FilterInstruction& instruction, const PixelGrid& source,
                        int32_t instructionCount);

// The slots of program made ready for pixels of source (SourcePixels with its border; only
// its row length matters).
std::vector<PreparedSlot> PrepareSlots(const FilterRecord& program, const PixelGrid& source);

// Runs slots[0..count) for one pixel whose registers are prepared, center being the first
// byte of the pixel's own cell in the source grid, from the compare flags given; returns
// the flags it leaves. At most MaxStepsPerPixel steps; outOfSteps, when given, is set to
// whether the pixel ended on that budget rather than at its program's end. Allocates nothing.
// sampler is what redat(X, Y) and its kin read; without one they read 0.
int32_t RunSlots(const PreparedSlot* slots, int32_t count, float* registers, const uint8_t* center, int32_t flags,
                 bool* outOfSteps = nullptr, const PictureSampler* sampler = nullptr);

// The picture a source grid holds: SourcePixels (with its 9-pixel border) or a grid of the
// picture alone.
PictureSampler SamplerOfSource(const PixelGrid& source);

// Once per run: makes program ready, in run.Program and run.Analysis, for pixels of source
// (SourcePixels with its border; only its row length matters).
void PrepareFilterProgram(FilterRunState& run, const FilterRecord& program, const PixelGrid& source);

// Runs slots 1..InstructionCount of run.Program for the pixel at run.CurrentX, CurrentY
// from the prepared registers, at most MaxStepsPerPixel of them; registers 1 to 4 then hold
// the pixel's new channels. Allocates nothing.
void RunPreparedProgram(FilterRunState& run, const PixelGrid& source);

// Both of the above for one pixel.
void RunFilterProgram(FilterRunState& run, const FilterRecord& program, const PixelGrid& source);
