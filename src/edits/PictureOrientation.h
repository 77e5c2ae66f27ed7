#pragma once
#include "document/Picture.h"
#include "document/PixelGrid.h"

// Turns a decoded picture the way its file's orientation tag (the EXIF values 1 to 8) says
// the camera meant it to be seen; 1 and unknown values leave it as it is. Throws
// std::bad_alloc without memory for the turned copy.
void UprightPicture(Picture& picture, int orientation);

// The same for a bottom-up grid (0..W-1, 0..H-1); false, the grid untouched, without memory.
bool UprightGrid(PixelGrid& grid, int orientation);
