/*
 * Turns text from text boxes or the settings file into numbers. Blanks are trimmed,
 * IsDecimalNumber checks the shape, and from_chars converts. When from_chars reports out of range,
 * DecimalMagnitude chooses between a signed infinity and a signed zero. The two whole-number
 * helpers build on ParseNumber and differ in rejecting or clamping values outside the range.
 */
#include "document/NumberText.h"

#include "document/Rounding.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// Only space and tab count; a newline or other whitespace makes the text fail the shape check.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Checks the shape by hand: from_chars alone would also take "inf", "nan" and "1e".
bool IsDecimalNumber(std::string_view s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    // A sign or point alone, such as "-" or ".", has no digits and is rejected, while "5." and
    // ".5" pass.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++exponentDigits;
        // "1e" and "1e+" are rejected here.
        if (exponentDigits == 0) return false;
    }
    // Anything left over, as in "1.2.3" or "12px", rejects the text.
    return i == s.size();
}

// Roughly the power of ten of a well-formed number: digits before the point (leading
// zeros left out) or minus the zeros after it, plus the exponent.
long DecimalMagnitude(std::string_view s)
{
    // Only called on text that passed IsDecimalNumber, so s is not empty. For "000123.4e2", the
    // leading zeros are skipped and three digits give 3, plus the exponent 2, which makes 5. For
    // "0.0001e-400", the zeros after the point give -3, and the exponent makes it -403.
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    while (i < s.size() && s[i] == '0') ++i;
    long magnitude = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++magnitude;
    if (magnitude == 0 && i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] == '0') ++i, --magnitude;
    }
    const size_t e = s.find_first_of("eE");
    if (e != std::string_view::npos) {
        long exponent = 0;
        // The shape check guarantees a digit or sign after the e, so s[e + 1] exists; a '+' is
        // skipped because from_chars does not accept one.
        std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exponent);
        // from_chars leaves exponent at 0 on failure, so a zero result from an exponent with a
        // non-zero digit means it overflowed long; ±100000 lies beyond any double either way.
        if (exponent == 0 && s.substr(e + 1).find_first_not_of("+-0") != std::string_view::npos)
            exponent = s[e + 1] == '-' ? -100000 : 100000;  // the exponent itself overflowed
        magnitude += exponent;
    }
    return magnitude;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (!IsDecimalNumber(text)) return std::nullopt;
    // from_chars does not accept a leading '+', so it is dropped once the shape is known.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Still a number, only beyond a double: huge or as good as zero.
        const double sign = text.front() == '-' ? -1.0 : 1.0;
        // "1e400" has magnitude 401 and gives +HUGE_VAL; "-1e-400" has magnitude -399 and gives
        // -0.0.
        return DecimalMagnitude(text) > 0 ? sign * HUGE_VAL : sign * 0.0;
    }
    if (result.ec != std::errc{}) return std::nullopt;
    return value;
}

std::optional<int32_t> WholeNumberInRange(std::string_view text, double low, double high)
{
    const std::optional<double> value = ParseNumber(text);
    // Both ends are inclusive; an infinity from "1e400" falls outside any finite range and gives
    // nothing.
    if (!value || *value < low || *value > high) return std::nullopt;
    return RoundToInt(*value);
}

int32_t WholeNumberHeldTo(std::string_view text, int32_t fallback, int32_t low, int32_t high)
{
    const std::optional<double> value = ParseNumber(text);
    if (!value) return fallback;
    // The value is clamped before rounding, so "1e400" gives high and "-7" with low 0 gives 0.
    return RoundToInt(std::clamp(*value, double(low), double(high)));
}
