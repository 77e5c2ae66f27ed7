#include "app/ui/FrmMain.h"

#include "app/View.h"
#include "tools/Selection.h"
#include "tools/SelectionMaskFile.h"

// Select menu. A long loop in progress may be reading the weights: the commands wait.
void FrmMain::mnuSelInv_Click()
{
    if (RefuseWhileBusy() || !State.ImageLoaded) return;
    InvertSelection(State);
    BuildSelectionView(State);
    Redraw(State);
}

void FrmMain::mnuSelAll_Click()
{
    if (RefuseWhileBusy() || !State.ImageLoaded) return;
    SelectAll(State);
    BuildSelectionView(State);
    Redraw(State);
}

void FrmMain::mnuLoadMask_Click()
{
    if (RefuseWhileBusy()) return;
    LoadSelectionMaskCommand(State);
}
