#pragma once
#include "app/AppState.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Filters > Filter Creater: a name, a description and the filter's source; Create compiles
// it into the filter library. Created at its first opening and afterwards only hidden, so
// its texts are there again at the next opening.
class FrmFilterCreater : public QWidget {
    Q_OBJECT
public:
    FrmFilterCreater(AppState& state, QWidget* owner);

    // Shows the window centred and active, without blocking the main window.
    void Open();

    QGroupBox* MainFrame;
    QLabel* Label1;
    QLineEdit* FilterName;
    QLabel* Label2;
    QLineEdit* FilterDesc;
    QPlainTextEdit* TCode;
    QPushButton* cmdCreate;
    QPushButton* cmdCancel;

    void cmdCreate_Click();
    void cmdCancel_Click();

private:
    AppState& State;
};
