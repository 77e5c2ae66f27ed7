#include "app/ui/FrmMain.h"

// Filters menu: the filter list and Reuse Filter.
void FrmMain::CreateFilterListWindow() {}
void FrmMain::mnuReuseFilter_Click() {}
void FrmMain::mnuFilters_Click() {}
