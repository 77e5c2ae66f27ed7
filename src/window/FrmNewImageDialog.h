#pragma once
#include "state/AppState.h"

#include <QWidget>

class NumberField;
class QLineEdit;
class QPushButton;
class QScrollBar;

// File > New...: the title and size of a new picture. Created at its first opening and
// afterwards only hidden, so the last title and sizes are offered again.
class FrmNewImageDialog : public QWidget {
    Q_OBJECT
public:
    FrmNewImageDialog(AppState& state, QWidget* owner);

    // Shows the dialog centred and active, without blocking the main window.
    void Open();

    QLineEdit* PicTitel;
    QPushButton* Create;
    QPushButton* Cancel;
    QScrollBar* ScrollX;
    QLineEdit* X_Value;
    QScrollBar* ScrollY;
    QLineEdit* Y_Value;

    void Create_Click();
    void Cancel_Click();

private:
    AppState& State;
    NumberField* XField;
    NumberField* YField;
};
