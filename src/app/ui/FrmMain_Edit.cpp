#include "app/Document.h"
#include "app/Undo.h"
#include "app/ui/FrmMain.h"

void FrmMain::mnuUndo_Click()
{
    if (RefuseWhileBusy()) return;
    RestoreUndoSnapshot(State);
}

void FrmMain::mnuClear_Click()
{
    if (RefuseWhileBusy() || !State.ImageLoaded) return;
    // Clearing wipes the whole picture: keep a way back and count it as a change.
    TakeUndoSnapshot(State);
    ClearImage(State);
    State.ImageSaved = false;
}
