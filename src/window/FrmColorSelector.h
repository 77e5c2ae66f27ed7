#pragma once
#include "state/AppState.h"

#include <QWidget>

#include <vector>

class NumberField;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The colour selector: alpha, red, green and blue of the colour named by ColorTarget,
// each a slider with a text box, and a preview. Created at its first opening and
// afterwards only hidden.
class FrmColorSelector : public QWidget {
    Q_OBJECT
public:
    FrmColorSelector(AppState& state, QWidget* owner);

    // Starts from the target colour and shows the selector without blocking.
    void Open();

    QGroupBox* SelectorFrame;  // its caption names the colour being edited
    QScrollBar *SAlpha, *SRed, *SGreen, *SBlue;
    QLineEdit *TAlpha, *TRed, *TGreen, *TBlue;
    QLabel* Disp;
    QPushButton* CAccept;
    QPushButton* CCancel;

    void UpdateColorPreview();
    void CAccept_Click();
    void CCancel_Click();

signals:
    // The target colour has been set: the colour boxes need painting.
    void ColorAccepted();

private:
    void Slider_Change(QScrollBar* slider, QLineEdit* text);
    void SetSliderFrom(QScrollBar* slider, QLineEdit* text, int value);

    AppState& State;
    std::vector<NumberField*> Fields;
};
