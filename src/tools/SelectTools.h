#pragma once
#include "state/AppState.h"

#include <optional>

// Rectangle select, Ellipse select, Lasso and the Magic wand: a press starts a shape (the
// wand selects at once), a drag shows it, the release joins it into the selection by the
// mode the press chose. The caller holds the selection step from the press to the release.
void SelectPress(AppState& state, float x, float y, bool shift, bool ctrl);
void SelectDrag(AppState& state, float x, float y);
void SelectRelease(AppState& state, float x, float y);

// Whether a tool is one of the four above.
bool SelectsShapes(int16_t tool);

// The tool S, Shift+S, W or V chooses from the current one: S rectangle select, Shift+S the
// next of rectangle, ellipse and lasso, W the magic wand, V Move Selected; nothing for
// another key.
std::optional<int16_t> SelectionToolForKey(int16_t current, char key, bool shift);

// Select > Deselect: every weight 1, as Select All.
void Deselect(AppState& state);
// Select > Feather...: the current weights blurred as a new shape's are.
void FeatherCurrentSelection(AppState& state, int32_t radius);
