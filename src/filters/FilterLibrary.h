#pragma once
#include "state/AppState.h"

#include <string>

// Reads Filters.ini beside the program and decodes every listed program from the Filters
// folder into FilterTable, one entry per item, blank items included. A missing list is an
// empty library; a missing program, or an item that is not a plain file
// name, is an entry with its name and no program. Programs that are there but cannot be
// used (unreadable, a folder, too many slots, too little memory) are reported in one message.
void LoadFilterLibrary(AppState& state);

// What the filter list shows for an entry: "Name (Description)", with " (missing)" after
// it when its file is missing or empty.
std::string FilterListText(const FilterRecord& record);

// True, after saying why, when the entry's file is missing or empty: there is nothing to
// run and nothing to undo.
bool RefuseMissingFilter(AppState& state, int16_t filterIndex);
