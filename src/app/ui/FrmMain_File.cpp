#include "app/PictureFiles.h"
#include "app/ui/FrmMain.h"

// File menu: New..., Open, Save, Save As.
void FrmMain::mnuNew_Click() {}
void FrmMain::mnuOpen_Click() {}
void FrmMain::mnuSave_Click() {}
void FrmMain::mnuSaveAs_Click() {}
