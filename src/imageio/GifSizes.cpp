/*
 * Reads a GIF's screen size and its first image descriptor's size from the start of the file,
 * stepping over the colour table and any extension blocks. GifRefusal then rejects a huge screen
 * whose first frame is a sliver of it.
 */
#include "imageio/GifSizes.h"

namespace {

constexpr int64_t LargeScreen = 16'000'000;

// Little-endian 16-bit read; callers check the bounds.
int32_t Le16(std::span<const uint8_t> d, size_t at) { return d[at] | d[at + 1] << 8; }

}  // namespace

std::optional<GifSizes> ReadGifSizes(std::span<const uint8_t> d)
{
    if (d.size() < 13 || d[0] != 'G' || d[1] != 'I' || d[2] != 'F' || d[3] != '8' || (d[4] != '7' && d[4] != '9') ||
        d[5] != 'a')
        return std::nullopt;
    GifSizes sizes;
    sizes.ScreenColumns = Le16(d, 6);
    sizes.ScreenRows = Le16(d, 8);
    size_t at = 13;
    // The table takes 3 bytes times 2^(n+1), where n is the low three bits; e.g. n = 7 gives 768
    // bytes.
    if (d[10] & 0x80) at += size_t{3} << ((d[10] & 7) + 1);  // the global colour table
    // Extension blocks (each a label and sub-blocks ended by an empty one) until the first
    // image descriptor.
    while (at < d.size()) {
        // A descriptor cut short leaves the frame size at -1.
        if (d[at] == 0x2C) {
            if (at + 9 <= d.size()) {
                sizes.FrameColumns = Le16(d, at + 5);
                sizes.FrameRows = Le16(d, at + 7);
            }
            break;
        }
        if (d[at] != 0x21 || at + 2 > d.size()) break;
        at += 2;
        while (at < d.size() && d[at] != 0) at += size_t{d[at]} + 1;
        ++at;
    }
    return sizes;
}

std::string GifRefusal(const GifSizes& s)
{
    const int64_t screen = int64_t{s.ScreenColumns} * s.ScreenRows;
    // A screen at or below the limit, or no frame found, lets decoding go ahead.
    if (screen <= LargeScreen || s.FrameColumns < 0) return {};
    const int64_t frame = int64_t{s.FrameColumns} * s.FrameRows;
    // e.g. a 5000 x 5000 screen is 25 000 000 pixels; a 40 x 40 frame gives 1600 × 100 = 160 000,
    // below that, so the file is refused.
    if (frame * 100 >= screen) return {};
    return "The GIF declares a screen of " + std::to_string(s.ScreenColumns) + " x " + std::to_string(s.ScreenRows) +
           " pixels, but its first frame covers only " + std::to_string(s.FrameColumns) + " x " +
           std::to_string(s.FrameRows) + " pixels of it: less than 1 % of a screen above 16 megapixels.";
}
