#include "filters/ApplyFilter.h"

#include "state/DocumentCommands.h"
#include "document/Rounding.h"
#include "state/Shell.h"
#include "state/Operation.h"
#include "state/View.h"
#include "filters/FilterRandom.h"
#include "filters/FilterRange.h"
#include "filters/Interpreter.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// The grids a run reads and writes; if a handler run during a yield replaced any of them,
// the run must stop rather than write into freed memory.
struct GridIdentity {
    const void* Image;
    const void* Source;
    const void* Mask;
    bool operator==(const GridIdentity&) const = default;
};

GridIdentity IdentityOf(const AppState& state)
{
    return {state.ImagePixels.Data(), state.SourcePixels.Data(), state.SelectionMask.Data()};
}

bool GridsFitPicture(const AppState& state, const FilterRunOptions& options)
{
    const int32_t w = state.ImageWidth, h = state.ImageHeight;
    const PixelGrid& image = state.ImagePixels;
    const PixelGrid& source = state.SourcePixels;
    const WeightGrid& mask = state.SelectionMask;
    return w >= 0 && h >= 0 && !image.Empty() && image.LowX == 0 && image.HighX == w && image.LowY == 0 &&
           image.HighY == h && !source.Empty() && source.LowX == -9 && source.HighX == w + 9 &&
           source.LowY == -9 && source.HighY == h + 9 &&
           (!options.UseSelection ||
            (!mask.Empty() && mask.LowX <= 0 && mask.HighX >= w && mask.LowY <= 0 && mask.HighY >= h));
}

// The first chunk is small, so a program that takes long per pixel still yields soon;
// later chunks are sized from the time the last one took.
constexpr int64_t FirstChunk = 16;
constexpr int64_t MostGrowth = 8;

// 1234567 as "1,234,567".
std::string Grouped(int64_t n)
{
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > (digits[0] == '-' ? 1 : 0); i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

// Whether the run goes on after its first pixels all ended on the step budget.
bool GoesOnAsRunaway(Shell& ui, RunawayRun runaway)
{
    switch (runaway) {
    case RunawayRun::KeepGoing: return true;
    case RunawayRun::Stop: return false;
    case RunawayRun::Ask: break;
    }
    return ui.ShowMessage("The first " + Grouped(RunawayJudgedPixels) + " pixels all ended on the step budget: " +
                              RunawayText() + ", and the run may take very long.\n\nStop the run?",
                          "Apply Filter", MessageButtons::YesNo) != MessageAnswer::Yes;
}

int64_t NextChunk(int64_t chunk, Clock::duration took, std::chrono::nanoseconds interval)
{
    // Half the interval per chunk: a yield comes at most about one interval late.
    const double perPixel = std::max<double>(std::chrono::duration<double, std::nano>(took).count(), 1.0) /
                            static_cast<double>(chunk);
    const double fits = std::chrono::duration<double, std::nano>(interval).count() / 2 / perPixel;
    return std::clamp<int64_t>(static_cast<int64_t>(fits), 1, chunk * MostGrowth);
}

// The values a run takes: those the caller gives, else the ones last chosen for this
// filter, else the defaults.
std::vector<ParameterSetting> ChosenSettings(const AppState& state, const FilterRecord& record,
                                             const FilterRunOptions& options)
{
    if (options.ParameterValues) return ParameterSettings(record.Parameters, *options.ParameterValues);
    const auto chosen = state.ParameterChoices.find(record.Name);
    return ParameterSettings(record.Parameters, chosen == state.ParameterChoices.end() ? std::vector<float>{} : chosen->second);
}

}  // namespace

ColorQuad PackColorQuad(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
{
    return ColorQuad{blue, green, red, alpha};
}

void SeedFilterRandom(AppState& state)
{
    const uint64_t seed = state.FixedRandomSeed
                              ? *state.FixedRandomSeed
                              : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    state.FilterRun.RandomKey = RandomKey(seed);
}

void ApplyChosenValues(AppState& state, int16_t filterIndex, const std::vector<float>& values, uint32_t seed)
{
    if (filterIndex <= 0 || filterIndex > static_cast<int32_t>(state.FilterTable.size())) return;
    state.ParameterChoices[state.FilterTable[filterIndex - 1].Name] = values;
    const std::optional<uint32_t> kept = std::exchange(state.FixedRandomSeed, seed);
    FilterRunOptions options;
    options.ParameterValues = values;
    ApplyFilter(state, filterIndex, options);
    state.FixedRandomSeed = kept;
}

void PrepareRegisters(AppState& state)
{
    FilterRunState& run = state.FilterRun;
    FilterInputs inputs{state.ImageWidth, state.ImageHeight, state.PrimaryColor, state.SecondaryColor, 0, {}};
    for (const auto& [reg, value] : run.Parameters) inputs.Parameters.push_back({reg, value});
    const std::array<float, 100> start = StartingRegisters(inputs);
    std::copy(start.begin() + 1, start.end(), run.FilterRegisters.begin() + 1);
    for (int32_t n = 0; n < 3; ++n) run.FilterRegisters[6 + n] = FilterRandom(run.RandomKey, run.CurrentX, run.CurrentY, n);
    run.FilterRegisters[19] = static_cast<float>(run.CurrentX);
    run.FilterRegisters[20] = static_cast<float>(run.CurrentY);
}

std::string RunawayText()
{
    return "the program does not finish within " + Grouped(MaxStepsPerPixel) + " steps per pixel";
}

std::string StepBudgetText(int64_t count)
{
    return Grouped(count) + (count == 1 ? " pixel" : " pixels") + " ended on the step budget of " +
           Grouped(MaxStepsPerPixel) + " steps per pixel before the program finished; " +
           (count == 1 ? "its result is" : "their results are") + " what the program had computed by then.";
}

void ApplyFilter(AppState& state, int16_t filterIndex) { ApplyFilter(state, filterIndex, FilterRunOptions{}); }

namespace {

// What a run works on, made ready once before its first chunk.
struct PreparedRun {
    ReadyProgram Program;
    FilterInputs Inputs;
    FilterGrids Grids;
    PixelRect Rect;
};

PreparedRun PrepareRun(AppState& state, const FilterRecord& record, const FilterRunOptions& options)
{
    FilterRunState& run = state.FilterRun;
    PrepareFilterProgram(run, record, state.SourcePixels);
    // A program that reads no pixel operand reads each pixel only for its own run, before
    // writing it: the picture serves as its own source and needs no copy.
    const bool copies = run.Analysis.ReadsPixels;
    if (copies) CopyImageIntoSource(state);
    PreparedRun prepared{MakeReadyProgram(run.Program, run.Analysis,
                                          run.BatchedOnly ? EngineKind::Batched : RequestedEngine()),
                         FilterInputs{state.ImageWidth, state.ImageHeight, state.PrimaryColor, state.SecondaryColor,
                                      run.RandomKey, ChosenSettings(state, record, options)},
                         FilterGrids{copies ? &state.SourcePixels : &state.ImagePixels,
                                     options.UseSelection ? &state.SelectionMask : nullptr, &state.ImagePixels},
                         PixelRect{0, 0, state.ImageWidth, state.ImageHeight}};
    run.Parameters.clear();
    for (const ParameterSetting& setting : prepared.Inputs.Parameters)
        run.Parameters.emplace_back(setting.Register, setting.Value);
    return prepared;
}

// Chunks of pixels in the documented order, each run whole (on every core when the program
// allows it) before the next; the yields come between chunks, so a Cancel leaves every
// pixel before some point filtered and every one after it untouched. Whether a pixel changed.
bool RunInChunks(AppState& state, const PreparedRun& prepared, const FilterRunOptions& options, StepBudgetCount& steps)
{
    Shell& ui = *state.Ui;
    FilterRunState& run = state.FilterRun;
    const GridIdentity identity = IdentityOf(state);
    const int32_t width = state.ImageWidth;
    const int64_t total = prepared.Rect.Count(), rows = prepared.Rect.Rows();
    bool changed = false;
    int64_t done = 0;
    int64_t chunk = run.ChunkPixels > 0 ? run.ChunkPixels : FirstChunk;
    Clock::time_point lastYield = Clock::now();
    while (done < total) {
        // A chunk sized by the clock ends where the first pixels are judged.
        const int64_t judgedAt = done < RunawayJudgedPixels && run.ChunkPixels <= 0 ? RunawayJudgedPixels : total;
        const int64_t end = std::min({total, done + chunk, judgedAt});
        const Clock::time_point started = Clock::now();
        changed |= RunFilterRange(prepared.Program, prepared.Inputs, prepared.Grids, prepared.Rect, done, end,
                                  run.CompareFlags, run.ScalarOnly, &steps);
        const int64_t ran = end - done;
        const bool judged = done < RunawayJudgedPixels && end >= RunawayJudgedPixels;
        done = end;
        run.CurrentX = static_cast<int32_t>((done - 1) / rows);
        run.CurrentY = static_cast<int32_t>((done - 1) % rows);
        const Clock::time_point now = Clock::now();
        if (run.ChunkPixels <= 0) chunk = NextChunk(ran, now - started, run.YieldInterval);
        if (judged && done < total && steps.Ran > 0 && steps.OutOfSteps == steps.Ran &&
            !GoesOnAsRunaway(ui, options.Runaway)) {
            run.StoppedAsRunaway = true;
            break;
        }
        if (done < total && now - lastYield >= run.YieldInterval) {
            ui.DoEvents();
            lastYield = Clock::now();
            if (state.CancelRequested || IdentityOf(state) != identity || !state.ImageLoaded) break;
            ui.SetProgressWidth(width == 0 ? 0 : RoundToInt(static_cast<double>(ui.ProgressBarWidth()) * run.CurrentX / width));
        }
    }
    return changed;
}

}  // namespace

void ApplyFilter(AppState& state, int16_t filterIndex, const FilterRunOptions& options)
{
    if (!state.ImageLoaded || filterIndex <= 0 || filterIndex > state.FilterCount ||
        filterIndex > static_cast<int32_t>(state.FilterTable.size()) || !GridsFitPicture(state, options) ||
        state.FilterTable[filterIndex - 1].Missing)
        return;
    Shell& ui = *state.Ui;
    FilterRunState& run = state.FilterRun;
    Operation change(state, "Filter: " + state.FilterTable[filterIndex - 1].Name,
                     options.TakeUndo ? OperationStep::Picture : OperationStep::None, OperationYields::Later);
    if (!change.Started()) return;
    SeedFilterRandom(state);
    run.CurrentFilterIndex = filterIndex;
    ui.ShowPanel(Panel::Progress, true);
    ui.ShowPanel(Panel::Marking, false);
    ui.SetProgressWidth(0);
    change.Yielding();

    // The library may be reloaded while the run yields; the run keeps its own copy.
    const PreparedRun prepared = PrepareRun(state, state.FilterTable[filterIndex - 1], options);
    StepBudgetCount steps;
    run.PixelsOutOfSteps = 0;
    run.StoppedAsRunaway = false;
    run.Running = true;
    const bool changed = RunInChunks(state, prepared, options, steps);
    run.Running = false;
    run.PixelsOutOfSteps = steps.OutOfSteps;
    // Filtered pixels are a change the save question must know about; a cancelled run is
    // a step too, holding what it changed.
    change.End();
    if (!options.TakeUndo && changed) state.ImageSaved = false;
    Redraw(state);
    ui.ShowPanel(Panel::Progress, false);
    // A loop that never ends is cut short by the budget; the user must not take the
    // results for a finished run.
    if (options.Runaway == RunawayRun::Ask && steps.OutOfSteps > 0 && !run.StoppedAsRunaway)
        ui.ShowMessage(StepBudgetText(steps.OutOfSteps), "Apply Filter", MessageButtons::Ok);
}
