#pragma once
#include "edits/PictureGeometry.h"

#include <cstdint>

// How Image > Resize... computes the new pixels.
enum class Resampling {
    BestQuality,       // Mitchell's cubic, widened with the shrink so fine detail turns to grey, never moiré
    Bilinear,          // a tent, widened with the shrink the same way
    NearestNeighbour,  // each new pixel is the old one under its centre: hard edges for pixel art
};

// The picture and its weights at columns x rows. Every channel, alpha included, is resampled
// on its own (alpha here is a value of its own, not opacity), and so are the weights, kept
// within 0..1. False, result untouched, without memory.
bool ResamplePicture(const PixelGrid& image, const WeightGrid& mask, int32_t columns, int32_t rows, Resampling how,
                     PictureAndWeights& result);
