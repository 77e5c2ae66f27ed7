#pragma once
#include "app/AppState.h"

// Reads Brushes.ini and up to 16 brush pictures beside the program into BrushLibrary.
void LoadBrushLibrary(AppState& state);
