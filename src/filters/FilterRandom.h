#pragma once
#include <cstdint>

// rand1..rand3 of a pixel: a counter-based generator. The number is a hash of the run's
// seed, the pixel's place and which of the three it is, so it depends neither on the order
// the pixels run in nor on how many threads run them.

// A bijective 64-bit mixer (the SplitMix64 finaliser): every input bit reaches every output bit.
inline uint64_t MixBits(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The key of a run from its seed.
inline uint64_t RandomKey(uint64_t seed) { return MixBits(seed + 0x9E3779B97F4A7C15ull); }

// Number n (0, 1 or 2) of pixel (x, y) under key, 0 <= value < 1, in steps of 2^-24: every
// value a float holds exactly, never 1 itself.
inline float FilterRandom(uint64_t key, int32_t x, int32_t y, int32_t n)
{
    const uint64_t counter = (uint64_t{static_cast<uint32_t>(x)} << 32) | (uint64_t{static_cast<uint32_t>(y)} << 2) |
                             static_cast<uint32_t>(n);
    return static_cast<float>(MixBits(key + counter * 0x9E3779B97F4A7C15ull) >> 40) * (1.0f / 16777216.0f);
}
