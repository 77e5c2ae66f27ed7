#pragma once
#include "document/PixelGrid.h"

enum class GradientShape { Linear, Radial };

// Paints a gradient from colour first at picture pixel from to colour last at to: along the
// line for a linear one (constant beyond either end), by the distance from `from` for a
// radial one. Red, green and blue mix by the selection weight; alpha stays. A drag of no
// length paints nothing (false).
bool PaintGradient(PixelGrid& pixels, const WeightGrid& selection, IntPoint from, IntPoint to, ColorQuad first,
                   ColorQuad last, GradientShape shape);
