#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The character and token rules every pass shares.

// Letters a to z, digits and the point make up names and numbers; everything else
// separates them.
bool IsDelimiter(char c);
// A position before the start or past the end of the text counts as a delimiter.
bool IsDelimiterAt(std::string_view text, std::ptrdiff_t index);
// True for a non-empty run of word characters.
bool IsWord(std::string_view text);
bool IsDigit(char c);
// Whether a name can begin at index at: at the start, after a delimiter, or right after
// "return" (whose space the normalisation took away: "return g(x)" reads "returng(x)").
bool BeginsWord(std::string_view text, size_t at);

// "r" and exactly two digits: r05, r40.
std::string RegisterReference(int number);
bool IsRegisterReference(std::string_view text);

// Digits with an optional point and fraction, optionally "e" and exponent digits, that
// fit a single-precision number. No sign: a minus before a number is the unary minus.
bool ReadNumber(std::string_view text, float& value);
// Seven significant digits when they read back as the same single, else nine (which
// always do); no trailing zeros, "." as the point.
std::string FormatSingle(float value);

// One of the operator characters + - * / ^.
bool IsOperatorCharacter(char c);
// The index of the ")" or "}" that closes the "(" or "{" at index open, or npos.
size_t ClosingBracket(std::string_view text, size_t open);
// The first "," from index from on that stands outside every pair of parentheses, or npos.
size_t CommaOutsideParentheses(std::string_view text, size_t from);
// The number of operator characters + - * / ^ in a statement.
int CountOperations(std::string_view statement);

// Every non-overlapping occurrence of from, left to right, replaced by to: in a std::string,
// or in a MappedText, which reads like one.
template <typename Text>
Text ReplaceAll(Text text, std::string_view from, std::string_view to)
{
    if (from.empty()) return text;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}
