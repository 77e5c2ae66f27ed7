#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// What a GIF file declares before any pixel: the screen its frames are laid on and the size
// of its first frame. Qt's reader decodes onto the whole screen, so a file of a few dozen
// bytes can cost gigabytes and seconds for a picture of nothing.
struct GifSizes {
    int32_t ScreenColumns = 0, ScreenRows = 0;
    int32_t FrameColumns = -1, FrameRows = -1;  // -1: no frame found in the bytes given
};

// How much of a file's start is read to find the first frame.
inline constexpr int64_t GifHeadBytes = 64 * 1024;

// The sizes, or nothing when head is not the start of a GIF.
std::optional<GifSizes> ReadGifSizes(std::span<const uint8_t> head);

// A screen above 16 megapixels whose first frame covers less than 1 % of it is refused:
// the reason naming both sizes, or "" when the file may be decoded.
std::string GifRefusal(const GifSizes& sizes);
