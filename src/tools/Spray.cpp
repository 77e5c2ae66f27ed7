#include "tools/Spray.h"

#include "app/Rounding.h"
#include "app/View.h"

#include <algorithm>

void SelectBrush(AppState& state, int16_t n)
{
    if (n < 1 || n > BrushSlots) return;
    state.CurrentBrush = state.BrushLibrary[static_cast<size_t>(n - 1)];
    state.BrushIndex = n;
}

BrushPreviewImage BrushPreview(const BrushShape& brush)
{
    BrushPreviewImage preview{};
    for (int x = 1; x <= BrushSide; ++x) {
        const int column = RoundToInt(x / 64.0 * 21);
        for (int y = 1; y <= BrushSide; ++y) {
            const int row = RoundToInt(y / 64.0 * 21);
            preview[row][column] = RoundToByte(brush[x - 1][y - 1].Intensity * 255.0f);
        }
    }
    return preview;
}

int16_t PreviousBrushNumber(int16_t index) { return index <= 1 ? BrushSlots : static_cast<int16_t>(index - 1); }

int16_t NextBrushNumber(int16_t index) { return index >= BrushSlots ? 1 : static_cast<int16_t>(index + 1); }

void SetSpraySize(AppState& state, int32_t size)
{
    size = std::clamp(size, MinimumSpraySize, MaximumSpraySize);
    state.SprayScale = static_cast<float>(size) / 64.0f;
}

void SprayStamp(AppState& state)
{
    if (!state.ImageLoaded || state.ImagePixels.Empty() || state.SelectionMask.Empty()) return;
    const float s = state.SprayScale;
    if (!(s > 0)) return;
    const int32_t c = CanvasToImageX(state, state.MousePos.x);
    const int32_t g = CanvasToImageY(state, state.MousePos.y);
    const int32_t size = std::min(RoundToInt(64.0f * s), MaximumSpraySize);
    const float half = 32.0f * s;

    // Image position and brush cell of each stamp step, worked out once per stamp; the same
    // table serves the columns and the rows.
    std::array<int32_t, MaximumSpraySize + 1> column{}, row{}, cell{};
    for (int32_t i = 1; i <= size; ++i) {
        column[i] = RoundToInt(static_cast<double>(c) + i - half);
        row[i] = RoundToInt(static_cast<double>(g) + i - half);
        cell[i] = std::clamp(RoundToInt(static_cast<float>(i) / s), 1, BrushSide);
    }

    const int32_t width = state.ImageWidth, height = state.ImageHeight;
    const ColorQuad primary = state.PrimaryColor;
    for (int32_t i = 1; i <= size; ++i) {
        const int32_t h = column[i];
        if (h < 0 || h > width) continue;
        const auto& brushColumn = state.CurrentBrush[cell[i] - 1];
        for (int32_t j = 1; j <= size; ++j) {
            const int32_t l = row[j];
            if (l < 0 || l > height) continue;
            const float d = state.SelectionMask(h, l);
            if (!(d > 0)) continue;
            const BrushCell& brush = brushColumn[cell[j] - 1];
            const float b = brush.Intensity;
            ColorQuad& pixel = state.ImagePixels(h, l);
            pixel.Alpha = static_cast<uint8_t>(std::clamp(pixel.Alpha + RoundToInt(255.0f * b), 0, 255));
            auto paint = [b, d](uint8_t& channel, uint8_t primaryChannel, float factor) {
                const float old = channel;
                const int32_t u = std::min(255, RoundToInt(old * b + primaryChannel * factor * (1.0f - b)));
                channel = RoundToByte(static_cast<float>(u) * d + old * (1.0f - d));
            };
            paint(pixel.Red, primary.Red, brush.Red);
            paint(pixel.Green, primary.Green, brush.Green);
            paint(pixel.Blue, primary.Blue, brush.Blue);
        }
    }
}
