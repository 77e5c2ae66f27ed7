#pragma once
#include "document/PixelGrid.h"
#include "document/PixelRect.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

// How a new shape's weights join the selection, weight by weight.
enum class SelectionMode { Replace, Add, Subtract, Intersect };

// The mode the keys held at a press ask for, else the one chosen in the strip: Shift adds,
// Ctrl subtracts, both intersect. Ctrl stands in for Alt, which window managers take.
SelectionMode ModeForKeys(SelectionMode chosen, bool shift, bool ctrl);

// The new weights of a shape over the rectangle Area of the picture (rows from the bottom,
// x fastest); every pixel outside Area has weight 0.
struct ShapeWeights {
    PixelRect Area;
    std::vector<float> Weights;
    float& At(int32_t x, int32_t y)
    {
        return Weights[static_cast<size_t>(int64_t{y - Area.Bottom} * Area.Columns() + (x - Area.Left))];
    }
    const float& At(int32_t x, int32_t y) const
    {
        return Weights[static_cast<size_t>(int64_t{y - Area.Bottom} * Area.Columns() + (x - Area.Left))];
    }
};

// A point in picture coordinates: pixel (x, y) covers x..x+1 and y..y+1, y upwards.
struct ShapePoint {
    double X = 0, Y = 0;
};

// A shape's weights over Area handed out a row at a time, so a shape of most of a large
// picture never needs a grid of its own. Row(y, scratch) gives the Area.Columns() weights of
// row y, either in scratch (that many cells) or in storage of its own; it may run on
// several threads at once.
struct ShapeRows {
    PixelRect Area;
    std::function<const float*(int32_t y, float* scratch)> Row;
};
ShapeRows RowsOf(const ShapeWeights& shape);
ShapeWeights WeightsOf(const ShapeRows& rows);

// The pixels of a rectangle, every one wholly covered, clipped to the picture.
ShapeRows RectangleRows(const PixelRect& rect, const PixelRect& picture);
ShapeWeights RectangleWeights(const PixelRect& rect, const PixelRect& picture);
// The ellipse inscribed in the box left..right, bottom..top (picture coordinates); each
// pixel weighs the exact share of it the ellipse covers.
ShapeRows EllipseRows(double left, double bottom, double right, double top, const PixelRect& picture);
ShapeWeights EllipseWeights(double left, double bottom, double right, double top, const PixelRect& picture);
// The share of pixel (x, y) inside the ellipse with centre (cx, cy) and radii (rx, ry).
double EllipseCoverage(double cx, double cy, double rx, double ry, int32_t x, int32_t y);
// A closed polygon, inside by the even-odd rule (a self-crossing loop leaves its doubly
// wound parts out). Each pixel weighs its covered share, exact across each row and taken
// on PolygonSubRows lines down each pixel.
inline constexpr int32_t PolygonSubRows = 16;
ShapeWeights PolygonWeights(const std::vector<ShapePoint>& points, const PixelRect& picture);

// The weight a mode gives from the old and the new one.
inline float CombineWeight(float old, float fresh, SelectionMode mode)
{
    switch (mode) {
    case SelectionMode::Replace: return fresh;
    case SelectionMode::Add: return std::max(old, fresh);
    case SelectionMode::Subtract: return std::max(old - fresh, 0.0f);
    case SelectionMode::Intersect: return std::min(old, fresh);
    }
    return fresh;
}

// What joining a shape changed: every weight that changed lies within Changed, and Least is
// the smallest weight of the picture afterwards (below 0 counts as 0).
struct SelectionChange {
    PixelRect Changed;
    float Least = 1.0f;
};

// Joins a shape into the weights of the picture (mask bounds 0..picture.Right, 0..picture.Top).
// Weights that stay as they were are not written.
// Changed, when given, hears of each run of changed weights (row y, columns from..to) as it
// is written, from several threads at once.
using ChangedRun = std::function<void(int32_t y, int32_t from, int32_t to)>;
SelectionChange CombineIntoSelection(WeightGrid& mask, const PixelRect& picture, const ShapeRows& shape, SelectionMode mode,
                                     const ChangedRun& changed = {});
void CombineIntoSelection(WeightGrid& mask, const PixelRect& picture, const ShapeWeights& shape, SelectionMode mode);
