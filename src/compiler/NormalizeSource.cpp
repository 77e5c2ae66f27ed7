#include "compiler/NormalizeSource.h"

MappedText NormalizeMapped(const std::string& source)
{
    MappedText text;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\r' && i + 1 < source.size() && source[i + 1] == '\n') {
            ++i;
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
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) unified += '\r';
        unified += text[i];
    }
    return unified;
}
