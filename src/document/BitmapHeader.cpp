/*
 * Fills a 32-bit uncompressed header whose sizes are one more than the largest indices.
 */
#include "document/BitmapHeader.h"

BitmapHeader MakeBitmapHeader(int32_t w, int32_t h)
{
    BitmapHeader header;
    header.biSize = 40;
    header.biWidth = w + 1;
    header.biHeight = h + 1;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = 0;
    // A pixel count: w 9, h 4 gives 10 × 5 = 50, multiplied in 64 bits.
    header.biSizeImage = static_cast<uint32_t>(int64_t{w + 1} * (h + 1));
    return header;
}
