#include "filters/FilterPreview.h"

#include "app/Rounding.h"
#include "app/View.h"
#include "filters/ApplyFilter.h"
#include "filters/Interpreter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t Border = 9;

// w x new + (1 - w) x old, as a filter run mixes; a result that is not a number counts as 0.
inline uint8_t Mix(float weight, float result, uint8_t old)
{
    if (std::isnan(result)) result = 0;
    return RoundToByte(weight * result + (1.0f - weight) * static_cast<float>(old));
}

// rand1..rand3 of pixel (x, y) under seed: a hash of the three, so a pixel's numbers do not
// depend on which part of the picture is in view or on the order pixels run in.
uint64_t MixBits(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float PixelRandom(uint64_t key, int32_t x, int32_t y, int32_t n)
{
    const uint64_t counter = (uint64_t{static_cast<uint32_t>(x)} << 32) |
                             (uint64_t{static_cast<uint32_t>(y)} << 2) | static_cast<uint32_t>(n);
    // 24 bits: every value a float holds exactly in [0, 1), never 1 itself.
    return static_cast<float>(MixBits(key + counter * 0x9E3779B97F4A7C15ull) >> 40) * (1.0f / 16777216.0f);
}

// The registers a pixel starts with, as PrepareRegisters sets them for a run.
void StartRegisters(float* r, const PreviewInput& input, uint64_t key, ColorQuad pixel, int32_t x, int32_t y)
{
    std::fill(r + 1, r + 100, 0.0f);
    r[1] = pixel.Alpha;
    r[2] = pixel.Red;
    r[3] = pixel.Green;
    r[4] = pixel.Blue;
    r[6] = PixelRandom(key, x, y, 0);
    r[7] = PixelRandom(key, x, y, 1);
    r[8] = PixelRandom(key, x, y, 2);
    r[9] = static_cast<float>(input.ImageWidth);
    r[10] = static_cast<float>(input.ImageHeight);
    r[11] = input.PrimaryColor.Alpha;
    r[12] = input.PrimaryColor.Red;
    r[13] = input.PrimaryColor.Green;
    r[14] = input.PrimaryColor.Blue;
    r[15] = input.SecondaryColor.Alpha;
    r[16] = input.SecondaryColor.Red;
    r[17] = input.SecondaryColor.Green;
    r[18] = input.SecondaryColor.Blue;
    r[19] = static_cast<float>(x);
    r[20] = static_cast<float>(y);
    r[21] = 3.1415f;
    r[22] = static_cast<float>(3.1415 / 180.0);
}

// Floor of a / b for b > 0.
int32_t FloorDiv(double a, double b) { return static_cast<int32_t>(std::clamp(std::floor(a / b), -2e9, 2e9)); }

}  // namespace

int32_t PreviewStep(float zoom)
{
    if (!(zoom < 1.0f) || !(zoom > 0.0f)) return 1;
    return std::max(1, static_cast<int32_t>(std::clamp(std::floor(1.0 / zoom), 1.0, 1e6)));
}

PictureRect VisiblePictureRect(const AppState& state)
{
    if (!state.ImageLoaded || state.ImagePixels.Empty() || !(state.Zoom > 0) || !state.Ui) return {};
    const IntPoint canvas = state.Ui->CanvasSize();
    const double zoom = state.Zoom;
    const int32_t left = ImageScreenLeft(state), top = ImageScreenTop(state);
    // Column x covers canvas x from left + x * zoom; row y (from the bottom) is drawn at
    // canvas y from top + (ImageHeight - y) * zoom.
    PictureRect rect;
    rect.Left = std::max(0, FloorDiv(-left, zoom));
    rect.Right = std::min(state.ImageWidth, FloorDiv(canvas.x - left, zoom));
    rect.Bottom = std::max(0, state.ImageHeight - FloorDiv(canvas.y - top, zoom));
    rect.Top = std::min(state.ImageHeight, state.ImageHeight - FloorDiv(-top, zoom));
    if (rect.Empty()) return {};
    return rect;
}

bool CapturePreviewInput(const AppState& state, const FilterRecord& program, uint32_t seed, PreviewInput& input)
{
    const PictureRect area = VisiblePictureRect(state);
    if (area.Empty() || state.SelectionMask.Empty()) return false;
    PreviewInput captured;
    captured.Area = area;
    const int32_t step = captured.Step = PreviewStep(state.Zoom);
    captured.Columns = (area.Right - area.Left) / step + 1;
    captured.Rows = (area.Top - area.Bottom) / step + 1;
    captured.Dense = step == 1 || ProgramReadsNeighbours(program);
    captured.ImageWidth = state.ImageWidth;
    captured.ImageHeight = state.ImageHeight;
    captured.PrimaryColor = state.PrimaryColor;
    captured.SecondaryColor = state.SecondaryColor;
    captured.Seed = seed;
    if (!captured.Weights.Allocate(0, captured.Columns - 1, 0, captured.Rows - 1)) return false;
    const PixelGrid& image = state.ImagePixels;
    const WeightGrid& mask = state.SelectionMask;
    if (captured.Dense) {
        if (!captured.Source.Allocate(area.Left - Border, area.Right + Border, area.Bottom - Border,
                                      area.Top + Border))
            return false;
        // Rows of the picture within the bordered rectangle, copied whole; the rest stays
        // zero as the border of SourcePixels is.
        const int32_t x0 = std::max(image.LowX, captured.Source.LowX);
        const int32_t x1 = std::min(image.HighX, captured.Source.HighX);
        const int32_t y0 = std::max(image.LowY, captured.Source.LowY);
        const int32_t y1 = std::min(image.HighY, captured.Source.HighY);
        for (int32_t y = y0; y <= y1 && x0 <= x1; ++y)
            std::copy(&image(x0, y), &image(x0, y) + (x1 - x0 + 1), &captured.Source(x0, y));
    } else if (!captured.Source.Allocate(0, captured.Columns - 1, 0, captured.Rows - 1)) {
        return false;
    }
    for (int32_t j = 0; j < captured.Rows; ++j)
        for (int32_t i = 0; i < captured.Columns; ++i) {
            const int32_t x = area.Left + i * step, y = area.Bottom + j * step;
            captured.Weights(i, j) = mask.Contains(x, y) ? mask(x, y) : 0.0f;
            if (!captured.Dense) captured.Source(i, j) = image(x, y);
        }
    input = std::move(captured);
    return true;
}

bool RunFilterPreview(const FilterRecord& program, const PreviewInput& input, PixelGrid& result,
                      const std::atomic<bool>& cancel)
{
    const PictureRect& area = input.Area;
    const int32_t step = input.Step;
    const int32_t columns = input.Columns, rows = input.Rows;
    if (area.Empty() || step < 1 || columns != (area.Right - area.Left) / step + 1 ||
        rows != (area.Top - area.Bottom) / step + 1 || input.Weights.Columns != columns ||
        input.Weights.Rows != rows || input.Source.Empty())
        return false;
    if (!input.Dense && (input.Source.Columns != columns || input.Source.Rows != rows)) return false;
    if (!result.Allocate(0, columns - 1, 0, rows - 1)) return false;

    FilterRunState run;
    PrepareFilterProgram(run, program, input.Source);
    float* const r = run.FilterRegisters.data();
    const uint64_t key = MixBits(uint64_t{input.Seed} + 0x9E3779B97F4A7C15ull);
    // Column by column from the left, bottom to top, as a filter run goes.
    for (int32_t i = 0; i < columns; ++i) {
        if (cancel.load(std::memory_order_relaxed)) return false;
        const int32_t x = area.Left + i * step;
        for (int32_t j = 0; j < rows; ++j) {
            const int32_t y = area.Bottom + j * step;
            // The interpreter finds the pixel's neighbours from its cell in Source.
            run.CurrentX = input.Dense ? x : i;
            run.CurrentY = input.Dense ? y : j;
            const ColorQuad old = input.Source(run.CurrentX, run.CurrentY);
            const float weight = input.Weights(i, j);
            if (!(weight > 0)) {
                result(i, j) = old;
                continue;
            }
            StartRegisters(r, input, key, old, x, y);
            RunPreparedProgram(run, input.Source);
            result(i, j) = PackColorQuad(Mix(weight, r[1], old.Alpha), Mix(weight, r[2], old.Red),
                                         Mix(weight, r[3], old.Green), Mix(weight, r[4], old.Blue));
        }
    }
    return true;
}

bool ProgramReadsRandom(const FilterRecord& program)
{
    const auto isRandom = [](const FilterOperand& operand) {
        return operand.Kind == 1 && operand.Register >= 6 && operand.Register <= 8;
    };
    for (const FilterInstruction& instruction : program.Instructions)
        if (isRandom(instruction.Operand1) || isRandom(instruction.Operand2)) return true;
    return false;
}

bool ProgramReadsNeighbours(const FilterRecord& program)
{
    for (const FilterInstruction& instruction : program.Instructions)
        if (instruction.Operand1.Kind == 3 || instruction.Operand2.Kind == 3) return true;
    return false;
}
