#pragma once
#include "app/AppState.h"

// One-step undo of the picture's pixels (all four channels).
void TakeUndoSnapshot(AppState& state);
void RestoreUndoSnapshot(AppState& state);
void ResetUndo(AppState& state);
