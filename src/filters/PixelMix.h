#pragma once
#include <cstdint>

// A program's result for one channel mixed into the old byte by the selection weight:
// w x new + (1 - w) x old in single precision, a result that is not a number counting as
// 0, then clamped to 0..255 (NaN as 0) and rounded to the nearest, halves to even. Written
// without branches or library calls so that a loop over a strip vectorises; it gives what
// RoundToByte gives for every input.
inline uint8_t MixChannel(float weight, float keep, float result, uint8_t old)
{
    result = result == result ? result : 0.0f;
    float v = weight * result + keep * static_cast<float>(old);
    v = v > 0.0f ? v : 0.0f;  // NaN fails the test too
    v = v < 255.0f ? v : 255.0f;
    // Adding 1.5 x 2^23 leaves no bits below the unit, so the addition itself rounds, in the
    // default mode: to nearest, halves to even. Exact for 0 <= v <= 255.
    constexpr float Magic = 12582912.0f;
    v = (v + Magic) - Magic;
    return static_cast<uint8_t>(static_cast<int32_t>(v));
}
