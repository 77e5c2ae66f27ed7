/*
 * Runs the Filters menu: the filter list window, the panel that asks for a filter's values, and
 * Reuse Filter. The list window is made once and refilled on each opening. Its signals lead to the
 * Filter Creater, to ShowBusy after a run and to the parameter panel. While the parameter panel is
 * open, State.AskingValues stays true. OK records the choice, runs the filter later from the event
 * loop and makes it the one Reuse Filter repeats.
 */
#include "window/FrmMain.h"
#include "window/Toolbox.h"

#include "state/View.h"
#include "window/RememberedFiles.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterLibrary.h"
#include "filters/ui/FrmFilter.h"
#include "filters/ui/FrmFilterParameters.h"
#include "compiler/ui/FrmFilterCreater.h"

#include <QListWidget>

// Filters menu: the filter list and Reuse Filter.

namespace {

// The list window, made once; its Edit Source opens the Filter Creator.
void MakeFilterList(FrmMain& window)
{
    // Made only once, so its signal connections are never made twice.
    if (window.FilterList) return;
    window.FilterList = new FrmFilter(&window, window.State);
    QObject::connect(window.FilterList, &FrmFilter::EditSourceRequested, &window,
                     [&window](const QString& name, const QString& description, const QString& source) {
                         window.mnuFilterCreater_Click();
                         window.FilterCreater->OpenSource(name, description, source);
                     });
    // After a filter runs, the commands are greyed or restored to match State.Busy.
    QObject::connect(window.FilterList, &FrmFilter::FilterApplied, &window,
                     [&window] { window.ShowBusy(window.State.Busy); });
    QObject::connect(window.FilterList, &FrmFilter::ParametersWanted, &window,
                     [&window](int16_t filterIndex) { window.OpenFilterParameters(filterIndex); });
}

}  // namespace

void FrmMain::CreateFilterListWindow()
{
    // The library itself was loaded by InitializeProgram just before.
    MakeFilterList(*this);
    FilterList->FList->clear();
    FilterList->LoadFiltersToList();
    FilterList->hide();
}

void FrmMain::OpenFilterParameters(int16_t filterIndex)
{
    // Only one panel at a time: a second request while one is up, or a filter that is missing,
    // does nothing.
    if (FilterParameters || RefuseMissingFilter(State, filterIndex)) return;
    FilterParameters = new FrmFilterParameters(State, filterIndex, Back, this);
    // The panel deletes itself when closed, and the QPointer then turns null.
    FilterParameters->setAttribute(Qt::WA_DeleteOnClose);
    State.AskingValues = true;
    connect(FilterParameters, &QDialog::accepted, this, [this, panel = FilterParameters.data()] {
        const int16_t index = panel->FilterIndex();
        const std::vector<float> values = panel->Values();
        const uint32_t seed = panel->Seed();
        // The values are read from the panel before it goes. Clearing the pointer and the flag
        // here lets later commands and a new panel through.
        FilterParameters = nullptr;
        State.AskingValues = false;
        // The run starts from the event loop, not from inside the closing panel: its yields
        // may delete the panel, which must not be on the stack then.
        QMetaObject::invokeMethod(
            this,
            [this, index, values, seed] {
                // The filter is checked again when the queued call finally runs.
                if (RefuseMissingFilter(State, index)) return;
                // Filter indices start at 1, so the table entry is index - 1; for example, index 3
                // names FilterTable[2].
                RememberParameterChoice(State.FilterTable[index - 1].Name, values);
                ApplyChosenValues(State, index, values, seed);
                State.LastFilterIndex = index;
                ShowBusy(State.Busy);
            },
            Qt::QueuedConnection);
    });
    connect(FilterParameters, &QDialog::rejected, this, [this] {
        FilterParameters = nullptr;
        State.AskingValues = false;
    });
    FilterParameters->open();
}

void FrmMain::mnuReuseFilter_Click()
{
    if (RefuseMissingFilter(State, State.LastFilterIndex)) return;
    ApplyFilter(State, State.LastFilterIndex);
}

void FrmMain::mnuFilters_Click()
{
    // Opening the list leaves no tool chosen (-1) and redraws the canvas. The library is loaded
    // before the list is filled.
    State.CurrentTool = -1;
    MainTools->ShowChosenTool(State.CurrentTool);
    Redraw(State);
    LoadFilterLibrary(State);
    MakeFilterList(*this);
    FilterList->FList->clear();
    FilterList->LoadFiltersToList();
    FilterList->show();
    FilterList->raise();
    FilterList->activateWindow();
}
