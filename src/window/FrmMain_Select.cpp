/*
 * Runs the Select menu's whole-picture commands. Each change is opened as an Operation, which may
 * refuse to start, and is closed with End before the selection view is rebuilt and the canvas
 * redrawn. Loading a mask is passed on whole to its command.
 */
#include "window/FrmMain.h"

#include "state/Operation.h"
#include "state/View.h"
#include "state/Selection.h"
#include "tools/SelectionMaskFile.h"

// Select menu. A long loop in progress may be reading the weights: the commands wait.
void FrmMain::mnuSelInv_Click()
{
    if (!State.ImageLoaded) return;
    Operation change(State, "Select Inverse", OperationStep::Selection);
    if (!change.Started()) return;
    InvertSelection(State);
    change.End();
    BuildSelectionView(State);
    Redraw(State);
}

void FrmMain::mnuSelAll_Click()
{
    if (!State.ImageLoaded) return;
    Operation change(State, "Select All", OperationStep::Selection);
    if (!change.Started()) return;
    SelectAll(State);
    change.End();
    BuildSelectionView(State);
    Redraw(State);
}

void FrmMain::mnuLoadMask_Click()
{
    LoadSelectionMaskCommand(State);
}
