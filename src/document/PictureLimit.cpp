/*
 * Builds the message for a picture refused as too large, stating the same 9-pixel border and cell
 * limit that PictureFitsDocument checks.
 */
#include "document/PictureLimit.h"

// If MaxCells changes, the build stops here until the number written into the message below is
// changed to match.
static_assert(PixelGrid::MaxCells == 268'435'456, "the text below names the limit");

std::string PictureTooLargeText(int64_t columns, int64_t rows)
{
    return "The picture is too large to open (" + std::to_string(columns) + " x " + std::to_string(rows) +
           " pixels). With the border of 9 pixels that filters read around it, a picture can have at most " +
           "268,435,456 pixels: (width + 18) x (height + 18) must not be more.";
}
