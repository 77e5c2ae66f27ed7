#pragma once
#include "app/AppState.h"

#include <cstdint>

// Runs filter filterIndex (1..FilterCount) over every selected pixel of the picture, mixed
// into the old pixel by its selection weight, with an undo snapshot, the progress strip and
// Cancel. Does nothing without a picture, for index 0 or an index beyond the table, and
// while another long loop is running.
void ApplyFilter(AppState& state, int16_t filterIndex);

// What a run of the command-line tool leaves out.
struct FilterRunOptions {
    bool TakeUndo = true;      // false: no undo snapshot (nothing could take the run back)
    bool UseSelection = true;  // false: every pixel has weight 1; SelectionMask is not read
};

// ApplyFilter with some of its work left out.
void ApplyFilter(AppState& state, int16_t filterIndex, const FilterRunOptions& options);

// Sets every register for the pixel at FilterRun.CurrentX, CurrentY (registers 1 to 4 are
// left 0: the caller puts the pixel's channels there). The runs themselves set only the
// registers a program reads, to these same values.
void PrepareRegisters(AppState& state);

// The pixel with those channels, in memory order Blue, Green, Red, Alpha.
ColorQuad PackColorQuad(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);

// Keys rand1..rand3 of the next run from FixedRandomSeed when set, else the time of day.
void SeedFilterRandom(AppState& state);
