/*
 * Colour selector helpers: reading a typed component, choosing the colour being edited, and
 * exchanging the drawing colours.
 */
#include "state/Colors.h"

#include "document/NumberText.h"
#include "document/Rounding.h"

#include <utility>

ComponentText ReadComponentText(std::string_view text)
{
    const std::optional<double> value = ParseNumber(text);
    if (!value) return {ComponentText::Verdict::NotANumber, 0};
    // Both bounds are inclusive: "255" passes, but "255.4" is refused rather than rounded down.
    if (*value < 0 || *value > 255) return {ComponentText::Verdict::OutOfRange, 0};
    return {ComponentText::Verdict::Accepted, RoundToByte(*value)};
}

ColorQuad& TargetColor(AppState& state) { return state.ColorTarget ? state.PrimaryColor : state.SecondaryColor; }

void SwapDrawingColors(AppState& state) { std::swap(state.PrimaryColor, state.SecondaryColor); }
