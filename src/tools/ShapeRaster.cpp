/*
 * Turns pen strokes, rectangles and ellipses into per-pixel coverage from 0 to 255, and moves drag
 * ends onto 15-degree angles or squares. Each shape takes its box from Bounds and cuts it to the
 * clip with EmptyMaskOver, then visits only the pixels of that cut. The pen measures each pixel
 * centre's distance to the segment. The ellipse tests pixel centres, or, with antialiasing, a 4 x
 * 4 sample grid where a pixel straddles an edge. The Bresenham walk serves both BresenhamLine and
 * the one-pixel pen.
 */
#include "tools/ShapeRaster.h"

#include "document/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The box of a and b widened by margin on every side. It is worked in 64 bits so that a point near
// the int32 limits plus a margin does not wrap, and each side is then held within half the int32
// range.
PixelRect Bounds(IntPoint a, IntPoint b, int64_t margin)
{
    const auto side = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    return PixelRect{side(int64_t{std::min(a.x, b.x)} - margin), side(int64_t{std::min(a.y, b.y)} - margin),
                     side(int64_t{std::max(a.x, b.x)} + margin), side(int64_t{std::max(a.y, b.y)} + margin)};
}

// The mask's area is the part of area inside clip. When nothing is left, the mask stays
// default-constructed, and PenCoverage and EllipseCoverage test its Area before drawing.
CoverageMask EmptyMaskOver(const PixelRect& area, const PixelRect& clip)
{
    CoverageMask mask;
    const PixelRect cut = Intersection(area, clip);
    if (!cut.Empty()) mask.Reset(cut);
    return mask;
}

// Projects the point onto the segment, clamps the projection to its ends and measures to that
// nearest point; a zero-length segment measures from a. For a=(0,0), b=(10,0) and the point
// (12,3), t is 1.2 and is clamped to 1, giving hypot(2, 3), about 3.61.
double DistanceToSegment(double px, double py, IntPoint a, IntPoint b)
{
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Inside the ellipse of centre (cx, cy) and half-axes rx, ry; none when either is not positive.
bool InsideEllipse(double x, double y, double cx, double cy, double rx, double ry)
{
    if (!(rx > 0) || !(ry > 0)) return false;
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1.0;
}

// The longest walk, 2^24 steps along the longer axis, that the one-pixel pen will take.
constexpr int64_t MaximumLineSteps = int64_t{1} << 24;

// The all-octant Bresenham walk, with its error term kept in 64 bits. dy is held negative so that
// one error value decides both steps, and a diagonal step moves x and y together. From (0,0) to
// (3,1) the error starts at 2 and the walk visits (0,0), (1,0), (2,1) and (3,1).
template <typename Visit>
void ForEachLinePixel(IntPoint a, IntPoint b, Visit visit)
{
    int64_t x = a.x, y = a.y;
    const int64_t dx = std::llabs(int64_t{b.x} - a.x), dy = -std::llabs(int64_t{b.y} - a.y);
    const int64_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int64_t error = dx + dy;
    for (;;) {
        visit(static_cast<int32_t>(x), static_cast<int32_t>(y));
        if (x == b.x && y == b.y) break;
        const int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

}  // namespace

std::vector<IntPoint> BresenhamLine(IntPoint a, IntPoint b)
{
    std::vector<IntPoint> points;
    ForEachLinePixel(a, b, [&](int32_t x, int32_t y) { points.push_back(IntPoint{x, y}); });
    return points;
}

CoverageMask PenCoverage(IntPoint a, IntPoint b, double size, double hardness, bool antialias, const PixelRect& clip)
{
    size = std::max(1.0, size);
    const double radius = size / 2.0;
    // The margin of the rounded-up radius plus one keeps the antialiased rim, which reaches half a
    // pixel past the radius, inside the box.
    CoverageMask mask = EmptyMaskOver(Bounds(a, b, static_cast<int64_t>(std::ceil(radius)) + 1), clip);
    if (mask.Area.Empty()) return mask;
    // A walk longer than the limit returns without covering any pixel.
    if (size <= 1.0 && !antialias) {
        // A pointer flung far off the picture must not cost a walk of billions of steps.
        if (std::max(std::llabs(int64_t{b.x} - a.x), std::llabs(int64_t{b.y} - a.y)) > MaximumLineSteps) return mask;
        ForEachLinePixel(a, b, [&](int32_t x, int32_t y) { mask.Raise(x, y, 255); });
        return mask;
    }
    hardness = std::clamp(hardness, 0.0, 1.0);
    // solid is the distance up to which the cover stays full. reach bounds how far from the
    // segment any covered pixel centre can lie.
    const double solid = radius * hardness;
    const double reach = radius + 1.0;
    for (int32_t y = mask.Area.Bottom; y <= mask.Area.Top; ++y) {
        // Only the row's stretch near the segment is measured: a long thin line across a
        // large picture costs its own pixels, not its bounding box's.
        const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
        double from = mask.Area.Left, to = mask.Area.Right;
        // middle is where the line through a and b crosses row y, and half is how far along the
        // row the perpendicular distance stays within reach. With a=(0,0), b=(10,10) and reach 3,
        // row 5 gives middle 5 and half about 4.24. A horizontal segment keeps the whole row.
        if (dy != 0) {
            const double middle = a.x + (y - a.y) * dx / dy;
            const double half = reach * std::hypot(dx, dy) / std::abs(dy);
            from = std::max(from, middle - half);
            to = std::min(to, middle + half);
        }
        for (int32_t x = static_cast<int32_t>(std::floor(from)); x <= static_cast<int32_t>(std::ceil(to)); ++x) {
            const double d = DistanceToSegment(x, y, a, b);
            // Antialiased, the cover is full up to half a pixel inside the radius and reaches
            // nothing half a pixel outside it. Otherwise it is whole exactly when the centre lies
            // within the radius.
            double cover = antialias ? std::clamp(radius + 0.5 - d, 0.0, 1.0) : (d <= radius ? 1.0 : 0.0);
            if (cover <= 0) continue;
            // Past the solid part the cover falls linearly to zero at the radius. With radius 4
            // and hardness 0.5, solid is 2, and a pixel at distance 3 keeps half its cover.
            if (d > solid && solid < radius) cover *= std::clamp((radius - d) / (radius - solid), 0.0, 1.0);
            const uint8_t value = RoundToByte(255.0 * cover);
            if (value) mask.Raise(x, y, value);
        }
    }
    return mask;
}

CoverageMask RectangleCoverage(IntPoint a, IntPoint b, ShapePart part, int32_t width, const PixelRect& clip)
{
    const PixelRect box = Bounds(a, b, 0);
    width = std::max(1, width);
    PixelRect covered = box;
    // Inside is the box shrunk by width on every side: for a box from 0 to 9 with width 2, that is
    // 2 to 7.
    if (part == ShapePart::Inside)
        covered = PixelRect{box.Left + width, box.Bottom + width, box.Right - width, box.Top - width};
    CoverageMask mask = EmptyMaskOver(covered, clip);
    for (int32_t y = mask.Area.Bottom; y <= mask.Area.Top; ++y)
        for (int32_t x = mask.Area.Left; x <= mask.Area.Right; ++x) {
            // Outline keeps the pixels within width of any edge; Inside and Whole keep every pixel
            // of their area.
            const bool edge = x < box.Left + width || x > box.Right - width || y < box.Bottom + width ||
                              y > box.Top - width;
            if (part != ShapePart::Outline || edge) mask.Cover[mask.Index(x, y)] = 255;
        }
    return mask;
}

CoverageMask EllipseCoverage(IntPoint a, IntPoint b, ShapePart part, int32_t width, bool antialias,
                             const PixelRect& clip)
{
    const PixelRect box = Bounds(a, b, 0);
    CoverageMask mask = EmptyMaskOver(box, clip);
    if (mask.Area.Empty()) return mask;
    width = std::max(1, width);
    // Centre and half-axes measured on pixel edges, so pixel centres lie symmetrically.
    const double cx = (static_cast<double>(box.Left) + box.Right) / 2.0, cy = (static_cast<double>(box.Bottom) + box.Top) / 2.0;
    const double rx = box.Columns() / 2.0, ry = box.Rows() / 2.0;
    // The inner ellipse lies width pixels further in. When either of its half-axes is zero or
    // below, it holds nothing, so the antialiased Inside is empty and its outline is the whole
    // ellipse.
    const double innerX = rx - width, innerY = ry - width;
    const auto covered = [&](double x, double y) {
        const bool outer = InsideEllipse(x, y, cx, cy, rx, ry);
        const bool inner = InsideEllipse(x, y, cx, cy, innerX, innerY);
        switch (part) {
        case ShapePart::Outline: return outer && !inner;
        case ShapePart::Inside: return inner;
        case ShapePart::Whole: return outer;
        }
        return false;
    };
    if (!antialias) {
        // A pixel lies on the outline when it is inside but a pixel width steps away in one
        // of the four directions is not: the outline has no gaps, and the inside is what
        // the outline encloses.
        const auto inside = [&](int64_t x, int64_t y) { return InsideEllipse(x, y, cx, cy, rx, ry); };
        for (int32_t y = mask.Area.Bottom; y <= mask.Area.Top; ++y)
            for (int32_t x = mask.Area.Left; x <= mask.Area.Right; ++x) {
                if (!inside(x, y)) continue;
                // deep means that the pixels width away to the left, right, below and above all
                // lie inside the outer ellipse.
                const bool deep = inside(int64_t{x} - width, y) && inside(int64_t{x} + width, y) &&
                                  inside(x, int64_t{y} - width) && inside(x, int64_t{y} + width);
                const bool covered = part == ShapePart::Whole || (part == ShapePart::Inside) == deep;
                if (covered) mask.Cover[mask.Index(x, y)] = 255;
            }
        return mask;
    }
    // Antialiased: the share of a 4 x 4 grid of points in the pixel, placed symmetrically.
    constexpr int Samples = 4;
    // Whether a whole pixel lies inside (1) or outside (-1) an ellipse, or crosses its edge
    // (0): in the ellipse's own measure the pixel reaches no further than m from its centre.
    const auto side = [&](int32_t x, int32_t y, double ex, double ey) {
        if (!(ex > 0) || !(ey > 0)) return -1;
        const double u = (x - cx) / ex, v = (y - cy) / ey;
        // rho is the centre's distance in half-axis units; taking m from it or adding m to it
        // gives the least and the greatest distance of any point of the pixel.
        const double rho = std::sqrt(u * u + v * v), m = std::hypot(0.5 / ex, 0.5 / ey);
        return rho + m < 1 ? 1 : rho - m > 1 ? -1 : 0;
    };
    for (int32_t y = mask.Area.Bottom; y <= mask.Area.Top; ++y)
        for (int32_t x = mask.Area.Left; x <= mask.Area.Right; ++x) {
            const int outer = side(x, y, rx, ry), inner = side(x, y, innerX, innerY);
            if (outer != 0 && inner != 0) {
                // Wholly on one side of both edges: what its centre says holds for all of it.
                if (covered(x, y)) mask.Cover[mask.Index(x, y)] = 255;
                continue;
            }
            int inside = 0;
            for (int j = 0; j < Samples; ++j)
                for (int i = 0; i < Samples; ++i)
                    inside += covered(x + (i + 0.5) / Samples - 0.5, y + (j + 0.5) / Samples - 0.5);
            if (inside) mask.Cover[mask.Index(x, y)] = RoundToByte(255.0 * inside / (Samples * Samples));
        }
    return mask;
}

IntPoint SnapToAngle(IntPoint a, IntPoint b)
{
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return b;
    const double step = std::numbers::pi / 12.0;
    // Rounds the direction to whole 15-degree steps and rebuilds b at the same length, which
    // rounding may shift by a fraction of a pixel. From (0,0) to (10,1) the angle is about 5.7
    // degrees, under half a step, so b becomes (10,0).
    const double angle = Nearest(std::atan2(dy, dx) / step) * step;
    return IntPoint{RoundToInt(a.x + length * std::cos(angle)), RoundToInt(a.y + length * std::sin(angle))};
}

IntPoint SnapToSquare(IntPoint a, IntPoint b)
{
    const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    // The longer span becomes the side. Each direction keeps its sign, with a zero span counting
    // as positive, and the result is clamped to int32. From (0,0), b=(5,-2) gives (5,-5) and
    // b=(0,3) gives (3,3).
    const int64_t side = std::max(std::llabs(dx), std::llabs(dy));
    const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return IntPoint{clamp(a.x + (dx < 0 ? -side : side)), clamp(a.y + (dy < 0 ? -side : side))};
}
