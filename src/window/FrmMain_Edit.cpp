#include "state/DocumentCommands.h"
#include "state/History.h"
#include "state/Operation.h"
#include "tools/MoveSelected.h"
#include "window/FrmMain.h"
#include "window/DialogBehaviour.h"
#include "window/HistoryPanel.h"
#include "window/RememberedFiles.h"

#include <QAction>

void FrmMain::mnuUndo_Click()
{
    // Undo during a move puts everything back as it was before it.
    if (State.Floating) {
        CancelFloating(State);
        return;
    }
    UndoStep(State);
}

void FrmMain::mnuRedo_Click()
{
    RedoStep(State);
}

void FrmMain::mnuClear_Click()
{
    if (!State.ImageLoaded) return;
    Operation change(State, "Clear Image", OperationStep::Picture);
    if (change.Started()) ClearImage(State);
}

void FrmMain::ShowHistory()
{
    const QString undo = QString::fromStdString(UndoName(State));
    const QString redo = QString::fromStdString(RedoName(State));
    mnuUndo->setText(undo.isEmpty() ? "Undo" : "Undo " + undo);
    mnuRedo->setText(redo.isEmpty() ? "Redo" : "Redo " + redo);
    if (History) History->Refresh();
}

void FrmMain::mnuHistory_Click()
{
    // The item was toggled by the click: checked means show.
    const bool shown = mnuHistory->isChecked();
    if (shown && !History) {
        History = new HistoryPanel(State, this);
        connect(History, &HistoryPanel::PositionChosen, this, [this](size_t position) {
            // Refused while a change runs: the list then shows where the history still is.
            GoToHistoryPosition(State, position);
            History->Refresh();
        });
        History->move(mapToGlobal(QPoint(width() - History->width() - 40, 120)));
    }
    if (History) {
        // At start the main window may not have its final size yet.
        if (shown) KeepInsideScreen(History);
        History->setVisible(shown);
        if (shown) History->Refresh();
    }
    RememberHistoryPanelShown(shown);
}
