/*
 * Copies from the document what a preview needs, then runs a filter program over exactly the
 * pixels the canvas draws, away from the user-interface thread. CapturePreviewInput builds the
 * sample lists, the selection weights and either the sampled pixels alone or a bordered dense
 * block of the picture. RunFilterPreview checks that layout, then takes one of two paths. Whole or
 * place-free samples go through RunFilterRange as an ordinary run; otherwise each drawn pixel is
 * interpreted with its own picture place and random numbers, on several threads when pixels do not
 * depend on each other. Both sides keep sample (i, j) at (Area.Left + i, Area.Bottom + j).
 */
#include "filters/FilterPreview.h"

#include "document/Rounding.h"
#include "state/View.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterRandom.h"
#include "filters/FilterRange.h"
#include "filters/Interpreter.h"
#include "filters/OpenMp.h"
#include "filters/PixelMix.h"
#include "filters/AnalyseProgram.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace {

// The same 9-pixel zero border the header gives SourcePixels, so pixel operands reaching past the
// area read zeros there.
constexpr int32_t Border = 9;
// Columns run between two looks at the cancel flag.
constexpr int64_t ColumnsBetweenLooks = 32;

}  // namespace

PixelRect VisiblePictureRect(const AppState& state)
{
    const DrawnPixels drawn = PixelsOnCanvas(state);
    if (drawn.Columns.empty()) return {};
    return PixelRect{drawn.Columns.front(), drawn.Rows.front(), drawn.Columns.back(), drawn.Rows.back()};
}

bool CapturePreviewInput(const AppState& state, const FilterRecord& program, uint32_t seed, PreviewInput& input)
{
    DrawnPixels drawn = PixelsOnCanvas(state);
    // Everything is built into captured and moved into input only at the end, so a false return
    // leaves input as it was.
    if (drawn.Columns.empty() || state.SelectionMask.Empty()) return false;
    PreviewInput captured;
    const PixelRect area{drawn.Columns.front(), drawn.Rows.front(), drawn.Columns.back(), drawn.Rows.back()};
    captured.Area = area;
    captured.Columns = static_cast<int32_t>(drawn.Columns.size());
    captured.Rows = static_cast<int32_t>(drawn.Rows.size());
    captured.SampleColumns = std::move(drawn.Columns);
    captured.SampleRows = std::move(drawn.Rows);
    // A program that samples reads anywhere: the whole picture is captured for it.
    const bool samples = AnalyseProgram(program).SamplesAnywhere;
    // Dense when the samples are every pixel, or when the program reads around its pixel or
    // samples anywhere; only then is a block of the picture needed rather than the samples alone.
    captured.Dense = captured.Whole() || ProgramReadsNeighbours(program) || samples;
    captured.ImageWidth = state.ImageWidth;
    captured.ImageHeight = state.ImageHeight;
    captured.PrimaryColor = state.PrimaryColor;
    captured.SecondaryColor = state.SecondaryColor;
    captured.Seed = seed;
    // Samples are packed from Area.Left and Area.Bottom, not spread over Area. For example, an
    // area of x 0..99 with 25 columns drawn gives lastI = 24, so Weights spans 0..24.
    const int32_t lastI = area.Left + captured.Columns - 1, lastJ = area.Bottom + captured.Rows - 1;
    if (!captured.Weights.Allocate(area.Left, lastI, area.Bottom, lastJ)) return false;
    const PixelGrid& image = state.ImagePixels;
    const WeightGrid& mask = state.SelectionMask;
    if (captured.Dense) {
        // Widened to take in 0..ImageWidth and 0..ImageHeight. For example, area x 40..60 in a
        // picture 200 wide reads x 0..200, so a sampling program finds the whole picture.
        const PixelRect read = samples ? PixelRect{std::min(area.Left, 0), std::min(area.Bottom, 0),
                                                   std::max(area.Right, state.ImageWidth), std::max(area.Top, state.ImageHeight)}
                                       : area;
        if (!captured.Source.Allocate(read.Left - Border, read.Right + Border, read.Bottom - Border, read.Top + Border))
            return false;
        // Rows of the picture within the bordered rectangle, copied whole; the rest stays
        // zero as the border of SourcePixels is.
        const int32_t x0 = std::max(image.LowX, captured.Source.LowX);
        const int32_t x1 = std::min(image.HighX, captured.Source.HighX);
        const int32_t y0 = std::max(image.LowY, captured.Source.LowY);
        const int32_t y1 = std::min(image.HighY, captured.Source.HighY);
        // The x0 <= x1 test skips every row when the picture and the bordered block share no
        // columns.
        for (int32_t y = y0; y <= y1 && x0 <= x1; ++y)
            std::copy(&image(x0, y), &image(x0, y) + (x1 - x0 + 1), &captured.Source(x0, y));
    } else if (!captured.Source.Allocate(area.Left, lastI, area.Bottom, lastJ)) {
        return false;
    }
    for (int32_t j = 0; j < captured.Rows; ++j)
        for (int32_t i = 0; i < captured.Columns; ++i) {
            const int32_t x = captured.SampleColumns[i], y = captured.SampleRows[j];
            // Samples outside the mask get weight 0, so the run leaves them as they were.
            captured.Weights(area.Left + i, area.Bottom + j) = mask.Contains(x, y) ? mask(x, y) : 0.0f;
            if (!captured.Dense) captured.Source(area.Left + i, area.Bottom + j) = image(x, y);
        }
    input = std::move(captured);
    return true;
}

bool RunFilterPreview(const FilterRecord& program, const PreviewInput& input, PixelGrid& result,
                      const std::atomic<bool>& cancel)
{
    const PixelRect& area = input.Area;
    const int32_t columns = input.Columns, rows = input.Rows;
    // Accepts a list only when it is non-empty, has exactly size entries, lies within low..high
    // and rises strictly: sorted with no two equal neighbours.
    const auto inOrderWithin = [](const std::vector<int32_t>& list, size_t size, int32_t low, int32_t high) {
        return list.size() == size && size > 0 && list.front() >= low && list.back() <= high &&
               std::is_sorted(list.begin(), list.end()) && std::adjacent_find(list.begin(), list.end()) == list.end();
    };
    if (area.Empty() || !inOrderWithin(input.SampleColumns, size_t(columns), area.Left, area.Right) ||
        !inOrderWithin(input.SampleRows, size_t(rows), area.Bottom, area.Top))
        return false;
    // Sample (i, j) lives at (Area.Left + i, Area.Bottom + j) in Weights, result and, when
    // not dense, Source.
    const PixelRect samples{area.Left, area.Bottom, area.Left + columns - 1, area.Bottom + rows - 1};
    // Checking the two opposite corners of the packed rectangle is enough for the rectangular
    // grids to hold every cell the loops below touch.
    if (!input.Weights.Contains(samples.Left, samples.Bottom) || !input.Weights.Contains(samples.Right, samples.Top) ||
        !input.Source.Contains(samples.Left, samples.Bottom) || !input.Source.Contains(samples.Right, samples.Top))
        return false;
    if (!result.Allocate(samples.Left, samples.Right, samples.Bottom, samples.Top)) return false;
    // With no parameters chosen, ParameterSettings with no values gives each parameter its
    // default.
    const FilterInputs inputs{input.ImageWidth, input.ImageHeight, input.PrimaryColor, input.SecondaryColor,
                              RandomKey(input.Seed),
                              input.Parameters.empty() ? ParameterSettings(program.Parameters) : input.Parameters};
    int32_t flags = 0;

    const ProgramAnalysis analysis = AnalyseProgram(program);
    // A program that reads neither its pixel's place nor the random numbers of that place
    // gives a sample what it gives the pixel it stands for: the samples are a picture of
    // their own, run as a filter run does.
    const bool readsPlace = analysis.Reads[6] || analysis.Reads[7] || analysis.Reads[8] || analysis.Reads[19] ||
                            analysis.Reads[20];
    // Place-free samples on a non-dense grid can run as a plain picture at their packed places.
    // Result is filled with the old pixels first, since RunFilterRange mixes into Target and
    // leaves weight-0 pixels untouched.
    if (input.Whole() || (!input.Dense && !readsPlace)) {
        // Every pixel of the area, as a filter run does it, in parts between looks at cancel.
        for (int32_t y = samples.Bottom; y <= samples.Top; ++y)
            std::copy(&input.Source(samples.Left, y), &input.Source(samples.Left, y) + columns, &result(samples.Left, y));
        const ReadyProgram ready = MakeReadyProgram(program, input.Source);
        const FilterGrids grids{&input.Source, &input.Weights, &result};
        // Pixel k of the run is column k / rows, so a part of Rows() * 32 pixels is 32 whole
        // columns; with 100 rows a part is 3200 pixels.
        const int64_t count = samples.Count(), part = samples.Rows() * ColumnsBetweenLooks;
        for (int64_t first = 0; first < count; first += part) {
            if (cancel.load(std::memory_order_relaxed)) return false;
            RunFilterRange(ready, inputs, grids, samples, first, std::min(count, first + part), flags);
        }
        // A cancel that arrives during the last part still yields false, though result is then
        // complete.
        return !cancel.load(std::memory_order_relaxed);
    }

    // Zoomed out: the pixels drawn, each with its own place, random numbers and neighbours.
    // Pixels whose results do not hang on each other run on every core.
    const std::vector<PreparedSlot> slots = PrepareSlots(program, input.Source);
    const PictureSampler sampler = PictureSampler::Over(input.Source, input.ImageWidth, input.ImageHeight);
    const std::array<float, 100> starting = StartingRegisters(inputs);
    const int32_t slotCount = static_cast<int32_t>(slots.size());
    const bool independent = RunsBatched(analysis);
    std::atomic<bool> stopped{false};
    PICTAVO_OMP(omp parallel for schedule(dynamic, 1) if (independent))
    for (int32_t i = 0; i < columns; ++i) {
        // Iterations skip rather than break, since an OpenMP loop cannot be left early; stopped
        // lets every thread skip quickly once one has seen cancel.
        if (stopped.load(std::memory_order_relaxed) || cancel.load(std::memory_order_relaxed)) {
            stopped = true;
            continue;
        }
        std::array<float, 100> registers{};
        float* const r = registers.data();
        int32_t columnFlags = independent ? 0 : flags;
        const int32_t x = input.SampleColumns[i];
        for (int32_t j = 0; j < rows; ++j) {
            const int32_t y = input.SampleRows[j];
            // A dense Source is indexed by picture place, a packed one by sample place.
            const int32_t cellX = input.Dense ? x : samples.Left + i, cellY = input.Dense ? y : samples.Bottom + j;
            const ColorQuad old = input.Source(cellX, cellY);
            ColorQuad& out = result(samples.Left + i, samples.Bottom + j);
            out = old;
            const float weight = input.Weights(samples.Left + i, samples.Bottom + j);
            // The negated test also skips a NaN weight, leaving the old colour in out.
            if (!(weight > 0)) continue;
            // Every register is set back to its starting value for each sample.
            registers = starting;
            r[1] = old.Alpha;
            r[2] = old.Red;
            r[3] = old.Green;
            r[4] = old.Blue;
            // Random numbers and place come from the sample's real picture coordinates (x, y), not
            // its packed cell, so they match what a run with the same seed gives that pixel.
            for (int32_t n = 0; n < 3; ++n) r[6 + n] = FilterRandom(inputs.RandomKey, x, y, n);
            r[19] = static_cast<float>(x);
            r[20] = static_cast<float>(y);
            columnFlags = RunSlots(slots.data(), slotCount, r,
                                   reinterpret_cast<const uint8_t*>(&input.Source(cellX, cellY)), columnFlags, nullptr,
                                   &sampler);
            // The result is mixed into the old colour by the selection weight: weight 1 takes it
            // whole, and 0.25 takes a quarter of it.
            const float keep = 1.0f - weight;
            out = PackColorQuad(MixChannel(weight, keep, r[1], old.Alpha), MixChannel(weight, keep, r[2], old.Red),
                                MixChannel(weight, keep, r[3], old.Green), MixChannel(weight, keep, r[4], old.Blue));
        }
        if (!independent) flags = columnFlags;
    }
    return !stopped.load() && !cancel.load(std::memory_order_relaxed);
}

bool ProgramReadsRandom(const FilterRecord& program)
{
    const auto isRandom = [](const FilterOperand& operand) {
        // Counts only register operands (Kind 1) numbered 6 to 8; any other way of reaching those
        // registers is not detected.
        return operand.Kind == 1 && operand.Register >= 6 && operand.Register <= 8;
    };
    for (const FilterInstruction& instruction : program.Instructions)
        if (isRandom(instruction.Operand1) || isRandom(instruction.Operand2)) return true;
    return false;
}

bool ProgramReadsNeighbours(const FilterRecord& program)
{
    // Any operand of Kind 3 in any slot counts, even in a slot that is never reached.
    for (const FilterInstruction& instruction : program.Instructions)
        if (instruction.Operand1.Kind == 3 || instruction.Operand2.Kind == 3) return true;
    return false;
}
