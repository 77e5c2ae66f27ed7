/*
 * Builds the normalized text one character at a time, and tags each kept character with its offset
 * in the source so that errors can point back into it. The string form keeps the text and drops
 * the offsets.
 */
#include "compiler/NormalizeSource.h"

#include "compiler/CompileError.h"

MappedText NormalizeMapped(const std::string& source)
{
    MappedText text;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        // A CR LF pair is dropped whole, so "ab\r\ncd" becomes "abcd", while a lone CR or LF is
        // kept.
        if (c == '\r' && i + 1 < source.size() && source[i + 1] == '\n') {
            ++i;
            continue;
        }
        // A comment stands where a space may: it goes with the spaces, its line break stays.
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            while (i + 1 < source.size() && source[i + 1] != '\r' && source[i + 1] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            // An unclosed comment is reported on just its two opening characters, carrying their
            // own source offsets.
            const size_t close = source.find("*/", i + 2);
            if (close == std::string::npos) {
                MappedText opening;
                opening.push_back('/', static_cast<uint32_t>(i));
                opening.push_back('*', static_cast<uint32_t>(i + 1));
                throw CompileError("a comment \"/*\" that is never closed with \"*/\"", opening, 0, 2);
            }
            i = close + 1;
            continue;
        }
        // People indent with tabs: a tab is a space.
        if (c == ' ' || c == '\t') continue;
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        text.push_back(lower, static_cast<uint32_t>(i));
    }
    return text;
}

std::string NormalizeSource(const std::string& source) { return NormalizeMapped(source).Text(); }

std::string UnifyLineBreaks(const std::string& text)
{
    std::string unified;
    unified.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // An LF already after a CR is left alone, so "a\r\nb" stays as it is and "a\nb" becomes
        // "a\r\nb".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) unified += '\r';
        unified += text[i];
    }
    return unified;
}
