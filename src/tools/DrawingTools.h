#pragma once
#include "state/AppState.h"

#include <functional>
#include <string>

// The drawing tools: pencil, brush, line, rectangle, ellipse, fill, gradient and text. The
// left button paints in the primary colour, the right in the secondary. A stroke paints as
// it goes; a shape or a gradient shows on the canvas as it will be and is written only at
// the release; each is one history step named after its tool. Positions are canvas pixels.

void DrawingMouseDown(AppState& state, int button, IntPoint canvas, bool shift);
void DrawingMouseMove(AppState& state, IntPoint canvas, bool shift);
void DrawingMouseUp(AppState& state, IntPoint canvas, bool shift);
// Escape: a shape being dragged, or a text being typed, is dropped; false when there was none.
bool DropDrawing(AppState& state);

// Hands the picture to present with the shape being dragged or the text being typed laid
// over it, then puts the picture back as it was: what the canvas shows is always the
// drawing over the picture as it is now. Without one, the picture as it is.
void PresentWithDrawing(AppState& state, const std::function<void(const PixelGrid&)>& present);

// The text tool's typing, between its click and Enter (CommitText), a click elsewhere or
// Escape (DropDrawing).
bool TextBeingEdited(const AppState& state);
void TypeText(AppState& state, const std::string& utf8);
void EraseLastCharacter(AppState& state);
void CommitText(AppState& state);
// The text laid out again after its style changed.
void RestyleText(AppState& state);

// The history step's name of a drawing tool: "Pencil", "Line", "Fill"...
const char* DrawingToolName(int16_t tool);
