#pragma once
#include "tools/Spray.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The option panels of the spray, the eraser and the marking tool. They share the strip
// along the top of the main window; each keeps its size box in step with its scroll bar,
// and the main window connects the controls to the tools.

class SprayPanel : public QFrame {
    Q_OBJECT
public:
    explicit SprayPanel(QWidget* parent);
    // Shows the brush in SprayDisplay.
    void ShowBrushPreview(const BrushPreviewImage& preview);

    QLabel* Label1;
    QLabel* SprayDisplay;
    QPushButton* PrevSpray;
    QPushButton* NextSpray;
    QLabel* Label2;
    QScrollBar* SSpraySize;
    QLineEdit* TSpraySize;
};

class EraserPanel : public QFrame {
    Q_OBJECT
public:
    explicit EraserPanel(QWidget* parent);

    QLabel* Label3;
    QScrollBar* SEraserSize;
    QLineEdit* TEraserSize;
};

class MarkingPanel : public QFrame {
    Q_OBJECT
public:
    explicit MarkingPanel(QWidget* parent);

    QFrame* Picture2;
    QRadioButton* SelCircleO;  // the stamp clears the selection
    QRadioButton* SelBoxO;     // the stamp selects
    QFrame* Shape1;
    QFrame* Shape2;
    QLabel* Label4;
    QScrollBar* SelSize;
    QLineEdit* SelSizeCount;
};

// The mode of the selecting tools: Replace, Add, Subtract, Intersect, in SelectionMode's order.
QComboBox* MakeSelectionModeBox(QWidget* parent, const char* name, QRect where);

// Rectangle select, Ellipse select and Lasso: the mode and the feather radius.
class SelectShapePanel : public QFrame {
    Q_OBJECT
public:
    explicit SelectShapePanel(QWidget* parent);

    QComboBox* SelectMode;
    QScrollBar* FeatherSize;
    QLineEdit* FeatherCount;
};

// The magic wand: the mode, the tolerance and whether it takes only the joined area.
class MagicWandPanel : public QFrame {
    Q_OBJECT
public:
    explicit MagicWandPanel(QWidget* parent);

    QComboBox* WandMode;
    QScrollBar* WandTolerance;
    QLineEdit* WandToleranceCount;
    QCheckBox* WandContiguous;
};
