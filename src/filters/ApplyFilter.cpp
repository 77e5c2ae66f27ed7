#include "filters/ApplyFilter.h"

#include "app/Document.h"
#include "app/Rounding.h"
#include "app/Shell.h"
#include "app/Undo.h"
#include "app/View.h"
#include "filters/Interpreter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace {

constexpr int32_t YieldEvery = 200;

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

bool GridsFitPicture(const AppState& state)
{
    const int32_t w = state.ImageWidth, h = state.ImageHeight;
    const PixelGrid& image = state.ImagePixels;
    const PixelGrid& source = state.SourcePixels;
    const WeightGrid& mask = state.SelectionMask;
    return w >= 0 && h >= 0 && !image.Empty() && image.LowX == 0 && image.HighX == w && image.LowY == 0 &&
           image.HighY == h && !source.Empty() && source.LowX == -9 && source.HighX == w + 9 &&
           source.LowY == -9 && source.HighY == h + 9 && !mask.Empty() && mask.LowX <= 0 && mask.HighX >= w &&
           mask.LowY <= 0 && mask.HighY >= h;
}

// w x new + (1 - w) x old; a program result that is not a number counts as 0.
inline uint8_t Mix(float weight, float keep, float result, uint8_t old)
{
    if (std::isnan(result)) result = 0;
    return RoundToByte(weight * result + keep * static_cast<float>(old));
}

}  // namespace

ColorQuad PackColorQuad(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
{
    return ColorQuad{blue, green, red, alpha};
}

void SeedFilterRandom(AppState& state)
{
    if (state.FixedRandomSeed) {
        state.FilterRun.Random.seed(*state.FixedRandomSeed);
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<uint32_t>(now), static_cast<uint32_t>(static_cast<uint64_t>(now) >> 32)};
    state.FilterRun.Random.seed(seed);
}

float NextFilterRandom(FilterRunState& run)
{
    // 24 random bits: every value a float can hold exactly in [0, 1), never 1 itself.
    return static_cast<float>(run.Random() >> 8) * (1.0f / 16777216.0f);
}

void PrepareRegisters(AppState& state)
{
    FilterRunState& run = state.FilterRun;
    float* const r = run.FilterRegisters.data();
    static constexpr std::array<float, 77> Zeros{};
    std::fill(r + 1, r + 6, 0.0f);
    std::copy(Zeros.begin(), Zeros.end(), r + 23);  // r23..r99; a fixed-size copy beats a fill here
    r[6] = NextFilterRandom(run);
    r[7] = NextFilterRandom(run);
    r[8] = NextFilterRandom(run);
    r[9] = static_cast<float>(state.ImageWidth);
    r[10] = static_cast<float>(state.ImageHeight);
    r[11] = state.PrimaryColor.Alpha;
    r[12] = state.PrimaryColor.Red;
    r[13] = state.PrimaryColor.Green;
    r[14] = state.PrimaryColor.Blue;
    r[15] = state.SecondaryColor.Alpha;
    r[16] = state.SecondaryColor.Red;
    r[17] = state.SecondaryColor.Green;
    r[18] = state.SecondaryColor.Blue;
    r[19] = static_cast<float>(run.CurrentX);
    r[20] = static_cast<float>(run.CurrentY);
    r[21] = 3.1415f;
    r[22] = static_cast<float>(3.1415 / 180.0);
}

void ApplyFilter(AppState& state, int16_t filterIndex)
{
    if (!state.ImageLoaded || filterIndex <= 0 || filterIndex > state.FilterCount ||
        filterIndex > static_cast<int32_t>(state.FilterTable.size()) || state.Busy || !GridsFitPicture(state))
        return;
    Shell& ui = *state.Ui;
    FilterRunState& run = state.FilterRun;

    TakeUndoSnapshot(state);
    SeedFilterRandom(state);
    run.CurrentFilterIndex = filterIndex;
    ui.ShowPanel(Panel::Progress, true);
    ui.ShowPanel(Panel::Marking, false);
    state.CancelRequested = false;
    ui.SetProgressWidth(0);
    CopyImageIntoSource(state);

    // The library may be reloaded while the run yields; the run keeps its own copy.
    PrepareFilterProgram(run, state.FilterTable[filterIndex - 1], state.SourcePixels);
    state.Busy = true;
    const GridIdentity grids = IdentityOf(state);
    const int32_t width = state.ImageWidth, height = state.ImageHeight;
    float* const r = run.FilterRegisters.data();
    bool changed = false;

    int32_t k = -1;
    bool stopped = false;
    for (int32_t x = 0; x <= width && !stopped; ++x) {
        run.CurrentX = x;
        for (int32_t y = 0; y <= height; ++y) {
            run.CurrentY = y;
            ++k;
            const float weight = state.SelectionMask(x, y);
            if (!(weight > 0)) continue;
            PrepareRegisters(state);
            const ColorQuad source = state.SourcePixels(x, y);
            r[1] = source.Alpha;
            r[2] = source.Red;
            r[3] = source.Green;
            r[4] = source.Blue;
            RunPreparedProgram(run, state.SourcePixels);

            ColorQuad& pixel = state.ImagePixels(x, y);
            const float keep = 1.0f - weight;
            const ColorQuad result = PackColorQuad(Mix(weight, keep, r[1], pixel.Alpha), Mix(weight, keep, r[2], pixel.Red),
                                                   Mix(weight, keep, r[3], pixel.Green), Mix(weight, keep, r[4], pixel.Blue));
            if (result != pixel) {
                pixel = result;
                changed = true;
            }

            if (k % YieldEvery == 0) {
                ui.DoEvents();
                if (state.CancelRequested || IdentityOf(state) != grids || !state.ImageLoaded) {
                    stopped = true;  // the picture stays half filtered; Undo restores it
                    break;
                }
                ui.SetProgressWidth(width == 0 ? 0 : RoundToInt(static_cast<double>(ui.ProgressBarWidth()) * x / width));
            }
        }
    }

    state.Busy = false;
    // Filtered pixels are a change the save question must know about.
    if (changed) state.ImageSaved = false;
    Redraw(state);
    ui.ShowPanel(Panel::Progress, false);
}
