#pragma once
#include <cstdint>

// Colour c seen with opacity alpha on a white page, to the nearest step: how pictures with
// transparency come in.
inline uint8_t OverWhite(int c, int alpha) { return static_cast<uint8_t>((c * alpha + 255 * (255 - alpha) + 127) / 255); }
