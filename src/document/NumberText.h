#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// What the program's text boxes accept as a number: an optional sign, decimal digits with
// an optional fraction and exponent, blanks around it allowed. Hexadecimal, "inf" and
// "nan" are not numbers.
std::optional<double> ParseNumber(std::string_view text);

// A number v with low <= v <= high, rounded to the nearest integer (halves to even);
// nothing for any other text.
std::optional<int32_t> WholeNumberInRange(std::string_view text, double low, double high);

// A number kept in the settings file, which anyone may edit: text that is not a number
// gives fallback; a number outside low..high is held to the nearer end; rounded to the
// nearest integer (halves to even).
int32_t WholeNumberHeldTo(std::string_view text, int32_t fallback, int32_t low, int32_t high);
