#pragma once
#include <QFrame>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QHBoxLayout;
class QLabel;
class QSpinBox;

// The option strips of the drawing tools, along the top of the main window like the
// other tools' panels; the main window connects their controls to the tools' settings.

// A strip: its controls in a row, hidden until its tool is chosen.
class DrawingStrip : public QFrame {
    Q_OBJECT
public:
    DrawingStrip(QWidget* parent, const char* name, const QString& title);

protected:
    QSpinBox* AddNumber(const char* name, const QString& label, int minimum, int maximum, int value,
                        const QString& suffix = {});
    QCheckBox* AddCheck(const char* name, const QString& label, bool checked);
    QComboBox* AddChoice(const char* name, const QString& label, const QStringList& items);
    void Finish();
    QHBoxLayout* Row;
};

class PencilPanel : public DrawingStrip {
    Q_OBJECT
public:
    explicit PencilPanel(QWidget* parent);
};

class BrushPanel : public DrawingStrip {
    Q_OBJECT
public:
    explicit BrushPanel(QWidget* parent);
    QSpinBox* BrushSize;
    QSpinBox* BrushHardness;
    QCheckBox* BrushAntialias;
};

class LinePanel : public DrawingStrip {
    Q_OBJECT
public:
    explicit LinePanel(QWidget* parent);
    QSpinBox* LineWidth;
    QCheckBox* LineAntialias;
};

// The rectangle's and the ellipse's strip.
class ShapePanel : public DrawingStrip {
    Q_OBJECT
public:
    explicit ShapePanel(QWidget* parent);
    QComboBox* ShapeStyleChoice;  // "Outline", "Fill", "Outline and fill"
    QSpinBox* ShapeWidth;
    QCheckBox* ShapeAntialias;
};

class FillPanel : public DrawingStrip {
    Q_OBJECT
public:
    explicit FillPanel(QWidget* parent);
    QSpinBox* FillTolerance;
    QCheckBox* FillContiguous;
};

class GradientPanel : public DrawingStrip {
    Q_OBJECT
public:
    explicit GradientPanel(QWidget* parent);
    QComboBox* GradientShapeChoice;  // "Linear", "Radial"
};

class TextPanel : public DrawingStrip {
    Q_OBJECT
public:
    explicit TextPanel(QWidget* parent);
    QFontComboBox* TextFamily;
    QSpinBox* TextSize;
    QCheckBox* TextBold;
    QCheckBox* TextItalic;
    QCheckBox* TextAntialias;
};
