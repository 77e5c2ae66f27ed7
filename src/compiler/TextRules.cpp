/*
 * Holds the character, name, register and number rules the compiler passes share. They decide
 * which characters form words, build and recognise two-digit register names, check a number
 * literal and read it as a single-precision float, and write such a float back at the shorter of
 * two fixed precisions.
 */
#include "compiler/TextRules.h"

#include <charconv>
#include <cmath>
#include <system_error>

bool IsDelimiter(char c)
{
    // Upper-case letters and "_" count as delimiters here.
    return !((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.');
}

bool IsDelimiterAt(std::string_view text, std::ptrdiff_t index)
{
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(text.size())) return true;
    return IsDelimiter(text[static_cast<size_t>(index)]);
}

bool IsWord(std::string_view text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (IsDelimiter(c)) return false;
    return true;
}

std::string RegisterReference(int number)
{
    std::string ref = "r";
    // Only the last two decimal digits are kept: 5 gives "r05", 42 gives "r42" and 142 also gives
    // "r42".
    ref += static_cast<char>('0' + number / 10 % 10);
    ref += static_cast<char>('0' + number % 10);
    return ref;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool BeginsWord(std::string_view text, size_t at)
{
    return at == 0 || IsDelimiter(text[at - 1]) || (at >= 6 && text.compare(at - 6, 6, "return") == 0);
}

bool IsRegisterReference(std::string_view text)
{
    return text.size() == 3 && text[0] == 'r' && IsDigit(text[1]) && IsDigit(text[2]);
}

bool ReadNumber(std::string_view text, float& value)
{
    size_t i = 0;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // The grammar is checked before parsing. ".5" and "5." pass, "." fails for lack of digits, and
    // "1e-3" fails because the exponent takes no sign.
    if (digits == 0) return false;
    if (i < text.size() && text[i] == 'e') {
        ++i;
        const size_t exponentStart = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i == exponentStart) return false;
    }
    if (i != text.size()) return false;
    float parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Out-of-range text such as "1e40" is refused. On any failure value is left unchanged.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

namespace {

std::string FormatDigits(float value, int digits)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatSingle(float value)
{
    // Seven digits keep the files written before as they were; nine always read back as
    // the same single.
    const std::string seven = FormatDigits(value, 7);
    float back = 0;
    const auto result = std::from_chars(seven.data(), seven.data() + seven.size(), back);
    // Example: 0.1f prints as "0.1" at seven digits and reads back equal. The single just above 1
    // prints as "1" at seven digits and reads back as 1, so it is written with nine digits as
    // "1.00000012".
    if (result.ec == std::errc() && back == value) return seven;
    return FormatDigits(value, 9);
}

bool IsOperatorCharacter(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

int CountOperations(std::string_view statement)
{
    int count = 0;
    for (char c : statement)
        if (IsOperatorCharacter(c)) ++count;
    return count;
}
