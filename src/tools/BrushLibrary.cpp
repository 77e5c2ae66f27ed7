#include "tools/BrushLibrary.h"

void LoadBrushLibrary(AppState&) {}
