#pragma once
#include "tools/ToolDispatch.h"

#include <array>
#include <optional>
#include <string>

// The single-letter keys that choose a tool. The window hands them over only while the
// canvas or the main window itself has the focus, never while a field or a dialog does.
struct ToolKey {
    char Letter;  // upper case
    bool Shift;
    int16_t Tool;
};

inline constexpr std::array ToolKeys{
    ToolKey{'Z', false, ToolNumber::ZoomIn},   ToolKey{'Z', true, ToolNumber::ZoomOut},
    ToolKey{'H', false, ToolNumber::Move},     ToolKey{'A', false, ToolNumber::Spray},
    ToolKey{'E', false, ToolNumber::Eraser},   ToolKey{'M', false, ToolNumber::Marking},
    ToolKey{'K', false, ToolNumber::Picker},   ToolKey{'P', false, ToolNumber::Pencil},
    ToolKey{'B', false, ToolNumber::Brush},    ToolKey{'L', false, ToolNumber::Line},
    ToolKey{'R', false, ToolNumber::Rectangle}, ToolKey{'O', false, ToolNumber::Ellipse},
    ToolKey{'F', false, ToolNumber::Fill},     ToolKey{'G', false, ToolNumber::Gradient},
    ToolKey{'T', false, ToolNumber::Text},
    ToolKey{'S', false, ToolNumber::RectangleSelect}, ToolKey{'S', true, ToolNumber::EllipseSelect},
    ToolKey{'W', false, ToolNumber::MagicWand}, ToolKey{'V', false, ToolNumber::MoveSelected},
};

// The tool a letter (either case) chooses with Shift held or not; none for other keys.
constexpr std::optional<int16_t> ToolForKey(char letter, bool shift)
{
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    for (const ToolKey& key : ToolKeys)
        if (key.Letter == letter && key.Shift == shift) return key.Tool;
    return std::nullopt;
}

// The key that chooses a tool, for tooltips and the README: "P", "Shift+Z"; empty for none.
inline std::string ToolKeyName(int16_t tool)
{
    for (const ToolKey& key : ToolKeys)
        if (key.Tool == tool) return std::string(key.Shift ? "Shift+" : "") + key.Letter;
    return {};
}
