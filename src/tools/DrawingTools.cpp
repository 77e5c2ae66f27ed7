/*
 * Turns mouse presses, drags, releases and typing into drawing on the picture, keeping the
 * drawing's state in state.Drag. Pencil and brush strokes paint each piece as the mouse moves,
 * inside one Operation held by state.Stroke from press to release, with every piece handed the
 * same drag.Applied grid allocated at the press. Shapes, gradients and typed text are built afresh
 * as a PendingDrawing whenever needed: PresentWithDrawing lays it over the picture for one frame
 * and restores it, while the release or CommitText paints it for good inside its own Operation.
 * Fill paints its matching pixels at the press itself.
 */
#include "tools/DrawingTools.h"

#include "state/Operation.h"
#include "state/Shell.h"
#include "state/View.h"
#include "tools/FloodFill.h"
#include "tools/Gradient.h"
#include "tools/PaintCoverage.h"
#include "tools/ShapeRaster.h"
#include "tools/ToolDispatch.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Each axis goes through the view's own canvas-to-picture mapping.
IntPoint PicturePoint(const AppState& state, IntPoint canvas)
{
    return IntPoint{CanvasToImageX(state, canvas.x), CanvasToImageY(state, canvas.y)};
}

// The picture's pixel bounds, the clip every mask and drawing area is cut to.
PixelRect PictureBounds(const AppState& state)
{
    const PixelGrid& p = state.ImagePixels;
    return PixelRect{p.LowX, p.LowY, p.HighX, p.HighY};
}

// An empty selection mask stops every tool, as does a picture without pixels.
bool CanDraw(const AppState& state)
{
    return state.ImageLoaded && !state.ImagePixels.Empty() && !state.SelectionMask.Empty();
}

// Only RightButton draws with the secondary colour; any other button value means the primary.
ColorQuad ButtonColor(const AppState& state, int button)
{
    return button == RightButton ? state.SecondaryColor : state.PrimaryColor;
}
// The colour the button does not draw with: a Both shape's inside and a gradient's far end.
ColorQuad OtherColor(const AppState& state, int button)
{
    return button == RightButton ? state.PrimaryColor : state.SecondaryColor;
}

// Only these two paint as the mouse moves; every other tool writes at the release, at the press
// (Fill) or on commit (Text).
bool IsStroke(int16_t tool) { return tool == ToolNumber::Pencil || tool == ToolNumber::Brush; }

// One piece of a stroke, from a to b, painted onto the picture.
void PaintStrokePiece(AppState& state, IntPoint a, IntPoint b)
{
    // The pencil is a one-pixel hard pen without antialiasing; the brush clamps its size and maps
    // hardness 0..100 to 0..1, so 75 becomes 0.75.
    const DrawingOptions& o = state.Drawing;
    const bool pencil = state.CurrentTool == ToolNumber::Pencil;
    const CoverageMask mask =
        pencil ? PenCoverage(a, b, 1, 1, false, PictureBounds(state))
               : PenCoverage(a, b, std::clamp(o.BrushSize, MinimumBrushSize, MaximumBrushSize),
                             std::clamp(o.BrushHardness, 0, 100) / 100.0, o.BrushAntialias, PictureBounds(state));
    PaintStrokeCoverage(state.ImagePixels, state.SelectionMask, mask, ButtonColor(state, state.Drag.Button),
                        state.Drag.Applied);
}

// What a dragged shape or a typed text paints: masks in their colours, or a gradient.
struct PendingDrawing {
    // Painted in order, so a later mask goes over an earlier one: a Both shape's outline over its
    // inside.
    std::vector<std::pair<CoverageMask, ColorQuad>> Masks;
    // Set only for a gradient drag of non-zero length; the fields below it matter only then.
    bool Gradient = false;
    IntPoint From, To;
    ColorQuad First, Last;
    GradientShape Shape = GradientShape::Linear;

    // The pixels it may change, cut to the picture.
    PixelRect Area(const PixelRect& picture) const
    {
        // A gradient may change any pixel of the picture.
        if (Gradient) return picture;
        // The union of every mask's area cut to the picture: (0,0)-(10,10) and (5,5)-(20,8) give
        // (0,0)-(20,10). It stays empty when no mask touches the picture, which callers read as
        // nothing to paint.
        PixelRect area;
        for (const auto& [mask, color] : Masks) {
            const PixelRect cut = Intersection(mask.Area, picture);
            if (cut.Empty()) continue;
            area = area.Empty() ? cut
                                : PixelRect{std::min(area.Left, cut.Left), std::min(area.Bottom, cut.Bottom),
                                            std::max(area.Right, cut.Right), std::max(area.Top, cut.Top)};
        }
        return area;
    }
    void PaintOnto(PixelGrid& onto, const WeightGrid& selection) const
    {
        // Masks first, then the gradient, each weighted by the selection.
        for (const auto& [mask, color] : Masks) PaintCoverage(onto, selection, mask, color);
        if (Gradient) PaintGradient(onto, selection, From, To, First, Last, Shape);
    }
};

PendingDrawing DraggedShape(const AppState& state)
{
    const DrawingOptions& o = state.Drawing;
    const DrawingDrag& drag = state.Drag;
    const PixelRect clip = PictureBounds(state);
    const ColorQuad color = ButtonColor(state, drag.Button);
    PendingDrawing drawing;
    // Snapping works on this copy; drag.End stays where the mouse is, so pressing or releasing
    // Shift mid-drag re-snaps from the true point.
    IntPoint end = drag.End;
    switch (state.CurrentTool) {
    case ToolNumber::Line: {
        if (drag.Shift) end = SnapToAngle(drag.Start, end);
        const int32_t width = std::clamp(o.LineWidth, MinimumLineWidth, MaximumLineWidth);
        drawing.Masks.emplace_back(PenCoverage(drag.Start, end, width, 1, o.LineAntialias, clip), color);
        break;
    }
    case ToolNumber::Rectangle:
    case ToolNumber::Ellipse: {
        if (drag.Shift) end = SnapToSquare(drag.Start, end);
        const int32_t width = std::clamp(o.ShapeWidth, MinimumLineWidth, MaximumLineWidth);
        const bool rectangle = state.CurrentTool == ToolNumber::Rectangle;
        const auto shape = [&](ShapePart part) {
            // The rectangle takes no antialias flag; only the ellipse uses ShapeAntialias.
            return rectangle ? RectangleCoverage(drag.Start, end, part, width, clip)
                             : EllipseCoverage(drag.Start, end, part, width, o.ShapeAntialias, clip);
        };
        switch (o.Shape) {
        case ShapeStyle::Outline: drawing.Masks.emplace_back(shape(ShapePart::Outline), color); break;
        case ShapeStyle::Fill: drawing.Masks.emplace_back(shape(ShapePart::Whole), color); break;
        case ShapeStyle::Both:
            // Inside in the other colour first, then the outline in the button's colour over it.
            drawing.Masks.emplace_back(shape(ShapePart::Inside), OtherColor(state, drag.Button));
            drawing.Masks.emplace_back(shape(ShapePart::Outline), color);
            break;
        }
        break;
    }
    case ToolNumber::Gradient:
        // A drag that never moved paints no gradient, so its Area is empty and the release writes
        // nothing.
        drawing.Gradient = !(drag.Start == end);
        drawing.From = drag.Start;
        drawing.To = end;
        drawing.First = color;
        drawing.Last = OtherColor(state, drag.Button);
        drawing.Shape = o.GradientRadial ? GradientShape::Radial : GradientShape::Linear;
        break;
    // Any other tool gives an empty drawing.
    default: break;
    }
    return drawing;
}

// The text laid out by the window and placed with its box's top left at the text's place.
PendingDrawing TypedText(const AppState& state)
{
    PendingDrawing drawing;
    CoverageMask text;
    // No text, no window, or a failed layout gives an empty drawing; the window is checked before
    // RenderText is called through it.
    if (state.Drag.Text.empty() || !state.Ui || !state.Ui->RenderText(state.Text, state.Drag.Text, text))
        return drawing;
    const int64_t rows = text.Area.Rows();
    const IntPoint at = state.Drag.TextAt;
    // The laid-out box is moved so its top row lands on at.y and its columns shift by at.x: 20
    // rows from Bottom 0 with at.y = 100 run from 81 to 100.
    text.Area = PixelRect{text.Area.Left + at.x, static_cast<int32_t>(text.Area.Bottom + at.y - rows + 1),
                          text.Area.Right + at.x, at.y};
    drawing.Masks.emplace_back(std::move(text), ButtonColor(state, state.Drag.Button));
    return drawing;
}

// What the canvas shows over the picture now, if anything.
std::optional<PendingDrawing> Pending(const AppState& state)
{
    const DrawingDrag& drag = state.Drag;
    // Typed text takes precedence over any drag flag.
    if (drag.TextEditing) return TypedText(state);
    // A stroke is already on the picture, so nothing is pending for it.
    if (drag.Active && !IsStroke(state.CurrentTool)) return DraggedShape(state);
    return std::nullopt;
}

// Clears both kinds of drawing; the stroke's Operation and drag.Applied are left for the caller to
// release.
void EndDrawing(AppState& state)
{
    state.Drag.Active = false;
    state.Drag.TextEditing = false;
    state.Drag.Text.clear();
}

void Fill(AppState& state, IntPoint at, int button)
{
    const DrawingOptions& o = state.Drawing;
    // An empty area (a seed off the picture) starts no Operation, so no empty history step is
    // made.
    const CoverageMask area = MatchingPixels(state.ImagePixels, at, o.FillTolerance,
                                             o.FillContiguous ? FillReach::Contiguous : FillReach::WholePicture);
    if (area.Area.Empty()) return;
    Operation fill(state, "Fill", OperationStep::Picture);
    if (!fill.Started()) return;
    // Painted while fill is still alive, so the change belongs to its history step.
    PaintCoverage(state.ImagePixels, state.SelectionMask, area, ButtonColor(state, button));
}

}  // namespace

const char* DrawingToolName(int16_t tool)
{
    switch (tool) {
    case ToolNumber::Pencil: return "Pencil";
    case ToolNumber::Brush: return "Brush";
    case ToolNumber::Line: return "Line";
    case ToolNumber::Rectangle: return "Rectangle";
    case ToolNumber::Ellipse: return "Ellipse";
    case ToolNumber::Fill: return "Fill";
    case ToolNumber::Gradient: return "Gradient";
    case ToolNumber::Text: return "Text";
    // Any other tool has an empty name.
    default: return "";
    }
}

void DrawingMouseDown(AppState& state, int button, IntPoint canvas, bool shift)
{
    // Other buttons and non-drawing tools leave everything untouched.
    if (!IsDrawingTool(state.CurrentTool) || (button != LeftButton && button != RightButton)) return;
    // The canvas presents through PresentWithDrawing from now on, so pending drawings show.
    state.PresentOver = PresentWithDrawing;
    if (state.Drag.TextEditing) {
        // A click elsewhere ends the text being typed; it starts no other.
        CommitText(state);
        return;
    }
    // A press whose release never came ends its drawing here.
    if (state.Drag.Active) {
        // Drops state.Stroke's hold on the old stroke's Operation before anything new begins.
        state.Stroke.reset();
        EndDrawing(state);
        Redraw(state);
    }
    if (!CanDraw(state)) return;
    // A change already running refuses the press rather than drawing beside it.
    if (OperationRunning(state)) {
        if (state.Ui) state.Ui->Refuse();
        return;
    }
    DrawingDrag& drag = state.Drag;
    drag.Button = button;
    drag.Shift = shift;
    // Start and End both begin at the press, so the first stroke piece is a single point.
    drag.Start = drag.End = PicturePoint(state, canvas);
    const int16_t tool = state.CurrentTool;
    // The fill acts at once; no drag follows, so Active stays false.
    if (tool == ToolNumber::Fill) {
        Fill(state, drag.Start, button);
        Redraw(state);
        return;
    }
    // The press only places the text; Active stays false, so moves and the release do nothing
    // until commit.
    if (tool == ToolNumber::Text) {
        drag.TextEditing = true;
        drag.TextAt = drag.Start;
        drag.Text.clear();
        return;
    }
    if (IsStroke(tool)) {
        // If the Operation fails to start or Applied cannot be allocated, the stroke is never
        // stored and Active stays false, so moves and the release ignore it.
        auto stroke = std::make_shared<Operation>(state, DrawingToolName(tool), OperationStep::Picture);
        const PixelGrid& p = state.ImagePixels;
        if (!stroke->Started() || !drag.Applied.Allocate(p.LowX, p.HighX, p.LowY, p.HighY)) return;
        state.Stroke = std::move(stroke);
        drag.Active = true;
        // Paints the pressed point, so a click without moving still leaves a mark.
        PaintStrokePiece(state, drag.Start, drag.Start);
        Redraw(state);
        return;
    }
    // Shapes and gradients only track the drag; nothing is written until the release.
    drag.Active = true;
    Redraw(state);
}

void DrawingMouseMove(AppState& state, IntPoint canvas, bool shift)
{
    DrawingDrag& drag = state.Drag;
    if (!drag.Active) return;
    const IntPoint to = PicturePoint(state, canvas);
    // Shift counts as a change because it re-snaps a shape.
    if (to == drag.End && shift == drag.Shift) return;
    drag.Shift = shift;
    if (IsStroke(state.CurrentTool)) {
        // A stroke whose picture was replaced under it (a size change) stops painting.
        const PixelGrid& p = state.ImagePixels;
        if (drag.Applied.LowX != p.LowX || drag.Applied.HighX != p.HighX || drag.Applied.LowY != p.LowY ||
            drag.Applied.HighY != p.HighY)
            return;
        // Each piece starts where the last ended, so the pieces join up.
        PaintStrokePiece(state, drag.End, to);
    }
    drag.End = to;
    Redraw(state);
}

void DrawingMouseUp(AppState& state, IntPoint canvas, bool shift)
{
    DrawingDrag& drag = state.Drag;
    if (!drag.Active) return;
    // The release point is handled as a last move, so the final piece or end point is included.
    DrawingMouseMove(state, canvas, shift);
    if (IsStroke(state.CurrentTool)) {
        // The stroke is already painted; ending it releases its Operation and the Applied grid.
        state.Stroke.reset();
        drag.Applied.Release();
        EndDrawing(state);
        return;
    }
    // Built from the drag before it is ended; a shape that misses the picture starts no history
    // step.
    const PendingDrawing shape = DraggedShape(state);
    EndDrawing(state);
    if (!shape.Area(PictureBounds(state)).Empty()) {
        Operation change(state, DrawingToolName(state.CurrentTool), OperationStep::Picture);
        if (change.Started()) shape.PaintOnto(state.ImagePixels, state.SelectionMask);
    }
    Redraw(state);
}

bool DropDrawing(AppState& state)
{
    // A stroke in progress is not dropped: Pending gives nothing for it.
    if (!Pending(state)) return false;
    EndDrawing(state);
    Redraw(state);
    return true;
}

void PresentWithDrawing(AppState& state, const std::function<void(const PixelGrid&)>& present)
{
    PixelGrid& picture = state.ImagePixels;
    // A change running may have another thread reading the picture: nothing is laid over it then.
    const std::optional<PendingDrawing> drawing =
        OperationRunning(state) || !CanDraw(state) ? std::nullopt : Pending(state);
    // Also empty when nothing is pending or the drawing misses the picture.
    const PixelRect area = drawing ? drawing->Area(PictureBounds(state)) : PixelRect{};
    if (area.Empty()) {
        present(picture);
        return;
    }
    // The drawing goes over the picture for this one frame; the picture is as it was right
    // after. A gradient keeps its whole area, a shape only the pixels it covers.
    std::vector<ColorQuad> rows;
    std::vector<std::pair<ColorQuad*, ColorQuad>> pixels;
    const auto columns = static_cast<size_t>(area.Columns());
    // The gradient's area is the whole picture, copied row by row before painting.
    if (drawing->Gradient) {
        rows.resize(static_cast<size_t>(area.Count()));
        for (int32_t y = area.Bottom; y <= area.Top; ++y)
            std::copy_n(&picture(area.Left, y), columns, &rows[(y - area.Bottom) * columns]);
    } else {
        // Each pixel any mask covers is saved with its address before anything is painted, so
        // every saved value is the untouched one.
        for (const auto& [mask, color] : drawing->Masks) {
            const PixelRect cut = Intersection(mask.Area, area);
            for (int32_t y = cut.Bottom; y <= cut.Top; ++y)
                for (int32_t x = cut.Left; x <= cut.Right; ++x)
                    if (mask.Cover[mask.Index(x, y)]) pixels.emplace_back(&picture(x, y), picture(x, y));
        }
    }
    // Painted exactly as the release or commit would, selection weights included.
    drawing->PaintOnto(picture, state.SelectionMask);
    present(picture);
    if (drawing->Gradient)
        for (int32_t y = area.Bottom; y <= area.Top; ++y)
            std::copy_n(&rows[(y - area.Bottom) * columns], columns, &picture(area.Left, y));
    // Backwards, so a pixel two masks cover ends as it was before the first.
    for (auto kept = pixels.rbegin(); kept != pixels.rend(); ++kept) *kept->first = kept->second;
}

bool TextBeingEdited(const AppState& state) { return state.Drag.TextEditing; }

void TypeText(AppState& state, const std::string& utf8)
{
    // Typing outside the text tool, or an empty string, changes nothing and redraws nothing.
    if (!state.Drag.TextEditing || utf8.empty()) return;
    state.Drag.Text += utf8;
    Redraw(state);
}

void EraseLastCharacter(AppState& state)
{
    std::string& text = state.Drag.Text;
    if (!state.Drag.TextEditing || text.empty()) return;
    // Back over the continuation bytes of a UTF-8 character, then its first byte.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
    Redraw(state);
}

void RestyleText(AppState& state)
{
    // Nothing is stored; the text is laid out again from state.Text each time it is drawn, so a
    // redraw shows the new style.
    if (state.Drag.TextEditing) Redraw(state);
}

void CommitText(AppState& state)
{
    if (!state.Drag.TextEditing) return;
    // Text that can no longer be drawn is still ended, with nothing painted.
    const PendingDrawing text = CanDraw(state) ? TypedText(state) : PendingDrawing{};
    EndDrawing(state);
    if (!text.Area(PictureBounds(state)).Empty()) {
        Operation typed(state, "Text", OperationStep::Picture);
        if (typed.Started()) text.PaintOnto(state.ImagePixels, state.SelectionMask);
    }
    Redraw(state);
}
