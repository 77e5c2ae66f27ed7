#pragma once
#include <cmath>
#include <cstdint>

// Every real-to-integer conversion in the program goes through these: nearest, halves to
// even (the default floating-point rounding mode), NaN as 0, out-of-range values clamped.
inline double Nearest(double v) { return std::nearbyint(v); }

inline int32_t RoundToInt(double v)
{
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(r);
}

inline uint8_t RoundToByte(double v)
{
    if (std::isnan(v) || v <= 0.0) return 0;
    if (v >= 255.0) return 255;
    return static_cast<uint8_t>(std::nearbyint(v));
}
