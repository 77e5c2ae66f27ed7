#include "tools/Spray.h"

#include "document/Rounding.h"
#include "state/View.h"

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

int32_t SpraySizeOf(const AppState& state)
{
    const float s = state.SprayScale;
    if (!(s > 0)) return 0;
    return std::clamp(RoundToInt(64.0f * s), MinimumSpraySize, MaximumSpraySize);
}

int32_t StampCell(int32_t i, int32_t size)
{
    // The cell under the middle of stamp pixel i (1..size) when the brush is laid over size
    // pixels: (i - 0.5) x 64 / size, in whole numbers so that every size is solid.
    return std::clamp(static_cast<int32_t>((int64_t{2} * i - 1) * BrushSide / (int64_t{2} * size)) + 1, 1, BrushSide);
}

void SprayStamp(AppState& state)
{
    SprayStampAt(state, CanvasToImageX(state, state.MousePos.x), CanvasToImageY(state, state.MousePos.y));
}

void SprayStampAt(AppState& state, int32_t c, int32_t g)
{
    if (!state.ImageLoaded || state.ImagePixels.Empty() || state.SelectionMask.Empty()) return;
    const int32_t size = SpraySizeOf(state);
    if (size <= 0) return;
    const int32_t offset = StampOffset(size);

    // Image position and brush cell of each stamp step, worked out once per stamp. Brush
    // columns run left to right with the picture's; brush rows run from the top while the
    // picture's rows count upwards, so the stamp's top row takes the brush's first row.
    std::array<int64_t, MaximumSpraySize + 1> column{}, row{};
    std::array<int32_t, MaximumSpraySize + 1> columnCell{}, rowCell{};
    for (int32_t i = 1; i <= size; ++i) {
        column[i] = int64_t{c} + i - offset;
        row[i] = int64_t{g} + i - offset;
        columnCell[i] = StampCell(i, size);
        rowCell[i] = StampCell(size + 1 - i, size);
    }

    const int32_t width = state.ImageWidth, height = state.ImageHeight;
    const ColorQuad primary = state.PrimaryColor;
    for (int32_t i = 1; i <= size; ++i) {
        if (column[i] < 0 || column[i] > width) continue;
        const auto h = static_cast<int32_t>(column[i]);
        const auto& brushColumn = state.CurrentBrush[columnCell[i] - 1];
        for (int32_t j = 1; j <= size; ++j) {
            if (row[j] < 0 || row[j] > height) continue;
            const auto l = static_cast<int32_t>(row[j]);
            const float d = state.SelectionMask(h, l);
            if (!(d > 0)) continue;
            const BrushCell& brush = brushColumn[rowCell[j] - 1];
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
