/*
 * Paints coverage masks onto the picture: each covered pixel's red, green and blue move towards
 * the colour by coverage x selection weight, and alpha stays. PaintStrokeCoverage also records in
 * applied the coverage each pixel has received, so the later pieces of a stroke add only what is
 * more than that.
 */
#include "tools/PaintCoverage.h"

#include "document/Rounding.h"

namespace {

float WeightAt(const WeightGrid& selection, int32_t x, int32_t y)
{
    // Pixels beyond the selection grid count as unselected and are left unpainted.
    return selection.Contains(x, y) ? selection(x, y) : 0.0f;
}

template <typename PaintOne>
void ForEachCovered(PixelGrid& pixels, const CoverageMask& mask, PaintOne paint)
{
    // Only the part of the mask inside the pixel grid is walked; cover steps along a mask row in
    // step with x.
    const PixelRect area = Intersection(mask.Area, PixelRect{pixels.LowX, pixels.LowY, pixels.HighX, pixels.HighY});
    for (int32_t y = area.Bottom; y <= area.Top; ++y) {
        const uint8_t* cover = &mask.Cover[mask.Index(area.Left, y)];
        for (int32_t x = area.Left; x <= area.Right; ++x, ++cover)
            if (*cover) paint(x, y, *cover);
    }
}

}  // namespace

uint8_t MixChannel(uint8_t old, uint8_t target, float amount)
{
    // For example, old 100, target 200 and amount 0.25 give 125.
    return RoundToByte(old + (static_cast<float>(target) - old) * amount);
}

ColorQuad MixToward(ColorQuad old, ColorQuad color, float amount)
{
    // A whole amount copies the colour and skips the rounding.
    if (amount >= 1.0f) return ColorQuad{color.Blue, color.Green, color.Red, old.Alpha};
    return ColorQuad{MixChannel(old.Blue, color.Blue, amount), MixChannel(old.Green, color.Green, amount),
                     MixChannel(old.Red, color.Red, amount), old.Alpha};
}

void PaintCoverage(PixelGrid& pixels, const WeightGrid& selection, const CoverageMask& mask, ColorQuad color)
{
    ForEachCovered(pixels, mask, [&](int32_t x, int32_t y, uint8_t cover) {
        const float weight = WeightAt(selection, x, y);
        ColorQuad& pixel = pixels(x, y);
        // The common case, wholly covered and selected, needs no mixing.
        if (cover == 255 && weight == 1.0f) {
            pixel = ColorQuad{color.Blue, color.Green, color.Red, pixel.Alpha};
            return;
        }
        const float amount = cover / 255.0f * weight;
        if (amount > 0) pixel = MixToward(pixel, color, amount);
    });
}

void PaintStrokeCoverage(PixelGrid& pixels, const WeightGrid& selection, const CoverageMask& mask, ColorQuad color,
                         Grid<uint8_t>& applied)
{
    ForEachCovered(pixels, mask, [&](int32_t x, int32_t y, uint8_t cover) {
        uint8_t& before = applied(x, y);
        // Only coverage stronger than what the stroke already gave this pixel repaints it.
        if (cover <= before) return;
        const float weight = WeightAt(selection, x, y);
        const float was = before / 255.0f * weight, now = cover / 255.0f * weight;
        before = cover;
        // A weight of 0 makes now equal to was, so such a pixel is skipped.
        if (!(now > was)) return;
        ColorQuad& pixel = pixels(x, y);
        // A pixel that already holds the full colour stays, which also keeps the division below
        // away from zero.
        if (was >= 1.0f) return;
        // The pixel holds old + (c - old) x was; it becomes old + (c - old) x now, which is
        // c - (c - pixel) x (1 - now) / (1 - was), without knowing old.
        const float keep = (1.0f - now) / (1.0f - was);
        const auto mix = [keep](uint8_t channel, uint8_t target) {
            return RoundToByte(target - (static_cast<float>(target) - channel) * keep);
        };
        pixel = ColorQuad{mix(pixel.Blue, color.Blue), mix(pixel.Green, color.Green), mix(pixel.Red, color.Red),
                          pixel.Alpha};
    });
}
