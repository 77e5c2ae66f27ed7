#pragma once
#include "tools/CoverageMask.h"
#include "state/DrawingOptions.h"

#include <string>

// One line of text laid out with the system's fonts: how much of each pixel its glyphs
// cover, in a box as high as the font's line and as wide as the text (with room for an
// italic's overhang). The mask's (0, 0) is the box's bottom left. False for an empty text.
bool RasteriseText(const TextStyle& style, const std::string& text, CoverageMask& coverage);
