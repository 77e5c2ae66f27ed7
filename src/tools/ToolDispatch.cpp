#include "tools/ToolDispatch.h"

#include "app/Rounding.h"
#include "app/Shell.h"
#include "app/Undo.h"
#include "app/View.h"
#include "tools/Blending.h"
#include "tools/Eraser.h"
#include "tools/Selection.h"
#include "tools/Spray.h"

namespace {

constexpr int BlendRegionMode = 2;

IntPoint RoundedPosition(float x, float y) { return IntPoint{RoundToInt(x), RoundToInt(y)}; }

// Only the spray and the eraser change pixels: a zoom click, a pan or a marking stroke
// must neither push the last paint stroke out of the undo snapshot nor count as a change.
bool ChangesPixels(int16_t tool) { return tool == ToolNumber::Spray || tool == ToolNumber::Eraser; }

int32_t Saturate(int64_t v)
{
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

void ChoosePointer(AppState& state) { state.CurrentTool = ToolNumber::Pointer; }

void ChooseTool(AppState& state, int16_t index)
{
    if (index < ToolNumber::ZoomIn || index > ToolNumber::Marking) return;
    state.CurrentTool = index;
    Shell& ui = *state.Ui;
    ui.ShowPanel(Panel::Spray, false);
    ui.ShowPanel(Panel::Marking, false);
    ui.ShowPanel(Panel::Erase, false);
    switch (index) {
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

void CanvasMouseDown(AppState& state, int button, float x, float y)
{
    // While a long loop yields, its grids must not change under it.
    if (state.Busy) return;
    if (state.BlendMode == BlendRegionMode) {
        BlendMouseDown(state, button, x, y);
        return;
    }
    if (state.CurrentTool == ToolNumber::Pointer || button != LeftButton) return;
    if (ChangesPixels(state.CurrentTool)) TakeUndoSnapshot(state);
    state.StrokeActive = true;
    state.MousePos = RoundedPosition(x, y);
    ApplyTool(state, ToolPress);
    state.PrevMousePos = RoundedPosition(x, y);
}

void CanvasMouseMove(AppState& state, int buttons, float x, float y)
{
    if (state.BlendMode == BlendRegionMode) {
        BlendMouseMove(state, buttons, x, y);
        return;
    }
    if (state.Busy) return;
    if (!state.StrokeActive || state.CurrentTool == ToolNumber::Pointer || buttons != LeftButton) return;
    state.MousePos = RoundedPosition(x, y);
    ApplyTool(state, ToolDrag);
    state.PrevMousePos = RoundedPosition(x, y);
}

void CanvasMouseUp(AppState& state, int button, float x, float y)
{
    if (state.BlendMode == BlendRegionMode) {
        if (!state.Busy) BlendMouseUp(state, button, x, y);
        return;
    }
    if (state.CurrentTool == ToolNumber::Pointer || button != LeftButton) return;
    state.MousePos = state.PrevMousePos = RoundedPosition(x, y);
    state.StrokeActive = false;
    if (ChangesPixels(state.CurrentTool)) state.ImageSaved = false;
}

void ApplyTool(AppState& state, int16_t kind)
{
    switch (state.CurrentTool) {
    case ToolNumber::ZoomIn:
        if (kind == ToolPress) ZoomAtMouse(state, 2.0f);
        break;
    case ToolNumber::ZoomOut:
        if (kind == ToolPress) ZoomAtMouse(state, 0.5f);
        break;
    case ToolNumber::Move:
        if (kind == ToolDrag) PanView(state);
        break;
    case ToolNumber::Spray: SprayStamp(state); break;
    case ToolNumber::Eraser: EraseStamp(state); break;
    case ToolNumber::Marking: MarkStamp(state, state.StampClears); break;
    default: break;
    }
    Redraw(state);
}

void ZoomAtMouse(AppState& state, float factor)
{
    const float zoom = state.Zoom * factor;
    if (!(zoom >= MinimumZoom && zoom <= MaximumZoom)) return;
    state.Zoom = zoom;
    state.ZoomAnchor.x = Saturate(int64_t{state.ViewOffset.x} + state.MousePos.x);
    state.ZoomAnchor.y = Saturate(int64_t{state.ViewOffset.y} + state.MousePos.y);
    const IntPoint canvas = state.Ui->CanvasSize();
    state.ViewOffset.x = RoundToInt(state.ZoomAnchor.x - canvas.x / 2.0);
    state.ViewOffset.y = RoundToInt(state.ZoomAnchor.y - canvas.y / 2.0);
}

void PanView(AppState& state)
{
    state.ViewOffset.x =
        Saturate(int64_t{state.ViewOffset.x} + state.PrevMousePos.x - state.MousePos.x);
    state.ViewOffset.y =
        Saturate(int64_t{state.ViewOffset.y} + state.PrevMousePos.y - state.MousePos.y);
}
