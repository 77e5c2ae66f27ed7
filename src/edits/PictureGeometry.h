#pragma once
#include "document/PixelGrid.h"
#include "document/PixelRect.h"

#include <cstdint>

// The picture and its selection weights as the Image menu moves them: the picture's grid
// (0..W, 0..H) and the weights with their one extra column and row (0..W+1, 0..H+1).
struct PictureAndWeights {
    PixelGrid Image;
    WeightGrid Mask;
};

// Exact moves of every pixel, as seen on the screen (rows counted from the bottom).
enum class PictureTurn { Clockwise, CounterClockwise, HalfTurn, FlipHorizontal, FlipVertical };

// The nine places an old picture can keep on a new canvas.
enum class CanvasAnchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

// The smallest rectangle holding every picture pixel whose weight is above 0; empty when none is.
PixelRect SelectedBounds(const PixelGrid& image, const WeightGrid& mask);

// Each returns false, leaving result untouched, when the new grids cannot be allocated.
bool CropPicture(const PixelGrid& image, const WeightGrid& mask, const PixelRect& area, PictureAndWeights& result);
bool TurnPicture(const PixelGrid& image, const WeightGrid& mask, PictureTurn turn, PictureAndWeights& result);
// A canvas of columns x rows with the old picture at anchor; the new area gets fill and weight 1.
bool ExtendCanvas(const PixelGrid& image, const WeightGrid& mask, int32_t columns, int32_t rows,
                  CanvasAnchor anchor, ColorQuad fill, PictureAndWeights& result);

// Allocates the weights for a picture of columns x rows, extra column and row included,
// every weight 1; false without memory.
bool AllocateWeightsFor(WeightGrid& mask, int32_t columns, int32_t rows);
