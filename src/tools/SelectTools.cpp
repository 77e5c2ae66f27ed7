/*
 * Drives the shape selection tools. A press maps the canvas point into the picture, fixes
 * PressMode from the keys, and either joins the wand's shape at once or starts SelectPath. A drag
 * appends to the path (lasso) or moves its end point (rectangle and ellipse) and redraws
 * DragOutline. A release builds the shape as rows or weights, feathers it if asked, and combines
 * it into SelectionMask by PressMode, telling the history and the view only about the area that
 * changed.
 */
#include "tools/SelectTools.h"

#include "state/History.h"
#include "state/View.h"
#include "tools/Feather.h"
#include "tools/MagicWand.h"
#include "state/Selection.h"
#include "tools/ToolDispatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

PixelRect WholePicture(const AppState& state) { return PixelRect{0, 0, state.ImageWidth, state.ImageHeight}; }

// The canvas point in picture coordinates, as a point within the pixel the tools take for it.
ShapePoint PicturePoint(const AppState& state, float x, float y)
{
    // The point is first rounded to a whole canvas pixel. y is flipped because picture rows count
    // from the bottom, and the 0.5 places the point inside the pixel the tools take for it.
    const double sx = std::nearbyint(x), sy = std::nearbyint(y);
    return ShapePoint{(sx - ImageScreenLeft(state)) / state.Zoom + 0.5,
                      state.ImageHeight - (sy - ImageScreenTop(state)) / state.Zoom + 0.5};
}

IntPoint PixelOf(ShapePoint p)
{
    // Clamping before the cast keeps far-off points within int32.
    return IntPoint{static_cast<int32_t>(std::clamp(std::floor(p.X), -2e9, 2e9)),
                    static_cast<int32_t>(std::clamp(std::floor(p.Y), -2e9, 2e9))};
}

// The box of whole pixels from the press's pixel to the latest's, both included.
void DraggedBox(const AppState& state, double& left, double& bottom, double& right, double& top)
{
    const IntPoint a = PixelOf(state.SelectPath.front()), b = PixelOf(state.SelectPath.back());
    // Right and top are one past the later pixel, so the box edges lie on pixel boundaries; for
    // example, pixels 3 and 1 give left 1 and right 4.
    left = std::min(a.x, b.x), right = std::max(a.x, b.x) + 1.0;
    bottom = std::min(a.y, b.y), top = std::max(a.y, b.y) + 1.0;
}

void ShowDraggedShape(AppState& state)
{
    state.DragOutline.clear();
    if (state.SelectPath.empty()) return;
    if (state.CurrentTool == ToolNumber::Lasso) {
        state.DragOutline = state.SelectPath;
        return;
    }
    double left, bottom, right, top;
    DraggedBox(state, left, bottom, right, top);
    if (state.CurrentTool == ToolNumber::RectangleSelect) {
        state.DragOutline = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        return;
    }
    // The ellipse is drawn as a 96-sided polygon inscribed in the dragged box.
    constexpr int Sides = 96;
    for (int i = 0; i < Sides; ++i) {
        const double angle = 2 * std::numbers::pi * i / Sides;
        state.DragOutline.push_back({(left + right) / 2 + (right - left) / 2 * std::cos(angle),
                                     (bottom + top) / 2 + (top - bottom) / 2 * std::sin(angle)});
    }
}

// The history compares only where the weights changed, and the view is built again there.
void JoinShape(AppState& state, const ShapeRows& shape)
{
    // The callback rebuilds the view for each run of a row whose weights changed.
    const SelectionChange change =
        CombineIntoSelection(state.SelectionMask, WholePicture(state), shape, state.PressMode,
                             [&state](int32_t y, int32_t from, int32_t to) { ViewWeights(state, y, from, to); });
    StepChangesWeightsWithin(state, change.Changed);
    FinishSelectionView(state, change.Least);
}

void JoinShape(AppState& state, ShapeWeights shape, double feather)
{
    // The feathered weights are turned back into rows and joined like any other shape.
    FeatherShape(shape, feather, WholePicture(state));
    JoinShape(state, RowsOf(shape));
}

}  // namespace

bool SelectsShapes(int16_t tool)
{
    return tool == ToolNumber::RectangleSelect || tool == ToolNumber::EllipseSelect || tool == ToolNumber::Lasso ||
           tool == ToolNumber::MagicWand;
}

void SelectPress(AppState& state, float x, float y, bool shift, bool ctrl)
{
    state.SelectPath.clear();
    state.DragOutline.clear();
    if (!HasSelection(state)) return;
    // The mode is fixed at the press, so the keys held then decide how the release combines.
    state.PressMode = ModeForKeys(state.SelectMode, shift, ctrl);
    const ShapePoint at = PicturePoint(state, x, y);
    if (state.CurrentTool == ToolNumber::MagicWand) {
        const IntPoint pixel = PixelOf(at);
        const PixelRect picture = WholePicture(state);
        // A wand press beyond the picture does nothing.
        if (pixel.x < 0 || pixel.y < 0 || pixel.x > picture.Right || pixel.y > picture.Top) return;
        JoinShape(state, WandRows(state.ImagePixels, picture, pixel.x, pixel.y, state.WandTolerance, state.WandContiguous));
        return;
    }
    // Box tools keep two points, the press and the latest; the lasso starts with the press alone.
    state.SelectPath = {at, at};
    if (state.CurrentTool == ToolNumber::Lasso) state.SelectPath.pop_back();
    ShowDraggedShape(state);
}

void SelectDrag(AppState& state, float x, float y)
{
    if (state.SelectPath.empty()) return;
    const ShapePoint at = PicturePoint(state, x, y);
    if (state.CurrentTool == ToolNumber::Lasso) {
        const ShapePoint last = state.SelectPath.back();
        // A repeated point would add a duplicate vertex to the lasso, so it is skipped.
        if (last.X == at.X && last.Y == at.Y) return;
        state.SelectPath.push_back(at);
    } else {
        state.SelectPath.back() = at;
    }
    ShowDraggedShape(state);
}

void SelectRelease(AppState& state, float x, float y)
{
    if (state.SelectPath.empty()) return;
    // The release point counts as the last drag.
    SelectDrag(state, x, y);
    const PixelRect picture = WholePicture(state);
    const int32_t feather = std::clamp(state.FeatherRadius, 0, MaximumFeatherRadius);
    ShapeRows rows;
    ShapeWeights shape;
    if (state.CurrentTool == ToolNumber::Lasso) {
        shape = PolygonWeights(state.SelectPath, picture);
    } else {
        double left, bottom, right, top;
        DraggedBox(state, left, bottom, right, top);
        if (state.CurrentTool == ToolNumber::RectangleSelect)
            rows = RectangleRows(PixelRect{int32_t(left), int32_t(bottom), int32_t(right) - 1, int32_t(top) - 1}, picture);
        else
            rows = EllipseRows(left, bottom, right, top, picture);
        // Only a feathered shape needs its weights whole, to blur them.
        if (feather > 0) shape = WeightsOf(rows);
    }
    state.SelectPath.clear();
    state.DragOutline.clear();
    // The lasso and feathered shapes arrive as weights; an unfeathered rectangle or ellipse is
    // joined straight from its rows.
    if (state.CurrentTool == ToolNumber::Lasso || feather > 0)
        JoinShape(state, std::move(shape), feather);
    else
        JoinShape(state, rows);
}

std::optional<int16_t> SelectionToolForKey(int16_t current, char key, bool shift)
{
    switch (key) {
    case 'S':
    case 's':
        // Shift steps from rectangle to ellipse to lasso and back to rectangle; from any other
        // tool it starts at rectangle.
        if (!shift) return ToolNumber::RectangleSelect;
        if (current == ToolNumber::RectangleSelect) return ToolNumber::EllipseSelect;
        if (current == ToolNumber::EllipseSelect) return ToolNumber::Lasso;
        return ToolNumber::RectangleSelect;
    case 'W':
    case 'w': return ToolNumber::MagicWand;
    case 'V':
    case 'v': return ToolNumber::MoveSelected;
    default: return std::nullopt;
    }
}

void Deselect(AppState& state) { SelectAll(state); }

void FeatherCurrentSelection(AppState& state, int32_t radius)
{
    if (!HasSelection(state)) return;
    // The radius is clamped to 0..MaximumFeatherRadius before blurring.
    FeatherSelection(state.SelectionMask, WholePicture(state), std::clamp(radius, 0, MaximumFeatherRadius));
}
