#pragma once
#include "app/AppState.h"

// Allocates SelectionMask (0..columns, 0..rows) with every weight 1; the document's
// grids are normally allocated together by ReplaceDocumentGrids, which this refills.
void AllocateSelection(AppState& state, int32_t columns, int32_t rows);
