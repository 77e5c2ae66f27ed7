#pragma once
#include "state/AppState.h"

#include <QWidget>

class QListWidget;

// Window > History: the document's first entry and its steps, newest at the bottom, the
// current one marked and the undone ones greyed. A click on an entry asks to go there.
class HistoryPanel : public QWidget {
    Q_OBJECT
public:
    HistoryPanel(const AppState& state, QWidget* owner);

    // Shows the history as it now is.
    void Refresh();

    QListWidget* HistoryList = nullptr;

signals:
    // The number of steps to have in effect.
    void PositionChosen(size_t position);

private:
    const AppState& State;
};
