#pragma once
#include "document/ColorQuad.h"
#include "tools/CoverageMask.h"

#include <vector>

// The shapes of the drawing tools as coverage, in picture pixels (y up), cut to clip so a
// shape dragged far off the picture costs only what shows. With antialiasing off every
// pixel is covered wholly or not at all.

// The pixels of the Bresenham line from a to b, both ends included, in order from a.
std::vector<IntPoint> BresenhamLine(IntPoint a, IntPoint b);

// A round pen of diameter size dragged from a to b: each pixel is covered by its centre's
// distance to the segment. Hardness 0..1 is the share of the radius painted solid; beyond
// it the cover falls to nothing at the rim. Antialiased, the rim's pixels are covered by how
// much of them lies inside. Size 1 without antialiasing is the Bresenham line.
CoverageMask PenCoverage(IntPoint a, IntPoint b, double size, double hardness, bool antialias, const PixelRect& clip);

// Which part of a rectangle or ellipse is covered: the outline of a width, what lies inside
// that outline, or the whole shape.
enum class ShapePart { Outline, Inside, Whole };

// The rectangle with corners a and b (both pixels included); the outline covers the width
// pixels along each edge.
CoverageMask RectangleCoverage(IntPoint a, IntPoint b, ShapePart part, int32_t width, const PixelRect& clip);
// The ellipse inscribed in that rectangle, symmetric about both its axes. Without
// antialiasing the outline is the pixels inside it that lie less than width pixels (across
// or up and down) from its edge; antialiased it is what lies between it and the ellipse
// width pixels further in.
CoverageMask EllipseCoverage(IntPoint a, IntPoint b, ShapePart part, int32_t width, bool antialias,
                             const PixelRect& clip);

// The end b moved so that a to b lies on a multiple of 15 degrees, keeping its length.
IntPoint SnapToAngle(IntPoint a, IntPoint b);
// The end b moved so that a and b span a square (the larger side wins).
IntPoint SnapToSquare(IntPoint a, IntPoint b);
