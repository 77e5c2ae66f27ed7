#pragma once
#include "app/AppState.h"

// The canvas mouse events while the image blender waits for its region (BlendMode 2);
// the tool dispatch hands them over before anything else.
void BlendMouseDown(AppState& state, int button, float x, float y);
void BlendMouseMove(AppState& state, int buttons, float x, float y);
void BlendMouseUp(AppState& state, int button, float x, float y);
