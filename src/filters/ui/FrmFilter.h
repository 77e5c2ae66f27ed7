#pragma once
#include "app/AppState.h"

#include <QWidget>

class QGroupBox;
class QListWidget;
class QPushButton;

// The filter list: every entry of FilterTable as "Name (Description)", with Apply Filter,
// Reload List and Cancel. Created once at start-up and only shown and hidden after, so its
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

    void cmdApply_Click();
    void cmdRel_Click();
    void cmdCancel_Click();

private:
    AppState& State;
};
