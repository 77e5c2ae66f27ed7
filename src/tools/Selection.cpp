#include "tools/Selection.h"

void AllocateSelection(AppState& state, int32_t columns, int32_t rows)
{
    WeightGrid& mask = state.SelectionMask;
    if (mask.LowX != 0 || mask.HighX != columns || mask.LowY != 0 || mask.HighY != rows || mask.Empty()) {
        if (!mask.Allocate(0, columns, 0, rows)) return;
    }
    mask.Fill(1.0f);
}
