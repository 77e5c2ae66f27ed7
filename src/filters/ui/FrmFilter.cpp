/*
 * Builds the filter-list window at fixed twip positions and handles its four buttons. Apply turns
 * the selected row into a 1-based FilterTable index, hides the window, and clears and redraws the
 * canvas. It then either emits ParametersWanted for a filter with parameters, or runs the filter
 * at once, records it as the last filter and emits FilterApplied. Reload reads the library again
 * and refills the list; Edit Source reads the selected filter's source and emits it, or says why
 * it cannot. List rows line up with FilterTable because LoadFiltersToList adds them in table
 * order.
 */
#include "filters/ui/FrmFilter.h"

#include "state/Shell.h"
#include "state/View.h"
#include "window/DialogBehaviour.h"
#include "window/Theme.h"
#include "compiler/FilterSource.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterLibrary.h"

#include <QApplication>
#include <algorithm>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

FrmFilter::FrmFilter(QWidget* owner, AppState& state) : QWidget(owner), State(state)
{
    setObjectName("FrmFilter");
    setWindowTitle("Filter list");
    ApplyDialogBehaviour(this, true, true);
    // Taller than the first design by a row for Edit Source.
    setFixedSize(Twips(6495), Twips(5775));
    setFont(QFont("Verdana", 8));

    FilterListFrame = new QGroupBox("Filter List:", this);
    FilterListFrame->setObjectName("FilterListFrame");
    FilterListFrame->setGeometry(Twips(120), Twips(120), Twips(6255), Twips(5535));

    FList = new QListWidget(FilterListFrame);
    FList->setObjectName("FList");
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setGeometry(Twips(240), Twips(360), Twips(5775), Twips(3960));

    // The default y puts Apply, Reload and Cancel on one line; Edit Source passes 4920 so that it
    // sits below Apply.
    auto button = [this](const char* name, const QString& caption, int x, int width, int y = 4440) {
        auto* b = new QPushButton(caption, FilterListFrame);
        b->setObjectName(name);
        b->setGeometry(Twips(x), Twips(y), Twips(width), Twips(375));
        return b;
    };
    cmdApply = button("cmdApply", "Apply Filter", 240, 1935);
    cmdRel = button("cmdRel", "Reload List", 2160, 1815);
    cmdCancel = button("cmdCancel", "Cancel", 3960, 2055);
    cmdEditSource = button("cmdEditSource", "Edit Source", 240, 1935, 4920);
    cmdEditSource->setToolTip("Open the selected filter's source in the Filter Creater");
    connect(cmdEditSource, &QPushButton::clicked, this, &FrmFilter::cmdEditSource_Click);
    connect(cmdApply, &QPushButton::clicked, this, &FrmFilter::cmdApply_Click);
    connect(cmdRel, &QPushButton::clicked, this, &FrmFilter::cmdRel_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmFilter::cmdCancel_Click);
    BindDialogKeys(this, cmdApply, cmdCancel);
    // The item is made current before the call because cmdApply_Click reads the selection; a
    // disabled Apply button also blocks the double-click.
    connect(FList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        FList->setCurrentItem(item);
        if (cmdApply->isEnabled()) cmdApply_Click();
    });
    CentreOnScreen(this);
}

void FrmFilter::LoadFiltersToList()
{
    // Taking the smaller count means that a FilterCount larger than the table never indexes past
    // its end.
    const int32_t count = std::min<int32_t>(State.FilterCount, static_cast<int32_t>(State.FilterTable.size()));
    for (int32_t i = 0; i < count; ++i) FList->addItem(QString::fromStdString(FilterListText(State.FilterTable[i])));
}

void FrmFilter::cmdApply_Click()
{
    // The list allows a single selection, so at most one item is chosen and first() is it.
    const QList<QListWidgetItem*> chosen = FList->selectedItems();
    if (chosen.isEmpty()) {
        State.Ui->ShowMessage("Please Select a Filter", "Select Filter");
        return;
    }
    // A run that is yielding must finish (or be cancelled) before another may start.
    if (State.Busy) {
        QApplication::beep();
        return;
    }
    // Row 0 is filter 1; the index is 1-based, and FilterTable is read at filterIndex - 1.
    const auto filterIndex = static_cast<int16_t>(FList->row(chosen.first()) + 1);
    // The window stays open, so another entry can be chosen.
    if (RefuseMissingFilter(State, filterIndex)) return;
    // The window is hidden and DoEvents is called before the canvas is cleared and redrawn.
    hide();
    State.Ui->DoEvents();
    ClearCanvas(State);
    Redraw(State);
    // A filter with parameters is not run here: LastFilterIndex and FilterApplied are left to
    // whoever answers ParametersWanted.
    if (!State.FilterTable[filterIndex - 1].Parameters.empty()) {
        emit ParametersWanted(filterIndex);
        return;
    }
    ApplyFilter(State, filterIndex);
    State.LastFilterIndex = filterIndex;
    emit FilterApplied();
}

void FrmFilter::cmdRel_Click()
{
    LoadFilterLibrary(State);
    // LoadFiltersToList only appends, so the old entries are removed first.
    FList->clear();
    LoadFiltersToList();
}

void FrmFilter::cmdCancel_Click()
{
    // Does the same as Apply's hide, clear and redraw, but runs nothing.
    hide();
    State.Ui->DoEvents();
    ClearCanvas(State);
    Redraw(State);
}

void FrmFilter::cmdEditSource_Click()
{
    const QList<QListWidgetItem*> chosen = FList->selectedItems();
    if (chosen.isEmpty()) {
        State.Ui->ShowMessage("Please Select a Filter", "Select Filter");
        return;
    }
    const int32_t filterIndex = FList->row(chosen.first()) + 1;
    FilterSourceText text;
    if (std::string problem; !ReadFilterSource(State, filterIndex, text, problem)) {
        // An index past the table gives an empty name, and an empty name chooses the "names no
        // filter" message.
        const std::string name = filterIndex <= static_cast<int32_t>(State.FilterTable.size())
                                     ? State.FilterTable[filterIndex - 1].Name
                                     : std::string();
        // An empty problem from a failed read means there is no .flt file beside the program;
        // otherwise the reader's problem text is added to the message.
        State.Ui->ShowMessage(name.empty()      ? std::string("This entry of the list names no filter.")
                              : problem.empty() ? "The filter " + name + " has no source to edit: there is no " +
                                                      name + ".flt beside its program."
                                                : "The source " + name + ".flt cannot be opened. " + problem,
                              "Edit Source");
        return;
    }
    emit EditSourceRequested(QString::fromStdString(text.Name), QString::fromStdString(text.Description),
                             QString::fromStdString(text.Source));
}
