#pragma once
#include "state/AppState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Runs filter filterIndex (1..FilterCount) over every selected pixel of the picture, mixed
// into the old pixel by its selection weight, with an undo snapshot, the progress strip and
// Cancel. Does nothing without a picture, for index 0 or an index beyond the table, and
// while another long loop is running.
void ApplyFilter(AppState& state, int16_t filterIndex);

// What is done when the first RunawayJudgedPixels pixels of a run all ended on the step
// budget: the program most likely loops without end, and the run would take hours.
enum class RunawayRun {
    Ask,        // ask the user whether to stop; after the run, say how many pixels ended so
    Stop,       // stop the run there, as Cancel does, and leave the telling to the caller
    KeepGoing,  // run on; the caller tells
};
inline constexpr int64_t RunawayJudgedPixels = 1000;

// What a run of the command-line tool leaves out or does otherwise.
struct FilterRunOptions {
    bool TakeUndo = true;      // false: no undo snapshot (nothing could take the run back)
    bool UseSelection = true;  // false: every pixel has weight 1; SelectionMask is not read
    RunawayRun Runaway = RunawayRun::Ask;
    // The parameters' values in the order the filter declares them; without them, those last
    // chosen for the filter (AppState::ParameterChoices), else the defaults.
    std::optional<std::vector<float>> ParameterValues;
};

// "the program does not finish within 1,000,000 steps per pixel"
std::string RunawayText();
// What the window says after a run in which count pixels ended on the step budget.
std::string StepBudgetText(int64_t count);

// ApplyFilter with some of its work left out.
void ApplyFilter(AppState& state, int16_t filterIndex, const FilterRunOptions& options);

// ApplyFilter with parameter values chosen by the user, who saw them previewed with seed:
// the values become the filter's last choice (ParameterChoices), and rand1..rand3 are
// keyed by seed for this run only, so the picture becomes what the preview showed.
void ApplyChosenValues(AppState& state, int16_t filterIndex, const std::vector<float>& values, uint32_t seed);

// Sets every register for the pixel at FilterRun.CurrentX, CurrentY (registers 1 to 4 are
// left 0: the caller puts the pixel's channels there). The runs themselves set only the
// registers a program reads, to these same values.
void PrepareRegisters(AppState& state);

// The pixel with those channels, in memory order Blue, Green, Red, Alpha.
ColorQuad PackColorQuad(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);

// Keys rand1..rand3 of the next run from FixedRandomSeed when set, else the time of day.
void SeedFilterRandom(AppState& state);
