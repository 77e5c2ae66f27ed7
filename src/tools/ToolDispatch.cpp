/*
 * Routes canvas mouse events and tool choices to the tools. A press is checked in order against
 * Busy, the blend-region mode, the middle-button pan, colour picking with the Picker or Ctrl, and
 * the drawing tools, and each of these takes the event whole. Any other press starts a stroke
 * whose Operation is kept in state.Stroke, with StrokeActive set. Moves then run ApplyTool from
 * PrevMousePos to MousePos, and the release finishes the selection or marking work before
 * resetting Stroke. Spray, Eraser and Marking lay stamps spaced along each drag in picture pixels.
 */
#include "tools/ToolDispatch.h"

#include "document/Rounding.h"
#include "state/Shell.h"
#include "state/Operation.h"
#include "state/View.h"
#include "tools/Blending.h"
#include "tools/ColorPicker.h"
#include "tools/DrawingTools.h"
#include "tools/Eraser.h"
#include "tools/MoveSelected.h"
#include "tools/SelectTools.h"
#include "state/Selection.h"
#include "tools/Spray.h"
#include "state/ViewControl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// When BlendMode equals this, canvas mouse events go to the blend handlers ahead of every tool.
constexpr int BlendRegionMode = 2;

IntPoint RoundedPosition(float x, float y) { return IntPoint{RoundToInt(x), RoundToInt(y)}; }

// The change a stroke of the tool makes, from press to release. A zoom click or a pan
// changes nothing; a marking stroke changes the selection alone, never the saved state.
// False when the change is refused, another one running.
bool BeginStroke(AppState& state)
{
    // Stroke is replaced only when the operation starts, so a refused press leaves it untouched.
    // Tools not listed, such as zoom, Move or Move Selected, begin no operation and always
    // succeed.
    const auto begin = [&](const char* name, OperationStep step) {
        auto stroke = std::make_shared<Operation>(state, name, step);
        if (!stroke->Started()) return false;
        state.Stroke = std::move(stroke);
        return true;
    };
    switch (state.CurrentTool) {
    case ToolNumber::Spray: return begin("Spray", OperationStep::Picture);
    case ToolNumber::Eraser: return begin("Eraser", OperationStep::Picture);
    case ToolNumber::Marking: return begin("Marking", OperationStep::Selection);
    case ToolNumber::RectangleSelect: return begin("Rectangle Select", OperationStep::Selection);
    case ToolNumber::EllipseSelect: return begin("Ellipse Select", OperationStep::Selection);
    case ToolNumber::Lasso: return begin("Lasso", OperationStep::Selection);
    case ToolNumber::MagicWand: return begin("Magic Wand", OperationStep::Selection);
    default: return true;
    }
}

// Rectangle and Ellipse share one strip; any tool without a strip gives nullopt.
std::optional<Panel> DrawingPanel(int16_t tool)
{
    switch (tool) {
    case ToolNumber::Pencil: return Panel::Pencil;
    case ToolNumber::Brush: return Panel::Brush;
    case ToolNumber::Line: return Panel::Line;
    case ToolNumber::Rectangle:
    case ToolNumber::Ellipse: return Panel::Shape;
    case ToolNumber::Fill: return Panel::Fill;
    case ToolNumber::Gradient: return Panel::Gradient;
    case ToolNumber::Text: return Panel::Text;
    default: return std::nullopt;
    }
}

bool Stamps(int16_t tool)
{
    return tool == ToolNumber::Spray || tool == ToolNumber::Eraser || tool == ToolNumber::Marking;
}

// One stamp of the current tool around picture pixel (c, g); the marking tool widens area.
void StampOnce(AppState& state, int32_t c, int32_t g, PixelRect& area)
{
    switch (state.CurrentTool) {
    case ToolNumber::Spray: SprayStampAt(state, c, g); break;
    case ToolNumber::Eraser: EraseStampAt(state, c, g); break;
    case ToolNumber::Marking: {
        const PixelRect stamped = MarkStampAt(state, c, g, state.StampClears);
        if (stamped.Empty()) break;
        // The first non-empty stamp sets the area and later ones widen it to the bounding box of
        // both.
        if (area.Empty()) {
            area = stamped;
            break;
        }
        area.Left = std::min(area.Left, stamped.Left);
        area.Bottom = std::min(area.Bottom, stamped.Bottom);
        area.Right = std::max(area.Right, stamped.Right);
        area.Top = std::max(area.Top, stamped.Top);
        break;
    }
    default: break;
    }
}

void MiddlePan(AppState& state, float x, float y)
{
    // Pans by the change since PanLast and redraws only when the offset moved. Going from PanLast
    // (100,50) to (104,47) pans by (4,-3).
    const IntPoint now = RoundedPosition(x, y);
    const ViewPoint before = state.ViewOffset;
    PanByCanvasPixels(state, now.x - state.PanLast.x, now.y - state.PanLast.y);
    state.PanLast = now;
    if (!(state.ViewOffset == before)) Redraw(state);
}

}  // namespace

void ChoosePointer(AppState& state)
{
    LandFloating(state);
    state.CurrentTool = ToolNumber::Pointer;
}

void ChooseTool(AppState& state, int16_t index)
{
    // Out-of-range numbers change nothing. Otherwise pending text is committed and an unfinished
    // drawing dropped, even when the current tool is chosen again.
    if (index < ToolNumber::ZoomIn || index > ToolNumber::Last) return;
    CommitText(state);
    DropDrawing(state);
    // A move ends as another tool is chosen.
    if (index != ToolNumber::MoveSelected) LandFloating(state);
    state.CurrentTool = index;
    Shell& ui = *state.Ui;
    // Every tool panel is hidden first, so only the new tool's panel ends up shown.
    ui.ShowPanel(Panel::Spray, false);
    ui.ShowPanel(Panel::Marking, false);
    ui.ShowPanel(Panel::Erase, false);
    ui.ShowPanel(Panel::SelectShape, false);
    ui.ShowPanel(Panel::MagicWand, false);
    for (const Panel panel : {Panel::Pencil, Panel::Brush, Panel::Line, Panel::Shape, Panel::Fill, Panel::Gradient,
                              Panel::Text})
        ui.ShowPanel(panel, false);
    if (const std::optional<Panel> strip = DrawingPanel(index)) ui.ShowPanel(*strip, true);
    switch (index) {
    case ToolNumber::RectangleSelect:
    case ToolNumber::EllipseSelect:
    case ToolNumber::Lasso: ui.ShowPanel(Panel::SelectShape, true); break;
    case ToolNumber::MagicWand: ui.ShowPanel(Panel::MagicWand, true); break;
    // Each time Spray is chosen, the view is redrawn and events run before the brush is reset to
    // slot 1.
    case ToolNumber::Spray:
        ui.ShowPanel(Panel::Spray, true);
        Redraw(state);
        ui.DoEvents();
        SelectBrush(state, 1);
        break;
    case ToolNumber::Eraser:
        ui.ShowPanel(Panel::Erase, true);
        Redraw(state);
        ui.DoEvents();
        break;
    case ToolNumber::Marking:
        // Without a picture, Marking becomes the tool with no panel shown.
        if (!state.ImageLoaded) break;
        ui.ShowPanel(Panel::Marking, true);
        BuildSelectionView(state);
        DrawSelectionView(state);
        ui.DoEvents();
        break;
    default:
        break;
    }
}

void CanvasMouseDown(AppState& state, int button, float x, float y, bool ctrl, bool shift)
{
    // While a long loop yields, its grids must not change under it.
    if (state.Busy) return;
    // The blend-region mode takes presses before the middle-button pan and the tools.
    if (state.BlendMode == BlendRegionMode) {
        BlendMouseDown(state, button, x, y);
        return;
    }
    // The middle button pans the view whatever the tool.
    if (button == MiddleButton) {
        state.PanActive = true;
        state.PanLast = RoundedPosition(x, y);
        return;
    }
    const int16_t tool = state.CurrentTool;
    const bool picks = tool == ToolNumber::Picker ||
                       (ctrl && (tool == ToolNumber::Spray || tool == ToolNumber::Eraser || IsDrawingTool(tool)));
    // Picking wins over the tool's own action unless text is being edited. Only the left and right
    // buttons pick, the right passing true.
    if (picks && !state.Drag.TextEditing) {
        if (button == LeftButton || button == RightButton) PickColorAt(state, x, y, button == RightButton);
        return;
    }
    if (IsDrawingTool(tool)) {
        DrawingMouseDown(state, button, RoundedPosition(x, y), shift);
        return;
    }
    // Past this point only the left button on a tool other than Pointer and the drawing tools
    // starts a stroke.
    if (state.CurrentTool == ToolNumber::Pointer || button != LeftButton) return;
    // A press whose release never came ends its stroke here.
    state.StrokeActive = false;
    state.Stroke.reset();
    // A refused stroke returns with StrokeActive false, so the moves and the release ignore this
    // press.
    if (!BeginStroke(state)) return;
    state.StrokeActive = true;
    // MousePos is set before the tool runs because zoom, stamping and selection read it.
    // PrevMousePos is set afterwards, so the first drag measures from the press.
    state.MousePos = RoundedPosition(x, y);
    if (SelectsShapes(state.CurrentTool)) {
        SelectPress(state, x, y, shift, ctrl);
        Redraw(state);
        state.PrevMousePos = state.MousePos;
        return;
    }
    ApplyTool(state, ToolPress);
    state.PrevMousePos = RoundedPosition(x, y);
}

void CanvasMouseMove(AppState& state, int buttons, float x, float y, bool shift)
{
    if (state.BlendMode == BlendRegionMode) {
        BlendMouseMove(state, buttons, x, y);
        return;
    }
    // Panning is checked before Busy, so a pan already begun keeps following the pointer while a
    // long loop yields.
    if (state.PanActive && (buttons & MiddleButton)) {
        MiddlePan(state, x, y);
        return;
    }
    if (state.Busy) return;
    if (IsDrawingTool(state.CurrentTool)) {
        if (buttons & state.Drag.Button) DrawingMouseMove(state, RoundedPosition(x, y), shift);
        return;
    }
    // buttons is a mask, so a drag applies only while the left button alone is held.
    if (!state.StrokeActive || state.CurrentTool == ToolNumber::Pointer || buttons != LeftButton) return;
    state.MousePos = RoundedPosition(x, y);
    ApplyTool(state, ToolDrag);
    state.PrevMousePos = RoundedPosition(x, y);
}

void CanvasMouseUp(AppState& state, int button, float x, float y, bool shift)
{
    if (state.BlendMode == BlendRegionMode) {
        if (!state.Busy) BlendMouseUp(state, button, x, y);
        return;
    }
    if (button == MiddleButton) {
        // The release point gets one last pan step.
        if (state.PanActive) MiddlePan(state, x, y);
        state.PanActive = false;
        return;
    }
    if (IsDrawingTool(state.CurrentTool)) {
        if (button == state.Drag.Button && !state.Busy) DrawingMouseUp(state, RoundedPosition(x, y), shift);
        return;
    }
    if (state.CurrentTool == ToolNumber::Pointer || button != LeftButton) return;
    // Only a stroke this button began ends here; a press refused while another change ran
    // began none, and that change's step is its own.
    if (!state.StrokeActive) return;
    state.MousePos = state.PrevMousePos = RoundedPosition(x, y);
    state.StrokeActive = false;
    // The selection release and the marking outline run before Stroke is reset, so both belong to
    // the stroke's operation.
    if (SelectsShapes(state.CurrentTool)) SelectRelease(state, x, y);
    if (state.CurrentTool == ToolNumber::Marking) BuildSelectionOutline(state);
    state.Stroke.reset();
    if (SelectsShapes(state.CurrentTool) || state.CurrentTool == ToolNumber::Marking) Redraw(state);
}

void ApplyTool(AppState& state, int16_t kind)
{
    switch (state.CurrentTool) {
    case ToolNumber::ZoomIn:
        // The zoom tools act on the press alone, doubling or halving about the mouse; Move pans on
        // drags.
        if (kind == ToolPress) ZoomAtMouse(state, 2.0f);
        break;
    case ToolNumber::ZoomOut:
        if (kind == ToolPress) ZoomAtMouse(state, 0.5f);
        break;
    case ToolNumber::Move:
        if (kind == ToolDrag) PanView(state);
        break;
    case ToolNumber::RectangleSelect:
    case ToolNumber::EllipseSelect:
    case ToolNumber::Lasso:
        if (kind == ToolDrag) SelectDrag(state, float(state.MousePos.x), float(state.MousePos.y));
        break;
    case ToolNumber::MoveSelected:
        // The first press lifts what is selected; every drag moves it by whole pixels.
        if (kind == ToolPress && !state.Floating) LiftSelection(state);
        // Each point is converted to picture pixels before subtracting, so the floating part moves
        // by whole picture pixels at any zoom.
        if (kind == ToolDrag)
            MoveFloatingBy(state, CanvasToImageX(state, state.MousePos.x) - CanvasToImageX(state, state.PrevMousePos.x),
                           CanvasToImageY(state, state.MousePos.y) - CanvasToImageY(state, state.PrevMousePos.y));
        break;
    case ToolNumber::Spray:
    case ToolNumber::Eraser:
    case ToolNumber::Marking:
        if (kind == ToolPress)
            StampAlong(state, state.MousePos, state.MousePos);
        else
            StampAlong(state, state.PrevMousePos, state.MousePos);
        break;
    default: break;
    }
    Redraw(state);
}

int32_t FootprintSide(const AppState& state)
{
    // A tool without a footprint gives 0, which leaves the stamp spacing at one pixel.
    switch (state.CurrentTool) {
    case ToolNumber::Spray: return SpraySizeOf(state);
    case ToolNumber::Eraser: return EraserSideOf(state);
    case ToolNumber::Marking: return MarkingSideOf(state);
    case ToolNumber::Brush: return std::clamp(state.Drawing.BrushSize, MinimumBrushSize, MaximumBrushSize);
    default: return 0;
    }
}

void StampAlong(AppState& state, IntPoint from, IntPoint to)
{
    if (!Stamps(state.CurrentTool)) return;
    const double c0 = CanvasToImageX(state, from.x), g0 = CanvasToImageY(state, from.y);
    const double c1 = CanvasToImageX(state, to.x), g1 = CanvasToImageY(state, to.y);
    // The press stamps once; a drag stamps from just after the previous event's point up to
    // this one, never further apart than a quarter of the footprint.
    const double spacing = std::max(1.0, FootprintSide(state) / 4.0);
    const double distance = std::hypot(c1 - c0, g1 - g0);
    // A pointer flung far outside the picture must not cost millions of stamps.
    const int64_t steps = std::clamp<int64_t>(static_cast<int64_t>(std::ceil(distance / spacing)), 1, 100000);
    PixelRect area;
    // Equal canvas points stamp once. Different points always stamp at least once, even when they
    // map to the same picture pixel.
    if (from == to) {
        StampOnce(state, RoundToInt(c1), RoundToInt(g1), area);
    } else {
        // With a footprint of 40 the spacing is 10, so a 35-pixel drag takes ceil(3.5) = 4 stamps,
        // at t = 0.25, 0.5, 0.75 and 1. t never reaches 0 because the previous event already
        // stamped there.
        for (int64_t k = 1; k <= steps; ++k) {
            const double t = static_cast<double>(k) / static_cast<double>(steps);
            StampOnce(state, RoundToInt(c0 + (c1 - c0) * t), RoundToInt(g0 + (g1 - g0) * t), area);
        }
    }
    // Marking rebuilds the selection view only over the box its stamps touched.
    if (state.CurrentTool == ToolNumber::Marking) BuildSelectionView(state, area);
}

void ZoomAtMouse(AppState& state, float factor) { ZoomAbout(state, factor, state.MousePos.x, state.MousePos.y); }

void PanView(AppState& state)
{
    // Pans by the mouse's canvas-pixel movement since the previous event.
    PanByCanvasPixels(state, state.MousePos.x - state.PrevMousePos.x, state.MousePos.y - state.PrevMousePos.y);
}
