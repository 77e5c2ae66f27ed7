#pragma once
#include "state/AppState.h"

// The colour picker: the pixel under canvas point (x, y) gives its red, green and blue to the
// primary colour (or the secondary); the colour keeps its own alpha, as the colour selector
// holds it. False when the point lies off the picture.
bool PickColorAt(AppState& state, float x, float y, bool secondary);
