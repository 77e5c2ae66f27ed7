/*
 * Builds the filter list window once and wires it to the main window: Edit Source opens the Filter
 * Creater with the chosen filter's texts, and an applied filter refreshes the busy display. The
 * list is refilled from the library each time it is prepared. Reuse Filter checks that the last
 * filter index still exists before applying it.
 */
#include "app/ui/FrmMain.h"
#include "app/ui/Toolbox.h"

#include "app/View.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterLibrary.h"
#include "filters/ui/FrmFilter.h"
#include "compiler/ui/FrmFilterCreater.h"

#include <QListWidget>

// Filters menu: the filter list and Reuse Filter.

namespace {

// The list window, made once; its Edit Source opens the Filter Creator.
void MakeFilterList(FrmMain& window)
{
    if (window.FilterList) return;
    window.FilterList = new FrmFilter(&window, window.State);
    QObject::connect(window.FilterList, &FrmFilter::EditSourceRequested, &window,
                     [&window](const QString& name, const QString& description, const QString& source) {
                         window.mnuFilterCreater_Click();
                         // The click handler makes the Filter Creater if it does not exist yet, so
                         // FilterCreater is set before OpenSource.
                         window.FilterCreater->OpenSource(name, description, source);
                     });
    QObject::connect(window.FilterList, &FrmFilter::FilterApplied, &window,
                     [&window] { window.ShowBusy(window.State.Busy); });
}

}  // namespace

void FrmMain::CreateFilterListWindow()
{
    // The library itself was loaded by InitializeProgram just before.
    MakeFilterList(*this);
    // Cleared first so that loading again does not duplicate the entries.
    FilterList->FList->clear();
    FilterList->LoadFiltersToList();
    FilterList->hide();
}

void FrmMain::mnuReuseFilter_Click()
{
    if (RefuseWhileBusy() || RefuseMissingFilter(State, State.LastFilterIndex)) return;
    ApplyFilter(State, State.LastFilterIndex);
}

void FrmMain::mnuFilters_Click()
{
    State.CurrentTool = -1;
    MainTools->ShowChosenTool(State.CurrentTool);
    Redraw(State);
    // The library is reloaded on every opening before the list is filled.
    LoadFilterLibrary(State);
    MakeFilterList(*this);
    FilterList->FList->clear();
    FilterList->LoadFiltersToList();
    FilterList->show();
    FilterList->raise();
    FilterList->activateWindow();
}
