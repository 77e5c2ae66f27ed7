#pragma once
#include "state/AppState.h"

#include <string>

// The steps of the history as an Operation opens and closes them: nobody else may.

// A step that changed nothing leaves no trace; one that changed the picture drops the
// steps that could have been redone and marks the picture unsaved.
void OpenStep(AppState& state, std::string name, StepKind kind);
// True when the step was kept as the newest.
bool CloseStep(AppState& state);
// The newest step undone and forgotten, not to be redone: a change taken back.
void TakeBackNewestStep(AppState& state);
