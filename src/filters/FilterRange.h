#pragma once
#include "document/ColorQuad.h"
#include "document/PixelGrid.h"
#include "document/PixelRect.h"
#include "state/FilterProgram.h"
#include "filters/EngineChoice.h"
#include "state/FilterRunState.h"
#include "filters/AnalyseProgram.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A parameter's register and the value chosen for this run.
struct ParameterSetting {
    int32_t Register = 0;
    float Value = 0;
};

// What a pixel's registers start from besides the pixel itself and its place.
struct FilterInputs {
    int32_t ImageWidth = 0;   // r9: the picture's largest x
    int32_t ImageHeight = 0;  // r10: its largest y
    ColorQuad Primary;        // r11..r14
    ColorQuad Secondary;      // r15..r18
    uint64_t RandomKey = 0;   // rand1..rand3 (FilterRandom.h)
    std::vector<ParameterSetting> Parameters;  // their registers start at these values
};

// The registers every pixel starts from, as PrepareRegisters sets them; those that differ
// from pixel to pixel (r1..r4, r6..r8, r19, r20) are left 0.
std::array<float, 100> StartingRegisters(const FilterInputs& inputs);

// The settings of a program's parameters: parameter i takes values[i] where it is given,
// held within its range, else its default.
std::vector<ParameterSetting> ParameterSettings(const std::vector<FilterParameter>& parameters,
                                                const std::vector<float>& values = {});

// The grids of a run.
//  Source: the unfiltered pixels, readable over the rect and as far around it as the
//          program's pixel operands reach (SourcePixels with its 9-pixel zero border).
//  Weights: the selection weights over the rect, or nullptr for every weight 1.
//  Target: holds the old pixels over the rect; every pixel whose weight is above 0
//          becomes the program's result mixed into the old pixel by the weight.
// Source and Target may be the same grid when the program reads no pixel operand.
struct FilterGrids {
    const PixelGrid* Source = nullptr;
    const WeightGrid* Weights = nullptr;
    PixelGrid* Target = nullptr;
};

// The batched path's layout of a program (BatchedRange.h).
struct StripPlan;
// A program's machine code (JitProgram.h).
struct JitProgram;

// A program made ready for one source grid, with what it does; for a program that runs
// batched also laid out for that path, once for the whole run rather than for every range
// of pixels (a long program's layout costs more than a short range of its pixels).
struct ReadyProgram {
    std::vector<PreparedSlot> Slots;
    ProgramAnalysis Analysis;
    std::shared_ptr<const StripPlan> Strips;  // null: the batched path lays it out per range
    std::shared_ptr<const JitProgram> Jit;     // null: the program runs batched or scalar
};
ReadyProgram MakeReadyProgram(const FilterRecord& program, const PixelGrid& source);
// engine: the requested engine (EngineChoice.h); machine code is built only for Jit.
ReadyProgram MakeReadyProgram(std::vector<PreparedSlot> slots, ProgramAnalysis analysis, EngineKind engine);
ReadyProgram MakeReadyProgram(std::vector<PreparedSlot> slots, ProgramAnalysis analysis);

// The pixels of a run's rect go in their documented order: column by column from Left, each
// column from Bottom up; pixel k of the order is column k / rows, row k % rows.
//
// Runs pixels first .. last - 1 of rect's documented order, as ApplyFilter's loop does:
// the result is exactly that of running them one after another in that order on the
// scalar interpreter; a program with machine code runs it, one that runs batched otherwise
// runs batched (EngineChoice.h). compareFlags comes in as the flags the previous pixel left and goes
// out as those the last of these pixels leaves. Pixels that do not depend on each other
// run in batches on every core unless scalarOnly. Returns whether any target pixel
// changed; does nothing (false) when the grids do not cover the rect as described.
// steps, when given, has the pixels run and those of them that ended on the step budget
// added to it.
struct StepBudgetCount {
    int64_t Ran = 0;
    int64_t OutOfSteps = 0;
};
bool RunFilterRange(const ReadyProgram& program, const FilterInputs& inputs, const FilterGrids& grids,
                    const PixelRect& rect, int64_t first, int64_t last, int32_t& compareFlags, bool scalarOnly = false,
                    StepBudgetCount* steps = nullptr);

// The whole rect at once, with no undo, no progress and no yield: for a preview of the
// visible part of the picture, or any caller that owns its own grids.
bool RunFilterOverRect(const FilterRecord& program, const FilterInputs& inputs, const FilterGrids& grids,
                       const PixelRect& rect, int32_t& compareFlags);
