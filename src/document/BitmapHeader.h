#pragma once
#include <cstdint>

// The description a drawing call is handed with a grid: the fields of a 32-bit
// uncompressed bottom-up bitmap header, kept as a plain record.
struct BitmapHeader {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
    uint32_t bmiColors = 0;
};

// W and H are the largest x and y index of the described grid.
BitmapHeader MakeBitmapHeader(int32_t w, int32_t h);
