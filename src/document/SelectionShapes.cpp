#include "document/SelectionShapes.h"

#include <algorithm>
#include <cmath>

namespace {

PixelRect Clipped(PixelRect rect, const PixelRect& picture)
{
    rect.Left = std::max(rect.Left, picture.Left);
    rect.Bottom = std::max(rect.Bottom, picture.Bottom);
    rect.Right = std::min(rect.Right, picture.Right);
    rect.Top = std::min(rect.Top, picture.Top);
    return rect;
}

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
    const auto low = [](double v) { return static_cast<int32_t>(std::clamp(std::floor(v), -2e9, 2e9)); };
    const auto high = [](double v) { return static_cast<int32_t>(std::clamp(std::ceil(v) - 1, -2e9, 2e9)); };
    return PixelRect{low(left), low(bottom), high(right), high(top)};
}

// The area of the unit disc under the circle's upper half from -1 to t.
double HalfDiscArea(double t)
{
    t = std::clamp(t, -1.0, 1.0);
    return 0.5 * (t * std::sqrt(1 - t * t) + std::asin(t));
}

// The area of the unit disc within a <= X <= b (both within -1..1) and below Y = y.
double DiscAreaBelow(double y, double a, double b)
{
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
    return y * inner + innerHalf + (y >= 0 ? 2 * (strip - innerHalf) : 0);
}

}  // namespace

SelectionMode ModeForKeys(SelectionMode chosen, bool shift, bool ctrl)
{
    if (shift && ctrl) return SelectionMode::Intersect;
    if (shift) return SelectionMode::Add;
    if (ctrl) return SelectionMode::Subtract;
    return chosen;
}

ShapeWeights RectangleWeights(const PixelRect& rect, const PixelRect& picture)
{
    ShapeWeights shape = EmptyShapeOver(Clipped(rect, picture));
    std::fill(shape.Weights.begin(), shape.Weights.end(), 1.0f);
    return shape;
}

double EllipseCoverage(double cx, double cy, double rx, double ry, int32_t x, int32_t y)
{
    if (rx <= 0 || ry <= 0) return 0;
    const double a = std::clamp((x - cx) / rx, -1.0, 1.0), b = std::clamp((x + 1 - cx) / rx, -1.0, 1.0);
    const double below = DiscAreaBelow((y + 1 - cy) / ry, a, b) - DiscAreaBelow((y - cy) / ry, a, b);
    return std::clamp(below * rx * ry, 0.0, 1.0);
}

ShapeWeights EllipseWeights(double left, double bottom, double right, double top, const PixelRect& picture)
{
    const double rx = (right - left) / 2, ry = (top - bottom) / 2;
    if (!(rx > 0) || !(ry > 0)) return {};
    const double cx = (left + right) / 2, cy = (bottom + top) / 2;
    ShapeWeights shape = EmptyShapeOver(Clipped(PixelsTouched(left, bottom, right, top), picture));
    if (shape.Weights.empty()) return shape;
    const PixelRect& area = shape.Area;
    for (int32_t y = area.Bottom; y <= area.Top; ++y) {
        const double y0 = (y - cy) / ry, y1 = (y + 1 - cy) / ry;
        // Pixels within the chord at the row's edge farther from the centre are wholly in;
        // those beyond the chord at its nearer edge wholly out; only between is it worked out.
        const double far = std::max(std::abs(y0), std::abs(y1));
        const double near = (y0 <= 0 && y1 >= 0) ? 0.0 : std::min(std::abs(y0), std::abs(y1));
        if (near >= 1) continue;
        const double inHalf = far < 1 ? rx * std::sqrt(1 - far * far) : -1.0;
        const double outHalf = rx * std::sqrt(1 - near * near);
        float* row = &shape.At(area.Left, y);
        for (int32_t x = area.Left; x <= area.Right; ++x) {
            if (x + 1 <= cx - outHalf || x >= cx + outHalf) continue;
            if (inHalf >= 0 && x >= cx - inHalf && x + 1 <= cx + inHalf)
                row[x - area.Left] = 1.0f;
            else
                row[x - area.Left] = static_cast<float>(EllipseCoverage(cx, cy, rx, ry, x, y));
        }
    }
    return shape;
}

ShapeWeights PolygonWeights(const std::vector<ShapePoint>& points, const PixelRect& picture)
{
    if (points.size() < 3) return {};
    struct Edge {
        ShapePoint Low, High;  // Low.Y < High.Y
    };
    std::vector<Edge> edges;
    double left = points[0].X, right = left, bottom = points[0].Y, top = bottom;
    for (size_t i = 0; i < points.size(); ++i) {
        const ShapePoint p = points[i], q = points[(i + 1) % points.size()];
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return {};
        left = std::min(left, p.X), right = std::max(right, p.X);
        bottom = std::min(bottom, p.Y), top = std::max(top, p.Y);
        if (p.Y == q.Y) continue;  // level edges cross no line of samples
        edges.push_back(p.Y < q.Y ? Edge{p, q} : Edge{q, p});
    }
    ShapeWeights shape = EmptyShapeOver(Clipped(PixelsTouched(left, bottom, right, top), picture));
    if (shape.Weights.empty()) return shape;
    const PixelRect& area = shape.Area;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.Low.Y < b.Low.Y; });
    const double columns = static_cast<double>(area.Columns());
    const float share = 1.0f / PolygonSubRows;
    // Partial ends go straight into the row; whole pixels between them as a running sum.
    std::vector<float> runs(static_cast<size_t>(area.Columns()) + 1);
    std::vector<const Edge*> active;
    std::vector<double> crossings;
    size_t next = 0;
    for (int32_t y = area.Bottom; y <= area.Top; ++y) {
        std::erase_if(active, [y](const Edge* e) { return e->High.Y <= y; });
        while (next < edges.size() && edges[next].Low.Y < y + 1) {
            if (edges[next].High.Y > y) active.push_back(&edges[next]);
            ++next;
        }
        if (active.empty()) continue;
        float* row = &shape.At(area.Left, y);
        std::fill(runs.begin(), runs.end(), 0.0f);
        for (int32_t k = 0; k < PolygonSubRows; ++k) {
            const double line = y + (k + 0.5) / PolygonSubRows;
            crossings.clear();
            for (const Edge* e : active)
                if (e->Low.Y <= line && line < e->High.Y)
                    crossings.push_back(e->Low.X + (line - e->Low.Y) * (e->High.X - e->Low.X) / (e->High.Y - e->Low.Y));
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                const double from = std::clamp(crossings[i] - area.Left, 0.0, columns);
                const double to = std::clamp(crossings[i + 1] - area.Left, 0.0, columns);
                if (to <= from) continue;
                const int64_t first = static_cast<int64_t>(from), last = static_cast<int64_t>(to);
                if (first == last) {
                    row[first] += static_cast<float>(to - from) * share;
                    continue;
                }
                row[first] += static_cast<float>(first + 1 - from) * share;
                runs[static_cast<size_t>(first + 1)] += share;
                runs[static_cast<size_t>(last)] -= share;
                if (last < static_cast<int64_t>(columns)) row[last] += static_cast<float>(to - last) * share;
            }
        }
        float whole = 0;
        for (int64_t x = 0; x < static_cast<int64_t>(columns); ++x) {
            whole += runs[static_cast<size_t>(x)];
            row[x] = std::clamp(row[x] + whole, 0.0f, 1.0f);
        }
    }
    return shape;
}

void CombineIntoSelection(WeightGrid& mask, const PixelRect& picture, const ShapeWeights& shape, SelectionMode mode)
{
    if (picture.Empty() || !mask.Contains(picture.Left, picture.Bottom) || !mask.Contains(picture.Right, picture.Top))
        return;
    const bool clearsOutside = mode == SelectionMode::Replace || mode == SelectionMode::Intersect;
    const PixelRect area = shape.Weights.empty() ? PixelRect{} : shape.Area;
    for (int32_t y = picture.Bottom; y <= picture.Top; ++y) {
        float* weights = &mask(0, y);
        const bool rowInside = !area.Empty() && y >= area.Bottom && y <= area.Top;
        if (!rowInside) {
            if (clearsOutside) std::fill(weights + picture.Left, weights + picture.Right + 1, 0.0f);
            continue;
        }
        if (clearsOutside) {
            std::fill(weights + picture.Left, weights + area.Left, 0.0f);
            std::fill(weights + area.Right + 1, weights + picture.Right + 1, 0.0f);
        }
        const float* fresh = &shape.At(area.Left, y);
        float* old = weights + area.Left;
        const int64_t count = area.Columns();
        switch (mode) {
        case SelectionMode::Replace: std::copy(fresh, fresh + count, old); break;
        case SelectionMode::Add:
            for (int64_t i = 0; i < count; ++i) old[i] = std::max(old[i], fresh[i]);
            break;
        case SelectionMode::Subtract:
            for (int64_t i = 0; i < count; ++i) old[i] = std::max(old[i] - fresh[i], 0.0f);
            break;
        case SelectionMode::Intersect:
            for (int64_t i = 0; i < count; ++i) old[i] = std::min(old[i], fresh[i]);
            break;
        }
    }
}
