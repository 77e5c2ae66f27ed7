#include "filters/ParameterScale.h"

#include "document/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t MostDecimals = 6;

// The fewest decimals that write value exactly as the float it is.
int32_t DecimalsOf(float value)
{
    double scale = 1;
    for (int32_t d = 0; d < MostDecimals; ++d, scale *= 10)
        if (static_cast<float>(Nearest(value * scale) / scale) == value) return d;
    return MostDecimals;
}

}  // namespace

ParameterScale ScaleOf(const FilterParameter& parameter)
{
    ParameterScale scale;
    const double range = double(parameter.Max) - double(parameter.Min);
    const int32_t declared =
        std::max({DecimalsOf(parameter.Min), DecimalsOf(parameter.Max), DecimalsOf(parameter.Default)});
    if (!(range > 0) || !std::isfinite(range)) {
        scale.Decimals = declared;
        return scale;
    }
    // A hundred steps per power of ten that the range spans: never fewer than ten, never a
    // thousand or more, and a whole number once the range reaches 100.
    scale.Step = std::pow(10.0, std::floor(std::log10(range) + 1e-9)) / 100;
    const int32_t stepDecimals = std::max(0, RoundToInt(-std::log10(scale.Step)));
    scale.Decimals = std::clamp(std::max(stepDecimals, declared), 0, MostDecimals);
    // The range is of floats: 0.05 is a little more than 500 steps of 0.0001.
    scale.Positions = std::max(1, RoundToInt(std::ceil(range / scale.Step - 1e-3)));
    return scale;
}

double ValueAtPosition(const FilterParameter& parameter, const ParameterScale& scale, int32_t position)
{
    if (position >= scale.Positions) return parameter.Max;
    if (position <= 0) return parameter.Min;
    return std::min<double>(parameter.Max, parameter.Min + position * scale.Step);
}

int32_t PositionOfValue(const FilterParameter& parameter, const ParameterScale& scale, double value)
{
    return std::clamp(RoundToInt((value - parameter.Min) / scale.Step), 0, scale.Positions);
}
