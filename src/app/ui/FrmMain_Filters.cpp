#include "app/ui/FrmMain.h"
#include "app/ui/Toolbox.h"

#include "app/View.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterLibrary.h"
#include "filters/ui/FrmFilter.h"

#include <QListWidget>

// Filters menu: the filter list and Reuse Filter.

void FrmMain::CreateFilterListWindow()
{
    // The library itself was loaded by InitializeProgram just before.
    if (!FilterList) FilterList = new FrmFilter(this, State);
    FilterList->FList->clear();
    FilterList->LoadFiltersToList();
    FilterList->hide();
}

void FrmMain::mnuReuseFilter_Click()
{
    if (RefuseWhileBusy()) return;
    ApplyFilter(State, State.LastFilterIndex);
}

void FrmMain::mnuFilters_Click()
{
    State.CurrentTool = -1;
    MainTools->ShowChosenTool(State.CurrentTool);
    Redraw(State);
    LoadFilterLibrary(State);
    if (!FilterList) FilterList = new FrmFilter(this, State);
    FilterList->FList->clear();
    FilterList->LoadFiltersToList();
    FilterList->show();
    FilterList->raise();
    FilterList->activateWindow();
}
