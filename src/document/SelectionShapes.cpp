/*
 * Builds selection shapes as float weights over a rectangle of pixels clipped to the picture:
 * rectangles wholly covered, ellipses with the exact share of each pixel, and polygons by the
 * even-odd rule sampled on lines across each row. A shape is held either whole, as ShapeWeights,
 * or a row at a time, as ShapeRows; RowsOf and WeightsOf turn one into the other.
 * CombineIntoSelection then joins a shape's rows into the mask grid by the selection mode. It
 * writes only runs of 64 weights whose bits change, and zeroes everything outside the shape for
 * Replace and Intersect. It reports the rectangle that holds the changes and the smallest weight
 * left. Pictures of 2^20 pixels or more are joined on several threads, each keeping its own
 * RowsChange until a critical section merges them.
 */
#include "document/SelectionShapes.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

namespace {

// The intersection of rect with picture; when they do not overlap, Right < Left or Top < Bottom
// and the result reads as Empty.
PixelRect Clipped(PixelRect rect, const PixelRect& picture)
{
    rect.Left = std::max(rect.Left, picture.Left);
    rect.Bottom = std::max(rect.Bottom, picture.Bottom);
    rect.Right = std::min(rect.Right, picture.Right);
    rect.Top = std::min(rect.Top, picture.Top);
    return rect;
}

// An empty area gives a shape with no weights, which callers test through Weights.empty();
// otherwise there is one zero weight per pixel of area.
ShapeWeights EmptyShapeOver(const PixelRect& area)
{
    ShapeWeights shape;
    if (area.Empty()) return shape;
    shape.Area = area;
    shape.Weights.assign(static_cast<size_t>(area.Count()), 0.0f);
    return shape;
}

// The pixels a box of picture coordinates touches, as a rectangle of whole pixels.
PixelRect PixelsTouched(double left, double bottom, double right, double top)
{
    // A box from 0 to 2 touches pixels 0 and 1: floor(0) = 0 and ceil(2) - 1 = 1. Clamping to ±2e9
    // keeps the cast to int32 in range for huge or infinite coordinates.
    const auto low = [](double v) { return static_cast<int32_t>(std::clamp(std::floor(v), -2e9, 2e9)); };
    const auto high = [](double v) { return static_cast<int32_t>(std::clamp(std::ceil(v) - 1, -2e9, 2e9)); };
    return PixelRect{low(left), low(bottom), high(right), high(top)};
}

// The area of the unit disc under the circle's upper half from -1 to t.
double HalfDiscArea(double t)
{
    // This is the integral of sqrt(1 - s²) from -1 to t: 0 at t = -1, π/4 at 0 and π/2 at 1. The
    // clamp keeps sqrt and asin defined.
    t = std::clamp(t, -1.0, 1.0);
    return 0.5 * (t * std::sqrt(1 - t * t) + std::asin(t));
}

// The area of the unit disc within a <= X <= b (both within -1..1) and below Y = y.
double DiscAreaBelow(double y, double a, double b)
{
    // An empty strip, or a line at or below the disc's bottom, holds nothing; a line at or above
    // its top leaves the whole strip, both halves, below it.
    if (b <= a || y <= -1) return 0;
    const double strip = HalfDiscArea(b) - HalfDiscArea(a);
    if (y >= 1) return 2 * strip;
    // Where the disc's chord reaches past y, the part below y is y + half the chord; the
    // rest of the strip lies wholly below y (y >= 0) or wholly above it.
    const double reach = std::sqrt(1 - y * y);
    const double from = std::max(a, -reach), to = std::min(b, reach);
    double inner = 0, innerHalf = 0;
    if (to > from) {
        inner = to - from;
        innerHalf = HalfDiscArea(to) - HalfDiscArea(from);
    }
    // Example: y = 0 over the strip -1..1 gives reach 1, inner 2 and innerHalf π/2, so 0 + π/2 +
    // 2(π/2 - π/2) = π/2, the lower half disc.
    return y * inner + innerHalf + (y >= 0 ? 2 * (strip - innerHalf) : 0);
}

}  // namespace

SelectionMode ModeForKeys(SelectionMode chosen, bool shift, bool ctrl)
{
    // Both keys together outrank either alone; with neither held, the mode chosen in the strip
    // stands.
    if (shift && ctrl) return SelectionMode::Intersect;
    if (shift) return SelectionMode::Add;
    if (ctrl) return SelectionMode::Subtract;
    return chosen;
}

ShapeRows RowsOf(const ShapeWeights& shape)
{
    // A shape with no weights gives a ShapeRows with no Row, which CombineIntoSelection treats as
    // no shape.
    if (shape.Weights.empty()) return {};
    // Each row points straight into shape's own storage and scratch goes unused; the lambda holds
    // shape by reference, so the result must not outlive it.
    return ShapeRows{shape.Area, [&shape](int32_t y, float*) { return &shape.At(shape.Area.Left, y); }};
}

ShapeWeights WeightsOf(const ShapeRows& rows)
{
    ShapeWeights shape = EmptyShapeOver(rows.Area);
    // A missing Row over a non-empty area leaves the shape all zeros rather than empty.
    if (shape.Weights.empty() || !rows.Row) return shape;
    for (int32_t y = rows.Area.Bottom; y <= rows.Area.Top; ++y) {
        float* row = &shape.At(rows.Area.Left, y);
        // The destination row is handed in as scratch; a copy is made only when Row returns
        // storage of its own.
        const float* given = rows.Row(y, row);
        if (given != row) std::copy(given, given + rows.Area.Columns(), row);
    }
    return shape;
}

ShapeRows RectangleRows(const PixelRect& rect, const PixelRect& picture)
{
    const PixelRect area = Clipped(rect, picture);
    if (area.Empty()) return {};
    // Every row is the same row of ones.
    auto ones = std::make_shared<std::vector<float>>(static_cast<size_t>(area.Columns()), 1.0f);
    // Every row shares the one vector, which the shared_ptr keeps alive while any copy of Row
    // exists.
    return ShapeRows{area, [ones](int32_t, float*) { return ones->data(); }};
}

ShapeWeights RectangleWeights(const PixelRect& rect, const PixelRect& picture)
{
    return WeightsOf(RectangleRows(rect, picture));
}

double EllipseCoverage(double cx, double cy, double rx, double ry, int32_t x, int32_t y)
{
    // A flat or inside-out ellipse covers nothing.
    if (rx <= 0 || ry <= 0) return 0;
    // The pixel's column span in units of rx from the centre, held to the disc's -1..1. Example:
    // cx = 10, rx = 4, x = 12 gives a = 0.5 and b = 0.75.
    const double a = std::clamp((x - cx) / rx, -1.0, 1.0), b = std::clamp((x + 1 - cx) / rx, -1.0, 1.0);
    // The disc area between the pixel's bottom and top lines is the difference of the areas below
    // each; times rx·ry it becomes pixel area, and the clamp trims rounding past 0..1.
    const double below = DiscAreaBelow((y + 1 - cy) / ry, a, b) - DiscAreaBelow((y - cy) / ry, a, b);
    return std::clamp(below * rx * ry, 0.0, 1.0);
}

ShapeRows EllipseRows(double left, double bottom, double right, double top, const PixelRect& picture)
{
    const double rx = (right - left) / 2, ry = (top - bottom) / 2;
    // The tests are written negated so that a NaN width or height fails them too.
    if (!(rx > 0) || !(ry > 0)) return {};
    const double cx = (left + right) / 2, cy = (bottom + top) / 2;
    // Only pixels the box touches can be covered, and clipping keeps every row within the picture.
    const PixelRect area = Clipped(PixelsTouched(left, bottom, right, top), picture);
    if (area.Empty()) return {};
    // The lambda copies the centre, radii and area, so each call works out one row on its own and
    // may run on several threads at once; it always writes into scratch.
    return ShapeRows{area, [=](int32_t y, float* row) {
        std::fill(row, row + area.Columns(), 0.0f);
        // The row's bottom and top edges, in units of ry from the centre.
        const double y0 = (y - cy) / ry, y1 = (y + 1 - cy) / ry;
        // Pixels within the chord at the row's edge farther from the centre are wholly in;
        // those beyond the chord at its nearer edge wholly out; only between is it worked out.
        const double far = std::max(std::abs(y0), std::abs(y1));
        // A row that spans the centre line has its nearest point on the centre line, so near is 0
        // there.
        const double near = (y0 <= 0 && y1 >= 0) ? 0.0 : std::min(std::abs(y0), std::abs(y1));
        // A row wholly above or below the ellipse stays all zeros.
        if (near >= 1) return static_cast<const float*>(row);
        // The chord's half width at the far edge; when far reaches 1 no pixel can be whole, marked
        // by -1.
        const double inHalf = far < 1 ? rx * std::sqrt(1 - far * far) : -1.0;
        // Example: cx = 10, rx = 4, near = 0 and far = 0.6 give outHalf 4 and inHalf 3.2, so
        // pixels 6..13 are touched and 7..12 lie whole within 6.8..13.2.
        const double outHalf = rx * std::sqrt(1 - near * near);
        const auto touched = [&](int32_t x) { return !(x + 1 <= cx - outHalf || x >= cx + outHalf); };
        const auto whole = [&](int32_t x) { return inHalf >= 0 && x >= cx - inHalf && x + 1 <= cx + inHalf; };
        // Both kinds of pixel lie in one run each, the whole ones within the touched ones:
        // the runs' ends are found near where the chords put them and checked as above.
        const auto clampX = [&](double v) {
            // Clamping to one column beyond the area on each side keeps the cast in int32 range
            // for far-off centres.
            return static_cast<int32_t>(std::clamp(v, double(area.Left) - 1, double(area.Right) + 1));
        };
        // The guesses start at or beyond the run's ends, so scanning inwards drops only untouched
        // pixels.
        int32_t first = std::max(clampX(std::floor(cx - outHalf) - 1), area.Left);
        int32_t last = std::min(clampX(std::ceil(cx + outHalf)), area.Right);
        while (first <= last && !touched(first)) ++first;
        while (last >= first && !touched(last)) --last;
        // By default there are no whole pixels: an empty run placed after last, so the edge loops
        // cover all of first..last.
        int32_t wholeFirst = last + 1, wholeLast = last;
        if (inHalf >= 0 && first <= last) {
            // The whole run's guessed ends are clamped into the touched run, then each end walks
            // outward while the next pixel is whole and inward while its own is not, which
            // corrects rounding either way.
            wholeFirst = std::clamp(clampX(std::ceil(cx - inHalf)), first, last + 1);
            wholeLast = std::clamp(clampX(std::floor(cx + inHalf) - 1), first - 1, last);
            while (wholeFirst > first && whole(wholeFirst - 1)) --wholeFirst;
            while (wholeFirst <= wholeLast && !whole(wholeFirst)) ++wholeFirst;
            while (wholeLast < last && whole(wholeLast + 1)) ++wholeLast;
            while (wholeLast >= wholeFirst && !whole(wholeLast)) --wholeLast;
            // When no pixel proves whole, this falls back to the empty run after last.
            if (wholeFirst > wholeLast) wholeFirst = last + 1, wholeLast = last;
        }
        // A partly covered pixel gets its exact share; row starts at the area's left column.
        const auto edge = [&](int32_t x) { row[x - area.Left] = static_cast<float>(EllipseCoverage(cx, cy, rx, ry, x, y)); };
        for (int32_t x = first; x < wholeFirst; ++x) edge(x);
        std::fill(row + (wholeFirst - area.Left), row + (wholeLast + 1 - area.Left), 1.0f);
        // These are the edge pixels after the whole run; with an empty whole run the first loop
        // has already covered them all.
        for (int32_t x = std::max(wholeLast + 1, wholeFirst); x <= last; ++x) edge(x);
        return static_cast<const float*>(row);
    }};
}

ShapeWeights EllipseWeights(double left, double bottom, double right, double top, const PixelRect& picture)
{
    return WeightsOf(EllipseRows(left, bottom, right, top, picture));
}

ShapeWeights PolygonWeights(const std::vector<ShapePoint>& points, const PixelRect& picture)
{
    // Fewer than three points enclose nothing; a point with a non-finite coordinate also gives an
    // empty shape further down.
    if (points.size() < 3) return {};
    struct Edge {
        ShapePoint Low, High;  // Low.Y < High.Y
    };
    std::vector<Edge> edges;
    // The bounding box is gathered in the same pass that builds the edges; the modulo links the
    // last point back to the first.
    double left = points[0].X, right = left, bottom = points[0].Y, top = bottom;
    for (size_t i = 0; i < points.size(); ++i) {
        const ShapePoint p = points[i], q = points[(i + 1) % points.size()];
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return {};
        left = std::min(left, p.X), right = std::max(right, p.X);
        bottom = std::min(bottom, p.Y), top = std::max(top, p.Y);
        if (p.Y == q.Y) continue;  // level edges cross no line of samples
        // Stored low end first, an edge is crossed by a sample line when Low.Y <= line < High.Y;
        // the half-open test counts a vertex shared by two edges once.
        edges.push_back(p.Y < q.Y ? Edge{p, q} : Edge{q, p});
    }
    ShapeWeights shape = EmptyShapeOver(Clipped(PixelsTouched(left, bottom, right, top), picture));
    if (shape.Weights.empty()) return shape;
    const PixelRect& area = shape.Area;
    // Sorted by lower end, edges join the active list in order as rows rise; next is the first not
    // yet taken.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.Low.Y < b.Low.Y; });
    const double columns = static_cast<double>(area.Columns());
    // Each of the PolygonSubRows sample lines adds at most one share, 1/16 of a pixel's weight.
    const float share = 1.0f / PolygonSubRows;
    // Partial ends go straight into the row; whole pixels between them as a running sum.
    std::vector<float> runs(static_cast<size_t>(area.Columns()) + 1);
    std::vector<const Edge*> active;
    std::vector<double> crossings;
    size_t next = 0;
    for (int32_t y = area.Bottom; y <= area.Top; ++y) {
        // Edges ending at or below this row's bottom cross none of its sample lines.
        std::erase_if(active, [y](const Edge* e) { return e->High.Y <= y; });
        while (next < edges.size() && edges[next].Low.Y < y + 1) {
            // An edge starting below the row's top joins; one that also ended before the row is
            // passed over for good.
            if (edges[next].High.Y > y) active.push_back(&edges[next]);
            ++next;
        }
        // A row that no edge crosses keeps the zeros the area started with.
        if (active.empty()) continue;
        float* row = &shape.At(area.Left, y);
        std::fill(runs.begin(), runs.end(), 0.0f);
        for (int32_t k = 0; k < PolygonSubRows; ++k) {
            // The sample lines lie at the middle of each sixteenth of the row: y + 1/32, y + 3/32,
            // … y + 31/32.
            const double line = y + (k + 0.5) / PolygonSubRows;
            crossings.clear();
            for (const Edge* e : active)
                if (e->Low.Y <= line && line < e->High.Y)
                    crossings.push_back(e->Low.X + (line - e->Low.Y) * (e->High.X - e->Low.X) / (e->High.Y - e->Low.Y));
            std::sort(crossings.begin(), crossings.end());
            // The sorted crossings pair up first with second and third with fourth, which is the
            // even-odd rule.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                // Span ends are measured from the area's left edge and held within it, so parts
                // outside the picture add nothing.
                const double from = std::clamp(crossings[i] - area.Left, 0.0, columns);
                const double to = std::clamp(crossings[i + 1] - area.Left, 0.0, columns);
                if (to <= from) continue;
                // Example: from 2.25 to 5.5 adds 0.75/16 to pixel 2 and 0.5/16 to pixel 5, and
                // 1/16 to pixels 3 and 4 through runs[3] += 1/16 and runs[5] -= 1/16.
                const int64_t first = static_cast<int64_t>(from), last = static_cast<int64_t>(to);
                // When both ends fall in one pixel, that pixel gets only the span's length.
                if (first == last) {
                    row[first] += static_cast<float>(to - from) * share;
                    continue;
                }
                row[first] += static_cast<float>(first + 1 - from) * share;
                runs[static_cast<size_t>(first + 1)] += share;
                runs[static_cast<size_t>(last)] -= share;
                // A span that reaches the area's right edge has last equal to columns, where no
                // pixel is left to take a part.
                if (last < static_cast<int64_t>(columns)) row[last] += static_cast<float>(to - last) * share;
            }
        }
        float whole = 0;
        for (int64_t x = 0; x < static_cast<int64_t>(columns); ++x) {
            whole += runs[static_cast<size_t>(x)];
            // The running sum adds each pixel's whole shares; the clamp trims rounding past 0..1.
            row[x] = std::clamp(row[x] + whole, 0.0f, 1.0f);
        }
    }
    return shape;
}

namespace {

// Weights are compared and written in runs of this many: a run that keeps its weights is
// only read, and the changed area is noted a run at a time.
constexpr int64_t Run = 64;

// Weights are compared by their bits, so any change of bit pattern counts as a change.
int32_t Bits(float w) { return std::bit_cast<int32_t>(w); }

// The changed runs and the least weight of some rows. The least is kept as the weight's
// bits: for weights from 0 up they order as the weights do, and any weight below 0 comes
// out below 0.
struct RowsChange {
    // Bottom stays above Top until a run is noted, which is how no change shows at the end.
    int32_t Bottom = INT32_MAX, Top = INT32_MIN;
    int64_t First = INT64_MAX, Last = INT64_MIN;  // columns, Last one past
    int32_t Least = INT32_MAX;
    // The caller's listener, told of each noted run; a null or empty one hears nothing.
    const ChangedRun* Heard = nullptr;

    // Tells the listener of columns from..to-1, where to is one past, and grows the rows and
    // columns of the change to cover them.
    void Note(int32_t y, int64_t from, int64_t to)
    {
        if (Heard && *Heard) (*Heard)(y, static_cast<int32_t>(from), static_cast<int32_t>(to - 1));
        Bottom = std::min(Bottom, y), Top = std::max(Top, y);
        First = std::min(First, from), Last = std::max(Last, to);
    }
    // Merges another thread's change; every part is a min or max, so the order of joining makes no
    // difference.
    void Join(const RowsChange& other)
    {
        Bottom = std::min(Bottom, other.Bottom), Top = std::max(Top, other.Top);
        First = std::min(First, other.First), Last = std::max(Last, other.Last);
        Least = std::min(Least, other.Least);
    }
};

// Weights that are left alone still count toward the picture's least weight.
void NoteLeast(const float* weights, int64_t from, int64_t to, RowsChange& change)
{
    int32_t least = INT32_MAX;
    for (int64_t i = from; i < to; ++i) least = std::min(least, Bits(weights[i]));
    change.Least = std::min(change.Least, least);
}

// Zeroes the weights from..to of row y a run at a time; a run whose bits are all zero is already
// +0.0 throughout and is skipped without being noted.
void ClearSpan(float* weights, int32_t y, int64_t from, int64_t to, RowsChange& change)
{
    if (to <= from) return;
    for (int64_t run = from; run < to; run += Run) {
        const int64_t end = std::min(run + Run, to);
        int32_t any = 0;
        for (int64_t i = run; i < end; ++i) any |= Bits(weights[i]);
        if (any == 0) continue;
        std::fill(weights + run, weights + end, 0.0f);
        change.Note(y, run, end);
    }
    // The cleared span now holds zeros, so the least is at most 0; an empty span has already
    // returned.
    change.Least = std::min(change.Least, 0);
}

// Mode is a template argument so that CombineWeight's switch is settled at compile time for the
// inner loops. Each run is first worked out without writing, and is written and noted only if some
// weight's bits would change. fresh is indexed from from, old from the row's start.
template <SelectionMode Mode>
void CombineSpan(float* old, const float* fresh, int32_t y, int64_t from, int64_t to, RowsChange& change)
{
    int32_t least = INT32_MAX;
    for (int64_t run = from; run < to; run += Run) {
        const int64_t end = std::min(run + Run, to);
        int32_t differs = 0;
        for (int64_t i = run; i < end; ++i) {
            const int32_t now = Bits(CombineWeight(old[i], fresh[i - from], Mode));
            differs |= now ^ Bits(old[i]);
            // least covers every new weight, changed or not.
            least = std::min(least, now);
        }
        if (differs == 0) continue;
        for (int64_t i = run; i < end; ++i) old[i] = CombineWeight(old[i], fresh[i - from], Mode);
        change.Note(y, run, end);
    }
    change.Least = std::min(change.Least, least);
}

// Picks the instantiation for mode at run time, once per span.
void CombineRow(float* weights, const float* fresh, int32_t y, int64_t from, int64_t to, SelectionMode mode, RowsChange& change)
{
    switch (mode) {
    case SelectionMode::Replace: CombineSpan<SelectionMode::Replace>(weights, fresh, y, from, to, change); break;
    case SelectionMode::Add: CombineSpan<SelectionMode::Add>(weights, fresh, y, from, to, change); break;
    case SelectionMode::Subtract: CombineSpan<SelectionMode::Subtract>(weights, fresh, y, from, to, change); break;
    case SelectionMode::Intersect: CombineSpan<SelectionMode::Intersect>(weights, fresh, y, from, to, change); break;
    }
}

}  // namespace

SelectionChange CombineIntoSelection(WeightGrid& mask, const PixelRect& picture, const ShapeRows& shape, SelectionMode mode,
                                     const ChangedRun& changed)
{
    SelectionChange result;
    // Unless mask covers the picture's corners, nothing is joined and the result has an empty
    // Changed and Least 1.
    if (picture.Empty() || !mask.Contains(picture.Left, picture.Bottom) || !mask.Contains(picture.Right, picture.Top))
        return result;
    // Replace and Intersect set every weight outside the shape to 0; Add and Subtract leave those
    // weights as they are.
    const bool clearsOutside = mode == SelectionMode::Replace || mode == SelectionMode::Intersect;
    // A shape without Row counts as empty, which still clears the whole picture for Replace and
    // Intersect.
    const PixelRect area = shape.Row ? Clipped(shape.Area, picture) : PixelRect{};
    const int64_t left = picture.Left, right = int64_t{picture.Right} + 1;
    RowsChange total;
    // Rows are independent: a shape over the whole picture is joined on every core.
#pragma omp parallel if (picture.Count() >= (int64_t{1} << 20))
    {
        RowsChange change;
        change.Heard = &changed;
        // Each thread's own scratch row, sized to the whole shape area because Row writes full
        // rows of Area.Columns() weights.
        std::vector<float> scratch(area.Empty() ? 0 : static_cast<size_t>(shape.Area.Columns()));
#pragma omp for schedule(static)
        for (int32_t y = picture.Bottom; y <= picture.Top; ++y) {
            // With the mask's columns starting at 0, weights is indexed by picture column.
            float* weights = &mask(0, y);
            const bool rowInside = !area.Empty() && y >= area.Bottom && y <= area.Top;
            // For rows outside the shape, the shape's span is placed empty at right, so the whole
            // row from left to right lies outside it.
            const int64_t from = rowInside ? area.Left : right, to = rowInside ? int64_t{area.Right} + 1 : right;
            if (clearsOutside) {
                ClearSpan(weights, y, left, from, change);
                ClearSpan(weights, y, to, right, change);
            } else {
                NoteLeast(weights, left, from, change);
                NoteLeast(weights, to, right, change);
            }
            if (!rowInside) continue;
            // Row gives the shape's full row; the offset skips the columns clipped off on the
            // left.
            const float* fresh = shape.Row(y, scratch.data()) + (area.Left - shape.Area.Left);
            CombineRow(weights, fresh, y, from, to, mode, change);
        }
#pragma omp critical
        // Joined once per thread, guarded because total is shared.
        total.Join(change);
    }
    // Bottom above Top means no run was noted, and Changed stays empty.
    if (total.Bottom <= total.Top)
        result.Changed = PixelRect{static_cast<int32_t>(total.First), total.Bottom, static_cast<int32_t>(total.Last - 1), total.Top};
    // Any weight below 0 makes Least 0; otherwise the bits turn back into the smallest weight.
    result.Least = total.Least < 0 ? 0.0f : std::bit_cast<float>(total.Least);
    return result;
}

void CombineIntoSelection(WeightGrid& mask, const PixelRect& picture, const ShapeWeights& shape, SelectionMode mode)
{
    // The same join through a view of shape's rows, with no listener; the SelectionChange is
    // dropped.
    CombineIntoSelection(mask, picture, RowsOf(shape), mode);
}
