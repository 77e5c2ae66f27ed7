#include "document/Rounding.h"
#include "state/Shell.h"
#include "state/View.h"
#include "tools/Blending.h"

namespace {

constexpr int32_t WaitingForRegion = 2;

IntPoint CanvasPoint(float x, float y) { return IntPoint{RoundToInt(x), RoundToInt(y)}; }

}  // namespace

void SetRegionOutline(AppState& state, IntPoint a, IntPoint b)
{
    state.Ui->ShowRegionOutline(state.RegionOutlineShown, a, b);
}

// Any button starts the drag.
void BlendMouseDown(AppState& state, int, float x, float y)
{
    if (state.BlendMode != WaitingForRegion) return;
    state.RegionStart = CanvasPoint(x, y);
    Redraw(state);
    state.RegionOutlineShown = true;
    SetRegionOutline(state, state.RegionStart, state.RegionStart);
}

// Before the press this only places the still hidden outline.
void BlendMouseMove(AppState& state, int, float x, float y)
{
    if (state.BlendMode != WaitingForRegion) return;
    ClearCanvas(state);
    Redraw(state);
    SetRegionOutline(state, state.RegionStart, CanvasPoint(x, y));
}

void BlendMouseUp(AppState& state, int, float x, float y)
{
    if (state.BlendMode != WaitingForRegion) return;
    const IntPoint end = CanvasPoint(x, y);
    // A release whose press came before the region mode began has no start of its own:
    // it ends the mode without blending from a stale point.
    if (state.RegionOutlineShown) BlendRegion(state, state.RegionStart, end);
    state.BlendMode = 0;
    state.RegionOutlineShown = false;
    SetRegionOutline(state, state.RegionStart, end);
}
