#pragma once
#include "state/AppState.h"

#include <QWidget>

class QGroupBox;
class QListWidget;
class QPushButton;

// The filter list: every entry of FilterTable as "Name (Description)", with Apply Filter,
// Reload List, Cancel and Edit Source. Created once at start-up and only shown and hidden after, so its
// entries and selection survive between openings.
class FrmFilter : public QWidget {
    Q_OBJECT
public:
    FrmFilter(QWidget* owner, AppState& state);

    // Adds one entry per filter, in order; callers empty the list first when needed.
    void LoadFiltersToList();

    QGroupBox* FilterListFrame = nullptr;
    QListWidget* FList = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdRel = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdEditSource = nullptr;

    void cmdApply_Click();
    void cmdRel_Click();
    void cmdCancel_Click();
    void cmdEditSource_Click();

signals:
    // A filter chosen here has run (Reuse Filter has something to repeat).
    void FilterApplied();
    // A filter with parameters was chosen: its values are to be asked for before it runs.
    void ParametersWanted(int16_t filterIndex);
    // The selected filter's source, to be opened in the Filter Creator.
    void EditSourceRequested(const QString& name, const QString& description, const QString& source);

private:
    AppState& State;
};
