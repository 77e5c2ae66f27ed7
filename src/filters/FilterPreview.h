#pragma once
#include "app/AppState.h"
#include "filters/FilterProgram.h"

#include <atomic>
#include <cstdint>

// A rectangle of picture pixels, bounds included, y counted from the bottom row.
struct PictureRect {
    int32_t Left = 0, Bottom = 0, Right = -1, Top = -1;
    bool Empty() const { return Right < Left || Top < Bottom; }
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// What a preview run reads, copied from the document on the user-interface thread so that
// the run can go on beside it while the document changes.
struct PreviewInput {
    PixelGrid Source;    // Area and a 9-pixel border: picture pixels, zero beyond the picture
    PictureRect Area;
    int32_t Step = 1;  // every Step-th column and row of Area is filtered, from its bottom left
    WeightGrid Weights;  // the selection weight of each filtered pixel, by its column and row
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;
    ColorQuad PrimaryColor;
    ColorQuad SecondaryColor;
    uint32_t Seed = 0;
};

// The part of the picture the canvas shows at the current zoom and offset; empty without
// a picture or when it lies wholly off the canvas.
PictureRect VisiblePictureRect(const AppState& state);

// How many picture pixels one canvas pixel stands for, as a whole step: 1 from zoom 1 up.
int32_t PreviewStep(float zoom);

// Copies what a preview of the visible part needs; false when nothing of the picture shows.
bool CapturePreviewInput(const AppState& state, uint32_t seed, PreviewInput& input);

// Runs program for every Step-th pixel of input.Area (from its bottom-left corner) as
// ApplyFilter would, mixed by the selection weight: result(i, j) is the new colour of
// pixel (Area.Left + i * Step, Area.Bottom + j * Step). Random numbers come from Seed.
// Reads and writes nothing else; false (result incomplete) once cancel is set.
bool RunFilterPreview(const FilterRecord& program, const PreviewInput& input, PixelGrid& result,
                      const std::atomic<bool>& cancel);

// True when the program reads rand1, rand2 or rand3.
bool ProgramReadsRandom(const FilterRecord& program);
