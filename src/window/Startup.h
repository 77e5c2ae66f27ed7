#pragma once
#include "state/AppState.h"

#include <functional>
#include <string>

// The program-state part of start-up: resets the state, loads the brush and filter
// libraries; status receives each step's text before the step begins.
void InitializeProgram(AppState& state, const std::function<void(const std::string&)>& status);
