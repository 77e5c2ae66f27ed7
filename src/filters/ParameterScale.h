#pragma once
#include "state/FilterProgram.h"

#include <cstdint>

// How a parameter's value is chosen on a slider and shown in a number field: a step fine
// enough for its range (a range of 0..1 moves in hundredths, 0..255 in whole numbers), the
// decimals that show the step and the declared numbers exactly, and the slider's positions
// (0 is the minimum, Positions the maximum).
struct ParameterScale {
    double Step = 1;
    int32_t Decimals = 0;
    int32_t Positions = 0;
};

ParameterScale ScaleOf(const FilterParameter& parameter);

// The value at a slider position, and the position nearest a value.
double ValueAtPosition(const FilterParameter& parameter, const ParameterScale& scale, int32_t position);
int32_t PositionOfValue(const FilterParameter& parameter, const ParameterScale& scale, double value);
