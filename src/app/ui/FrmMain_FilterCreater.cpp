#include "app/ui/FrmMain.h"

// Filters > Filter Creater.
void FrmMain::mnuFilterCreater_Click() {}
