/*
 * Select menu handlers, each refused while busy. Inverse and All wrap their change in a named
 * selection step, then rebuild the selection view and redraw. Load Selection Mask wraps the load
 * in a step without redrawing here.
 */
#include "app/ui/FrmMain.h"

#include "app/History.h"
#include "app/View.h"
#include "tools/Selection.h"
#include "tools/SelectionMaskFile.h"

// Select menu. A long loop in progress may be reading the weights: the commands wait.
void FrmMain::mnuSelInv_Click()
{
    if (RefuseWhileBusy() || !State.ImageLoaded) return;
    OpenStep(State, "Select Inverse", StepKind::Selection);
    InvertSelection(State);
    CloseStep(State);
    BuildSelectionView(State);
    Redraw(State);
}

void FrmMain::mnuSelAll_Click()
{
    if (RefuseWhileBusy() || !State.ImageLoaded) return;
    OpenStep(State, "Select All", StepKind::Selection);
    SelectAll(State);
    CloseStep(State);
    BuildSelectionView(State);
    Redraw(State);
}

void FrmMain::mnuLoadMask_Click()
{
    if (RefuseWhileBusy()) return;
    OpenStep(State, "Load Selection Mask", StepKind::Selection);
    LoadSelectionMaskCommand(State);
    CloseStep(State);
}
