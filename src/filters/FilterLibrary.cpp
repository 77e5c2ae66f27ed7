#include "filters/FilterLibrary.h"

void LoadFilterLibrary(AppState& state)
{
    state.FilterTable.clear();
    state.FilterCount = 0;
}
