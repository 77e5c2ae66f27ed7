/*
 * Runs a prepared filter program over a range of a rectangle's pixels, using machine code, the
 * batched path or the scalar interpreter. MakeReadyProgram analyses a program and lays it out once
 * per source grid. RunFilterRange clamps the range, checks with GridsCover that the grids reach as
 * far as the program reads, and dispatches. RunScalarRange is the reference behaviour and also
 * serves as the one-pixel fallback for machine code. compareFlags passes from pixel to pixel on
 * every path, and StartingRegisters gives the registers each pixel begins from.
 */
#include "filters/FilterRange.h"

#include "filters/FilterRandom.h"
#include "filters/Interpreter.h"
#include "filters/PixelMix.h"
#include "filters/BatchedRange.h"
#include "filters/EngineChoice.h"
#include "filters/FilterDecoder.h"
#include "filters/JitProgram.h"
#include "filters/RowRanges.h"

#include <algorithm>

namespace {

// Bounds are taken as int64_t so a rect widened by the reach cannot overflow; true only for a
// non-empty grid holding the whole inclusive span.
template <typename Cell>
bool Covers(const Grid<Cell>& grid, int64_t left, int64_t bottom, int64_t right, int64_t top)
{
    return !grid.Empty() && left >= grid.LowX && right <= grid.HighX && bottom >= grid.LowY && top <= grid.HighY;
}

// A program that samples needs Source to hold all of 0..ImageWidth by 0..ImageHeight, whatever the
// rect.
bool GridsCover(const ProgramAnalysis& analysis, const FilterInputs& inputs, const FilterGrids& grids,
                const PixelRect& rect)
{
    // A program that samples reads anywhere in the picture.
    if (analysis.SamplesAnywhere && grids.Source &&
        !Covers(*grids.Source, 0, 0, inputs.ImageWidth, inputs.ImageHeight))
        return false;
    if (!grids.Source || !grids.Target || rect.Count() == 0) return false;
    // With no pixel operands the reach is 0, so Source need only cover the rect itself.
    const int64_t reachX = analysis.ReadsPixels ? analysis.ReachX : 0;
    const int64_t reachY = analysis.ReadsPixels ? analysis.ReachY : 0;
    if (grids.Source == grids.Target && analysis.ReadsPixels) return false;  // it would read filtered pixels
    return Covers(*grids.Source, rect.Left - reachX, rect.Bottom - reachY, rect.Right + reachX, rect.Top + reachY) &&
           Covers(*grids.Target, rect.Left, rect.Bottom, rect.Right, rect.Top) &&
           (!grids.Weights || Covers(*grids.Weights, rect.Left, rect.Bottom, rect.Right, rect.Top));
}

// The reference: one pixel after another in the documented order. Only the registers the
// program reads are set for a pixel; those it reads and writes are set back first.
bool RunScalarRange(const ReadyProgram& program, const FilterInputs& inputs, const FilterGrids& grids,
                    const PixelRect& rect, int64_t first, int64_t last, int32_t& compareFlags, StepBudgetCount& steps)
{
    const ProgramAnalysis& analysis = program.Analysis;
    const std::array<float, 100> start = StartingRegisters(inputs);
    std::array<float, 100> r = start;
    // Only registers both read and written carry a value from one pixel into the next, so only
    // they are set back. Place and random registers are rewritten for each pixel anyway, and
    // r1..r4 come from the pixel.
    int32_t resets[100];
    int32_t resetCount = 0;
    for (int32_t n = 5; n <= 99; ++n)
        if (analysis.Reads[n] && analysis.Writes[n] && n != 19 && n != 20 && (n < 6 || n > 8)) resets[resetCount++] = n;
    // The three random numbers are hashed only when the program reads them.
    const bool random[3] = {analysis.Reads[6], analysis.Reads[7], analysis.Reads[8]};

    const PixelGrid& source = *grids.Source;
    PixelGrid& target = *grids.Target;
    const PictureSampler sampler = PictureSampler::Over(source, inputs.ImageWidth, inputs.ImageHeight);
    const int32_t count = static_cast<int32_t>(program.Slots.size());
    const int64_t rows = rect.Rows();
    int32_t flags = compareFlags;
    bool changed = false;
    for (int64_t k = first; k < last; ++k) {
        // For a rect with 10 rows, k = 23 is column 2, row 3: (Left + 2, Bottom + 3).
        const int32_t x = rect.Left + static_cast<int32_t>(k / rows);
        const int32_t y = rect.Bottom + static_cast<int32_t>(k % rows);
        const float weight = grids.Weights ? (*grids.Weights)(x, y) : 1.0f;
        // Weight 0 or NaN skips the pixel completely, its flags and step count included.
        if (!(weight > 0)) continue;
        for (int32_t i = 0; i < resetCount; ++i) r[resets[i]] = start[resets[i]];
        for (int32_t n = 0; n < 3; ++n)
            if (random[n]) r[6 + n] = FilterRandom(inputs.RandomKey, x, y, n);
        r[19] = static_cast<float>(x);
        r[20] = static_cast<float>(y);
        const ColorQuad& own = source(x, y);
        r[1] = own.Alpha;
        r[2] = own.Red;
        r[3] = own.Green;
        r[4] = own.Blue;
        bool outOfSteps = false;
        // Each pixel starts from the flags the previous pixel left.
        flags = RunSlots(program.Slots.data(), count, r.data(), reinterpret_cast<const uint8_t*>(&own), flags, &outOfSteps,
                         &sampler);
        ++steps.Ran;
        // The bool adds 1 when this pixel ended on the step budget.
        steps.OutOfSteps += outOfSteps;

        ColorQuad& pixel = target(x, y);
        const float keep = 1.0f - weight;
        const ColorQuad result{MixChannel(weight, keep, r[4], pixel.Blue), MixChannel(weight, keep, r[3], pixel.Green),
                               MixChannel(weight, keep, r[2], pixel.Red), MixChannel(weight, keep, r[1], pixel.Alpha)};
        // The pixel is written, and changed set, only when the mixed result differs from the old
        // pixel.
        if (result != pixel) {
            pixel = result;
            changed = true;
        }
    }
    compareFlags = flags;
    return changed;
}

}  // namespace

std::array<float, 100> StartingRegisters(const FilterInputs& inputs)
{
    // Registers not set below start at 0. Parameters are applied last, so a parameter on any
    // register from 1 to 99 overrides the values set above it.
    std::array<float, 100> r{};
    r[9] = static_cast<float>(inputs.ImageWidth);
    r[10] = static_cast<float>(inputs.ImageHeight);
    r[11] = inputs.Primary.Alpha;
    r[12] = inputs.Primary.Red;
    r[13] = inputs.Primary.Green;
    r[14] = inputs.Primary.Blue;
    r[15] = inputs.Secondary.Alpha;
    r[16] = inputs.Secondary.Red;
    r[17] = inputs.Secondary.Green;
    r[18] = inputs.Secondary.Blue;
    r[21] = 3.1415f;
    r[22] = static_cast<float>(3.1415 / 180.0);
    for (const ParameterSetting& setting : inputs.Parameters)
        if (setting.Register >= 1 && setting.Register <= 99) r[static_cast<size_t>(setting.Register)] = setting.Value;
    return r;
}

std::vector<ParameterSetting> ParameterSettings(const std::vector<FilterParameter>& parameters,
                                                const std::vector<float>& values)
{
    std::vector<ParameterSetting> settings;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const FilterParameter& p = parameters[i];
        // values[i] == values[i] is false only for NaN, so a NaN value falls back to the default.
        // For example, 250 on a range of -100 to 100 is held at 100.
        const bool given = i < values.size() && values[i] == values[i];
        settings.push_back({p.Register, given ? std::clamp(values[i], p.Min, p.Max) : p.Default});
    }
    return settings;
}

ReadyProgram MakeReadyProgram(const FilterRecord& program, const PixelGrid& source)
{
    return MakeReadyProgram(PrepareSlots(program, source), AnalyseProgram(program));
}

ReadyProgram MakeReadyProgram(std::vector<PreparedSlot> slots, ProgramAnalysis analysis)
{
    return MakeReadyProgram(std::move(slots), std::move(analysis), RequestedEngine());
}

ReadyProgram MakeReadyProgram(std::vector<PreparedSlot> slots, ProgramAnalysis analysis, EngineKind engine)
{
    ReadyProgram ready{std::move(slots), std::move(analysis), nullptr, nullptr};
    // Machine code is built only for a program that runs batched when Jit is requested. If none
    // comes back, the strip layout below is made instead.
    if (RunsBatched(ready.Analysis) && engine == EngineKind::Jit)
        ready.Jit = BuildJitProgram(ready.Slots, ready.Analysis);
    if (RunsBatched(ready.Analysis) && !ready.Jit) ready.Strips = MakeStripPlan(ready.Slots, ready.Analysis);
    return ready;
}

bool RunFilterRange(const ReadyProgram& program, const FilterInputs& inputs, const FilterGrids& grids,
                    const PixelRect& rect, int64_t first, int64_t last, int32_t& compareFlags, bool scalarOnly,
                    StepBudgetCount* steps)
{
    // The range is clamped to the rect: first -5 with last past the end becomes 0 .. Count().
    first = std::max<int64_t>(first, 0);
    last = std::min(last, rect.Count());
    if (first >= last || !GridsCover(program.Analysis, inputs, grids, rect)) return false;
    // Requesting scalar, the scalarOnly flag or a program that does not run batched all lead to
    // the scalar loop at the end.
    if (!scalarOnly && RequestedEngine() != EngineKind::Scalar && RunsBatched(program.Analysis)) {
        // The generated code runs eight pixels of a row a step: a range spanning fewer
        // columns than that goes up its columns on the batched path instead.
        if (program.Jit && ColumnsSpanned(rect.Rows(), first, last) >= JitPixelsAStep) {
            // Pixels the machine code hands back run one at a time on the scalar path, with the
            // same flags passed through, and only their budget overruns are added.
            const JitPixelFallback fallback = [&](int64_t pixel, int32_t& flags, int64_t& outOfSteps) {
                StepBudgetCount counted;
                const bool changed = RunScalarRange(program, inputs, grids, rect, pixel, pixel + 1, flags, counted);
                outOfSteps += counted.OutOfSteps;
                return changed;
            };
            int64_t outOfSteps = 0;
            const bool changed =
                RunJitRange(*program.Jit, inputs, grids, rect, first, last, compareFlags, fallback, outOfSteps);
            if (steps) {
                // Every pixel of the range is counted as run here, whatever its weight.
                steps->Ran += last - first;
                steps->OutOfSteps += outOfSteps;
            }
            return changed;
        }
        int64_t outOfSteps = 0;
        const bool changed = RunBatchedRange(program, inputs, grids, rect, first, last, compareFlags, outOfSteps);
        if (steps) {
            steps->Ran += last - first;
            steps->OutOfSteps += outOfSteps;
        }
        return changed;
    }
    StepBudgetCount counted;
    // Here counted.Ran holds only the pixels whose weight was above 0.
    const bool changed = RunScalarRange(program, inputs, grids, rect, first, last, compareFlags, counted);
    if (steps) {
        steps->Ran += counted.Ran;
        steps->OutOfSteps += counted.OutOfSteps;
    }
    return changed;
}

bool RunFilterOverRect(const FilterRecord& program, const FilterInputs& inputs, const FilterGrids& grids,
                       const PixelRect& rect, int32_t& compareFlags)
{
    if (!grids.Source) return false;
    // Without a source grid nothing is prepared; otherwise a ready program is built for this call
    // and runs the whole rect.
    return RunFilterRange(MakeReadyProgram(program, *grids.Source), inputs, grids, rect, 0, rect.Count(), compareFlags);
}
