#pragma once
#include "state/AppState.h"
#include "document/Picture.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// Blending Tools > Image Blender: loads the blend picture, sets the strength and applies
// the blend to the whole picture or to a region dragged afterwards on the canvas.
// Created at the first opening and only hidden after, so its settings last.
class FrmImageBlend : public QWidget {
    Q_OBJECT
public:
    FrmImageBlend(AppState& state, QWidget* owner);

    QGroupBox* FrameMain = nullptr;
    QLabel* BlendImage = nullptr;  // preview of the blend picture
    QPushButton* CmdLoadImage = nullptr;
    QPushButton* CmdFromClipboard = nullptr;  // the picture copied last, from any program
    QPushButton* cmdApply = nullptr;
    QRadioButton* OptWhole = nullptr;
    QCheckBox* ChScale = nullptr;
    QRadioButton* OptSelect = nullptr;
    QPlainTextEdit* Info = nullptr;
    QGroupBox* BlendFrame = nullptr;
    QLabel* PA = nullptr;  // sample standing for the document
    QScrollBar* BlendVal = nullptr;
    QLabel* PB = nullptr;  // sample standing for the blend picture
    QLabel* Prev = nullptr;  // the two samples mixed at the chosen strength
    QLineEdit* TxtBlend = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdLoadImage_Click();
    void CmdFromClipboard_Click();
    void cmdApply_Click();
    void CmdCancel_Click();
    void OptWhole_Click();
    void OptSelect_Click();
    void BlendVal_Change();

    void DrawAmountPreview();
    void DrawBlendPreview();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CloseAndRedraw();

    AppState& State;
    Picture DocumentSample;
    Picture BlendSample;
};
