#pragma once
#include "document/Picture.h"
#include "document/PixelGrid.h"

// Between a decoded picture (rows from the top, 0x00BBGGRR) and a bottom-up grid of its
// size (0..W-1, 0..H-1) as Open holds pictures, every pixel with OpenedAlpha. False, grid
// untouched, without memory or for a picture that is not whole.
bool GridFromPicture(const Picture& picture, PixelGrid& grid);

// The grid's picture the other way round, its alpha dropped. Throws std::bad_alloc.
Picture PictureFromGrid(const PixelGrid& grid);
