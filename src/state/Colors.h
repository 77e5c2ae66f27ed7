#pragma once
#include "state/AppState.h"

#include <cstdint>
#include <string>
#include <string_view>

// The drawing colours and the colour selector's rule for its text boxes.

inline constexpr const char* ColorWarningTitle = "Warning!";

// What a colour component typed into a text box means.
struct ComponentText {
    enum class Verdict { Accepted, NotANumber, OutOfRange };
    Verdict Result = Verdict::NotANumber;
    uint8_t Value = 0;  // the slider value when accepted: nearest, halves to even
};
ComponentText ReadComponentText(std::string_view text);

// The colour the selector edits: PrimaryColor when ColorTarget is set, else SecondaryColor.
ColorQuad& TargetColor(AppState& state);

// Exchanges the two drawing colours whole, alpha included.
void SwapDrawingColors(AppState& state);
