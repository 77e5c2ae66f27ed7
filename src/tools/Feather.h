#pragma once
#include "document/PixelGrid.h"
#include "document/PixelRect.h"
#include "document/SelectionShapes.h"

#include <vector>

inline constexpr int32_t MaximumFeatherRadius = 100;

// The Gaussian of sigma radius / 2, cut at 3 sigma and summing to 1: taps -n..n.
std::vector<float> FeatherKernel(double radius);

// Blurs a shape's weights with the feather's Gaussian: its Area grows by the kernel's reach,
// within the picture. Beyond the picture's edge the edge weights go on, so a shape that
// reaches the edge keeps it.
void FeatherShape(ShapeWeights& shape, double radius, const PixelRect& picture);
// The same over every weight of the picture (Select > Feather).
void FeatherSelection(WeightGrid& mask, const PixelRect& picture, double radius);
