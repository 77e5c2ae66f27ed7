#pragma once
#include "state/AppState.h"

#include <string>
#include <vector>

// Reads Brushes.ini and up to 16 brush pictures beside the program into BrushLibrary. A
// missing list or an unreadable picture leaves those brushes all zero; the others work.
void LoadBrushLibrary(AppState& state);

// The brush pictures Brushes.ini names, in order: the entries that begin with "/", with
// that slash taken off (at most 16; the extra ones are read and ignored).
std::vector<std::string> BrushEntries(const std::string& listText);
