#pragma once
#include "document/PixelGrid.h"
#include "tools/CoverageMask.h"

// The rule every drawing tool paints by: a pixel's red, green and blue move towards the
// colour's by coverage x selection weight; its alpha stays as it was (alpha is not opacity
// here). Nothing outside the selection changes.

// old + (target - old) x amount, rounded; amount 0..1.
uint8_t MixChannel(uint8_t old, uint8_t target, float amount);
// The pixel mixed towards colour by amount, alpha kept.
ColorQuad MixToward(ColorQuad old, ColorQuad color, float amount);

// Paints the mask in one colour onto pixels (the part of the mask in the picture).
void PaintCoverage(PixelGrid& pixels, const WeightGrid& selection, const CoverageMask& mask, ColorQuad color);

// The same for one piece of a stroke: applied holds, for every picture pixel, the coverage
// the stroke gave it so far (a grid of the picture's bounds, zero at the stroke's start).
// A pixel the pieces cover again ends as if painted once with the most coverage, so soft
// edges do not darken where a stroke's pieces overlap.
void PaintStrokeCoverage(PixelGrid& pixels, const WeightGrid& selection, const CoverageMask& mask, ColorQuad color,
                         Grid<uint8_t>& applied);
