#pragma once
#include "filters/FilterRange.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A prepared program as x86-64 machine code that runs eight pixels of a row at once in AVX2
// registers. It gives the interpreter's bytes and flags exactly: + - * / and sqrt in single
// precision round as the interpreter's double arithmetic rounded to single does, compares
// and jumps become lane masks as on the batched path, and the maths functions, powers and
// reads of the picture anywhere call the interpreter's own functions lane by lane.
struct JitProgram;

// The pixels of a row the code runs a step.
inline constexpr int64_t JitPixelsAStep = 8;

// The code for slots made ready for one source grid, or null with the reason when the
// program is not one it covers (it must run batched). Builds no
// code on a processor without AVX2.
std::shared_ptr<const JitProgram> BuildJitProgram(const std::vector<PreparedSlot>& slots,
                                                  const ProgramAnalysis& analysis, std::string* whyNot = nullptr);

// Why the generator leaves a program to the other paths; empty when it covers it.
std::string JitRefusal(const ProgramAnalysis& analysis);

// Whether this processor runs the generated code.
bool ProcessorHasAvx2();

// Runs pixel `pixel` of the rect's documented order on the interpreter, flags in and out as
// RunFilterRange takes them, adding 1 to outOfSteps when it ends on the step budget; returns
// whether it changed. The code leaves it the blocks where a lane might run out of steps.
using JitPixelFallback = std::function<bool(int64_t pixel, int32_t& flags, int64_t& outOfSteps)>;

// Pixels first .. last - 1 of rect's documented order, as RunBatchedRange runs them, with
// the program's code; the grids are checked by the caller, and the rect is at least
// JitPixelsAStep columns wide. outOfSteps is set to the pixels
// that ended on the step budget.
bool RunJitRange(const JitProgram& code, const FilterInputs& inputs, const FilterGrids& grids, const PixelRect& rect,
                 int64_t first, int64_t last, int32_t& compareFlags, const JitPixelFallback& fallback,
                 int64_t& outOfSteps);
