#pragma once
#include "state/AppState.h"
#include "document/PixelRect.h"
#include "state/FilterProgram.h"
#include "filters/FilterRange.h"

#include <atomic>
#include <cstdint>
#include <vector>

// What a preview run reads, copied from the document on the user-interface thread so that
// the run can go on beside it while the document changes. The preview filters exactly the
// pixels the canvas draws: sample (i, j) is pixel (SampleColumns[i], SampleRows[j]), both
// lists ascending within Area; the grids below keep it at (Area.Left + i, Area.Bottom + j),
// which is the pixel itself when the samples are every pixel of Area (zoom 1 and more).
struct PreviewInput {
    PixelRect Area;
    std::vector<int32_t> SampleColumns;
    std::vector<int32_t> SampleRows;
    int32_t Columns = 0;  // samples across
    int32_t Rows = 0;     // samples up
    // Dense: Source holds the pixels of Area and a 9-pixel border by their picture
    // coordinates, zero beyond the picture, as SourcePixels does (needed when the program
    // reads neighbours). Otherwise it holds only the samples.
    bool Dense = true;
    PixelGrid Source;
    WeightGrid Weights;  // the selection weight of each sample
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;
    ColorQuad PrimaryColor;
    ColorQuad SecondaryColor;
    uint32_t Seed = 0;
    std::vector<ParameterSetting> Parameters;  // the program's, as chosen (else its defaults)

    // True when the samples are every pixel of Area.
    bool Whole() const { return Columns == Area.Columns() && Rows == Area.Rows(); }
};

// The part of the picture the canvas shows at the current zoom and offset; empty without
// a picture or when it lies wholly off the canvas.
PixelRect VisiblePictureRect(const AppState& state);

// Copies what a preview of program over the visible part needs; false when nothing of the
// picture shows. Only the samples are copied when the program reads no neighbours.
bool CapturePreviewInput(const AppState& state, const FilterRecord& program, uint32_t seed, PreviewInput& input);

// Runs program for every sample as ApplyFilter would run it for that pixel, mixed by the
// selection weight: result(Area.Left + i, Area.Bottom + j) is the new colour of sample
// (i, j), so the canvas can show each pixel it draws as Apply Filter leaves it. rand1..rand3
// are those a run seeded with Seed gives the pixel. Reads and writes nothing else; false
// (result incomplete) once cancel is set.
bool RunFilterPreview(const FilterRecord& program, const PreviewInput& input, PixelGrid& result,
                      const std::atomic<bool>& cancel);

// True when the program reads rand1, rand2 or rand3.
bool ProgramReadsRandom(const FilterRecord& program);
// True when the program reads pixels around the one it filters.
bool ProgramReadsNeighbours(const FilterRecord& program);
