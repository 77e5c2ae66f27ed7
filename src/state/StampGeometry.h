#pragma once
#include <cstdint>

// A stamp of side `size` around picture pixel c covers c - StampOffset(size) + 1 up to
// c + size - StampOffset(size): centred on odd sizes, one more above and to the right on
// even ones. Whole numbers throughout, so no size leaves gaps between its pixels.
inline int32_t StampOffset(int32_t size) { return (size + 1) / 2; }
