/*
 * File menu handlers, each refused while busy and then passed to a shared command. New also asks
 * to save changes first, and it reuses one dialog made on first use.
 */
#include "app/PictureFiles.h"
#include "app/ui/FrmMain.h"
#include "app/ui/FrmNewImageDialog.h"

// File menu: New..., Open, Save, Save As.
void FrmMain::mnuNew_Click()
{
    if (RefuseWhileBusy() || !AskToSaveChanges(State)) return;
    if (!NewImageDialog) NewImageDialog = new FrmNewImageDialog(State, this);
    NewImageDialog->Open();
}

void FrmMain::mnuOpen_Click()
{
    if (RefuseWhileBusy()) return;
    OpenCommand(State);
}

void FrmMain::mnuSave_Click()
{
    if (RefuseWhileBusy()) return;
    SaveCommand(State);
}

void FrmMain::mnuSaveAs_Click()
{
    if (RefuseWhileBusy()) return;
    SaveAsCommand(State);
}
