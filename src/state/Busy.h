#pragma once
#include "state/AppState.h"
#include "state/Shell.h"

// Marks the start or the end of a long loop that yields to the event loop; the windows
// grey the commands that must wait for it meanwhile.
inline void SetBusy(AppState& state, bool busy)
{
    if (state.Busy == busy) return;
    state.Busy = busy;
    if (state.Ui) state.Ui->ShowBusy(busy);
}
