/*
 * Builds the tool option panels, connects their controls to State, and forwards tool-button clicks
 * and canvas mouse events to the tool dispatch. Most controls write their value straight into a
 * State field. Sizes that change the footprint outline or the status bar also call ShowViewStatus.
 * The spray panel's brush preview is redrawn when the brush changes or the spray tool is chosen.
 */
#include "window/FrmMain.h"

#include "tools/Spray.h"
#include "tools/ToolDispatch.h"
#include "tools/ui/ToolPanels.h"
#include "window/CanvasWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// The panels are made here, so their kinds are known.
SprayPanel* Spray(FrmMain& window) { return static_cast<SprayPanel*>(window.SprayFrame); }

// Draws the current brush into the spray panel's preview. SprayFrame must already be set, which
// CreateToolPanels does.
void ShowCurrentBrush(FrmMain& window)
{
    Spray(window)->ShowBrushPreview(BrushPreview(window.State.CurrentBrush));
}

}  // namespace

// The tool buttons, their option panels and the canvas mouse handlers.
void FrmMain::CreateToolPanels()
{
    auto* spray = new SprayPanel(centralWidget());
    auto* eraser = new EraserPanel(centralWidget());
    auto* marking = new MarkingPanel(centralWidget());
    auto* shapes = new SelectShapePanel(centralWidget());
    auto* wand = new MagicWandPanel(centralWidget());
    FrameSelectShape = shapes;
    FrameMagicWand = wand;
    SprayFrame = spray;
    FrameErase = eraser;
    FrameSel = marking;
    // The remaining panels are made after these five fields are set.
    CreateDrawingPanels();

    connect(spray->PrevSpray, &QPushButton::clicked, this, [this] {
        // The new brush number is worked out from BrushIndex, and the preview is then drawn from
        // CurrentBrush.
        SelectBrush(State, PreviousBrushNumber(State.BrushIndex));
        ShowCurrentBrush(*this);
    });
    connect(spray->NextSpray, &QPushButton::clicked, this, [this] {
        SelectBrush(State, NextBrushNumber(State.BrushIndex));
        ShowCurrentBrush(*this);
    });
    connect(spray->SSpraySize, &QScrollBar::valueChanged, this, [this](int value) {
        SetSpraySize(State, value);
        ShowViewStatus();
    });
    connect(eraser->SEraserSize, &QScrollBar::valueChanged, this, [this](int value) {
        State.EraserSize = value;
        ShowViewStatus();
    });
    connect(marking->SelCircleO, &QRadioButton::clicked, this, [this] { State.StampClears = true; });
    connect(marking->SelBoxO, &QRadioButton::clicked, this, [this] { State.StampClears = false; });
    // One mode for every selecting tool: both strips show it.
    const auto chooseMode = [this, shapes, wand](int index) {
        // The combo index is cast straight to SelectionMode, so the list's item order must match
        // the enum's order.
        State.SelectMode = static_cast<SelectionMode>(index);
        // Setting the other combo fires its currentIndexChanged once, which calls this lambda
        // again. Both indexes are then already equal, so no further signal fires and the mutual
        // updates stop.
        shapes->SelectMode->setCurrentIndex(index);
        wand->WandMode->setCurrentIndex(index);
    };
    connect(shapes->SelectMode, &QComboBox::currentIndexChanged, this, chooseMode);
    connect(wand->WandMode, &QComboBox::currentIndexChanged, this, chooseMode);
    connect(shapes->FeatherSize, &QScrollBar::valueChanged, this, [this](int value) { State.FeatherRadius = value; });
    connect(wand->WandTolerance, &QScrollBar::valueChanged, this, [this](int value) { State.WandTolerance = value; });
    connect(wand->WandContiguous, &QCheckBox::toggled, this, [this](bool on) { State.WandContiguous = on; });
    connect(marking->SelSize, &QScrollBar::valueChanged, this, [this](int value) {
        State.StampSize = value;
        ShowViewStatus();
    });
}

void FrmMain::TLSelNone_Click()
{
    ChoosePointer(State);
    ShowViewStatus();
}

void FrmMain::Tool_Click(int index)
{
    // The button index is used as the tool number, narrowed to int16_t.
    ChooseTool(State, static_cast<int16_t>(index));
    // Choosing the spray tool refreshes its preview, since the brush may have changed while
    // another tool was in use.
    if (index == ToolNumber::Spray) ShowCurrentBrush(*this);
    ShowViewStatus();
}

void FrmMain::Back_MouseDown(int button, float x, float y, bool ctrl, bool shift)
{
    // The colours are saved before the click, so a change made by the picker can be detected
    // afterwards.
    const ColorQuad primary = State.PrimaryColor, secondary = State.SecondaryColor;
    CanvasMouseDown(State, button, x, y, ctrl, shift);
    // A colour taken by the picker shows in its box at once.
    if (!(State.PrimaryColor == primary) || !(State.SecondaryColor == secondary)) PaintColorSwatches();
}

void FrmMain::Back_MouseMove(int buttons, float x, float y)
{
    // The Shift state is read from the canvas widget, because move events here carry no modifiers.
    CanvasMouseMove(State, buttons, x, y, Back->ShiftHeld());
    ShowViewStatus();
}
void FrmMain::Back_MouseUp(int button, float x, float y) { CanvasMouseUp(State, button, x, y, Back->ShiftHeld()); }
