/*
 * Builds the drawing tools' option strips and ties each control to its field in State.Drawing or
 * State.Text, so the tools read their options straight from the state. A change to the text style
 * also calls RestyleText after its field is written. A change of brush size refreshes the status
 * and footprint outline. The finished strips go into DrawingStrips by panel, and the tool letters
 * are hooked up last.
 */
#include "window/FrmMain.h"

#include "window/CanvasWidget.h"
#include "window/Toolbox.h"
#include "window/ToolLetters.h"
#include "tools/DrawingTools.h"
#include "tools/ToolDispatch.h"
#include "tools/ui/DrawingPanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QSpinBox>

namespace {

// Writes each new value of the box into setting. The connection lives as long as the box, and
// setting is held by reference, so it must outlive the box.
void Follow(QSpinBox* box, int32_t& setting)
{
    QObject::connect(box, &QSpinBox::valueChanged, box, [&setting](int value) { setting = value; });
}

void Follow(QCheckBox* box, bool& setting)
{
    QObject::connect(box, &QCheckBox::toggled, box, [&setting](bool on) { setting = on; });
}

}  // namespace

// The drawing tools' strips, each control bound to its setting; a text being typed takes a
// change of its style at once.
void FrmMain::CreateDrawingPanels()
{
    QWidget* client = centralWidget();
    DrawingOptions& o = State.Drawing;
    auto* brush = new BrushPanel(client);
    Follow(brush->BrushSize, o.BrushSize);
    Follow(brush->BrushHardness, o.BrushHardness);
    Follow(brush->BrushAntialias, o.BrushAntialias);
    // A new brush size brings the status and the footprint outline up to date at once.
    connect(brush->BrushSize, &QSpinBox::valueChanged, this, [this] { ShowViewStatus(); });
    auto* line = new LinePanel(client);
    Follow(line->LineWidth, o.LineWidth);
    Follow(line->LineAntialias, o.LineAntialias);
    auto* shape = new ShapePanel(client);
    connect(shape->ShapeStyleChoice, &QComboBox::currentIndexChanged, this,
            [this](int index) { State.Drawing.Shape = static_cast<ShapeStyle>(index); });
    Follow(shape->ShapeWidth, o.ShapeWidth);
    Follow(shape->ShapeAntialias, o.ShapeAntialias);
    auto* fill = new FillPanel(client);
    Follow(fill->FillTolerance, o.FillTolerance);
    Follow(fill->FillContiguous, o.FillContiguous);
    auto* gradient = new GradientPanel(client);
    connect(gradient->GradientShapeChoice, &QComboBox::currentIndexChanged, this,
            [this](int index) { State.Drawing.GradientRadial = index == 1; });
    auto* text = new TextPanel(client);
    TextStyle& style = State.Text;
    const auto restyled = [this] { RestyleText(State); };
    connect(text->TextFamily, &QFontComboBox::currentFontChanged, this, [this, restyled](const QFont& font) {
        State.Text.Family = font.family().toStdString();
        restyled();
    });
    Follow(text->TextSize, style.Size);
    Follow(text->TextBold, style.Bold);
    Follow(text->TextItalic, style.Italic);
    Follow(text->TextAntialias, style.Antialias);
    // These restyle connections are made after the Follow ones, and Qt calls slots in connection
    // order, so RestyleText already sees the new value.
    for (QSpinBox* box : {text->TextSize}) connect(box, &QSpinBox::valueChanged, this, restyled);
    for (QCheckBox* box : {text->TextBold, text->TextItalic, text->TextAntialias})
        connect(box, &QCheckBox::toggled, this, restyled);
    // The font list's first entry is whatever the system sorts first; the setting is the default.
    State.Text.Family = text->TextFamily->currentFont().family().toStdString();

    DrawingStrips = {{Panel::Pencil, new PencilPanel(client)},
                     {Panel::Brush, brush},
                     {Panel::Line, line},
                     {Panel::Shape, shape},
                     {Panel::Fill, fill},
                     {Panel::Gradient, gradient},
                     {Panel::Text, text}};
    ListenForToolLetters(*this);
}

// Tool_Click changes the tool first; the toolbox then shows that button as chosen, and the move
// keys are enabled or disabled for the new tool.
void FrmMain::ChooseToolByKey(int16_t tool)
{
    Tool_Click(tool);
    MainTools->ShowChosenTool(tool);
    ShowMoveKeys();
}
