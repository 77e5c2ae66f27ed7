/*
 * Builds the drawing tools' option strips. Each strip is a themed, borderless frame holding one
 * horizontal row that starts with its bold title. Each tool's constructor appends its labelled
 * controls through AddNumber, AddCheck and AddChoice, then calls Finish to size the strip. Spin
 * boxes and check boxes start from a default-constructed DrawingOptions or TextStyle, so a strip
 * opens on the values the settings begin with. Every strip is created hidden, and its controls are
 * public fields for the main window to connect.
 */
#include "tools/ui/DrawingPanels.h"

#include "window/Theme.h"
#include "state/DrawingOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// Finish gives every strip this fixed height, whatever its controls would ask for.
constexpr int StripHeight = 30;

}  // namespace

DrawingStrip::DrawingStrip(QWidget* parent, const char* name, const QString& title) : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    SetThemeBackground(this);
    // The row belongs to the strip, and each Add helper appends to it, so controls appear left to
    // right in the order the constructor adds them.
    Row = new QHBoxLayout(this);
    Row->setContentsMargins(8, 2, 8, 2);
    Row->setSpacing(6);
    auto* heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    Row->addWidget(heading);
    // Stays hidden until the main window shows it for its tool.
    hide();
}

// Appends a label, then a spin box limited to minimum..maximum. QSpinBox clamps a starting value
// outside the range to the nearer end. The suffix is shown after the number, as in "5 px".
QSpinBox* DrawingStrip::AddNumber(const char* name, const QString& label, int minimum, int maximum, int value,
                                  const QString& suffix)
{
    Row->addWidget(new QLabel(label, this));
    auto* box = new QSpinBox(this);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setSuffix(suffix);
    Row->addWidget(box);
    return box;
}

QCheckBox* DrawingStrip::AddCheck(const char* name, const QString& label, bool checked)
{
    auto* box = new QCheckBox(label, this);
    box->setObjectName(name);
    box->setChecked(checked);
    // A click on it leaves the keys with the canvas.
    box->setFocusPolicy(Qt::TabFocus);
    Row->addWidget(box);
    return box;
}

QComboBox* DrawingStrip::AddChoice(const char* name, const QString& label, const QStringList& items)
{
    // Unlike AddNumber, the label and combo box are added as a pair. The box starts on its first
    // item, since none is chosen after addItems.
    Row->addWidget(new QLabel(label, this));
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->addItems(items);
    // Tab focus only, as for the check boxes, so a click on the choice leaves the keys with the
    // canvas.
    box->setFocusPolicy(Qt::TabFocus);
    Row->addWidget(box);
    return box;
}

void DrawingStrip::Finish()
{
    // The stretch after the last control keeps the controls packed to the left.
    Row->addStretch(1);
    // Must come after every control is added, because sizeHint measures the row as it stands. A
    // row hinting 320 pixels gives a 400 x 30 strip; one hinting 520 gives 520 x 30.
    setGeometry(0, 0, std::max(sizeHint().width(), 400), StripHeight);
}

PencilPanel::PencilPanel(QWidget* parent) : DrawingStrip(parent, "PencilFrame", "Pencil")
{
    Row->addWidget(new QLabel("One pixel wide, no smoothing: left button primary, right button secondary.", this));
    Finish();
}

BrushPanel::BrushPanel(QWidget* parent) : DrawingStrip(parent, "BrushFrame", "Brush")
{
    // Taken only for its starting values; the strip keeps no link to it.
    const DrawingOptions defaults;
    BrushSize = AddNumber("BrushSize", "Size:", MinimumBrushSize, MaximumBrushSize, defaults.BrushSize, " px");
    BrushHardness = AddNumber("BrushHardness", "Hardness:", 0, 100, defaults.BrushHardness, " %");
    BrushAntialias = AddCheck("BrushAntialias", "Antialiasing", defaults.BrushAntialias);
    Finish();
}

LinePanel::LinePanel(QWidget* parent) : DrawingStrip(parent, "LineFrame", "Line")
{
    const DrawingOptions defaults;
    LineWidth = AddNumber("LineWidth", "Width:", MinimumLineWidth, MaximumLineWidth, defaults.LineWidth, " px");
    LineAntialias = AddCheck("LineAntialias", "Antialiasing", defaults.LineAntialias);
    Row->addWidget(new QLabel("Shift: 15° steps", this));
    Finish();
}

ShapePanel::ShapePanel(QWidget* parent) : DrawingStrip(parent, "ShapeFrame", "Shape")
{
    const DrawingOptions defaults;
    // The style has no default from DrawingOptions, so the choice opens on "Outline".
    ShapeStyleChoice = AddChoice("ShapeStyleChoice", "Draw:", {"Outline", "Fill", "Outline and fill"});
    ShapeWidth = AddNumber("ShapeWidth", "Width:", MinimumLineWidth, MaximumLineWidth, defaults.ShapeWidth, " px");
    ShapeAntialias = AddCheck("ShapeAntialias", "Antialiasing", defaults.ShapeAntialias);
    Row->addWidget(new QLabel("Shift: square, circle", this));
    Finish();
}

FillPanel::FillPanel(QWidget* parent) : DrawingStrip(parent, "FillFrame", "Fill")
{
    const DrawingOptions defaults;
    FillTolerance = AddNumber("FillTolerance", "Tolerance:", 0, 100, defaults.FillTolerance, " %");
    FillContiguous = AddCheck("FillContiguous", "Contiguous", defaults.FillContiguous);
    Finish();
}

GradientPanel::GradientPanel(QWidget* parent) : DrawingStrip(parent, "GradientFrame", "Gradient")
{
    // Opens on "Linear", its first item.
    GradientShapeChoice = AddChoice("GradientShapeChoice", "Shape:", {"Linear", "Radial"});
    Row->addWidget(new QLabel("From the primary to the secondary colour", this));
    Finish();
}

TextPanel::TextPanel(QWidget* parent) : DrawingStrip(parent, "TextFrame", "Text")
{
    // The text strip starts from TextStyle's defaults, not DrawingOptions.
    const TextStyle defaults;
    Row->addWidget(new QLabel("Font:", this));
    TextFamily = new QFontComboBox(this);
    TextFamily->setObjectName("TextFamily");
    TextFamily->setCurrentFont(QFont(QString::fromStdString(defaults.Family)));
    // Set by hand because the font box is not made through AddChoice; like the other choices, it
    // takes focus only from Tab.
    TextFamily->setFocusPolicy(Qt::TabFocus);
    Row->addWidget(TextFamily);
    TextSize = AddNumber("TextSize", "Size:", MinimumTextSize, MaximumTextSize, defaults.Size, " px");
    TextBold = AddCheck("TextBold", "Bold", defaults.Bold);
    TextItalic = AddCheck("TextItalic", "Italic", defaults.Italic);
    TextAntialias = AddCheck("TextAntialias", "Antialiasing", defaults.Antialias);
    Finish();
}
