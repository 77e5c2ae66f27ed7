#pragma once
#include "document/ColorQuad.h"
#include "document/PixelGrid.h"
#include "document/PixelRect.h"

#include <cstdint>
#include <string>

// Which parts of a rectangle or ellipse are painted: the outline in the button's colour,
// the inside in it, or both (outline primary, inside secondary).
enum class ShapeStyle { Outline, Fill, Both };

inline constexpr int32_t MinimumBrushSize = 1, MaximumBrushSize = 500;
inline constexpr int32_t MinimumLineWidth = 1, MaximumLineWidth = 100;
inline constexpr int32_t MinimumTextSize = 4, MaximumTextSize = 400;

// The settings of the drawing tools' option strips.
struct DrawingOptions {
    int32_t BrushSize = 10;
    int32_t BrushHardness = 100;  // percent
    bool BrushAntialias = true;
    int32_t LineWidth = 1;
    bool LineAntialias = false;
    ShapeStyle Shape = ShapeStyle::Outline;
    int32_t ShapeWidth = 1;
    bool ShapeAntialias = false;
    int32_t FillTolerance = 10;  // percent
    bool FillContiguous = true;
    bool GradientRadial = false;
};

// How the window lays out a text: the text tool's settings.
struct TextStyle {
    std::string Family = "DejaVu Sans";
    int32_t Size = 24;  // pixels
    bool Bold = false;
    bool Italic = false;
    bool Antialias = true;
};

// A drawing under way: from a press to its release, or a text from its click to its end.
struct DrawingDrag {
    bool Active = false;
    int Button = 0;
    IntPoint Start, End;  // picture pixels
    bool Shift = false;     // held at the last event: squares and 15-degree steps
    Grid<uint8_t> Applied;  // a stroke's coverage so far, per picture pixel
    bool TextEditing = false;
    IntPoint TextAt;   // picture pixel of the text's top left corner
    std::string Text;  // UTF-8
};
