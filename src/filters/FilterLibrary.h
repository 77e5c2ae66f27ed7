#pragma once
#include "app/AppState.h"

// Reads Filters.ini and decodes every listed program into FilterTable.
void LoadFilterLibrary(AppState& state);
