#include "app/ui/FrmMain.h"

// Select menu.
void FrmMain::mnuSelInv_Click() {}
void FrmMain::mnuSelAll_Click() {}
void FrmMain::mnuLoadMask_Click() {}
