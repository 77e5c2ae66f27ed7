/*
 * Keeps Origins one-for-one with Chars through every edit: each edit reads any offsets it needs
 * first, then changes Chars, then changes Origins over the same span. Changing Chars first lets
 * std::string throw on a bad index before any iterator into Origins is formed. Copied text carries
 * its own offsets, while plain text takes them, through Origin, from the characters it replaces or
 * stands beside.
 */
#include "compiler/MappedText.h"

#include <algorithm>

MappedText::MappedText(std::string text, uint32_t origin)
    : Chars(std::move(text)), Origins(Chars.size(), origin)
{
}

uint32_t MappedText::Origin(size_t index) const
{
    if (Origins.empty()) return Nowhere;
    index = std::min(index, Origins.size() - 1);
    // Counts down from index to 0 without wrapping, so index itself is checked first, then its
    // left neighbours, and only then those on its right.
    for (size_t left = index + 1; left-- > 0;)
        if (Origins[left] != Nowhere) return Origins[left];
    for (size_t right = index + 1; right < Origins.size(); ++right)
        if (Origins[right] != Nowhere) return Origins[right];
    return Nowhere;
}

std::pair<uint32_t, uint32_t> MappedText::Span(size_t at, size_t length) const
{
    if (Chars.empty()) return {Nowhere, Nowhere};
    at = std::min(at, Chars.size() - 1);
    // Both values are clamped to the text, with a length of at least one: Span(9, 0) on a
    // five-character text gives the offset of its last character twice.
    length = std::clamp<size_t>(length, 1, Chars.size() - at);
    return {Origin(at), Origin(at + length - 1)};
}

MappedText MappedText::substr(size_t at, size_t length) const
{
    MappedText part;
    part.Chars = Chars.substr(at, length);
    part.Origins.assign(Origins.begin() + static_cast<std::ptrdiff_t>(at),
                        Origins.begin() + static_cast<std::ptrdiff_t>(at + part.Chars.size()));
    return part;
}

MappedText& MappedText::replace(size_t at, size_t length, std::string_view with)
{
    if (at > Chars.size()) Chars.replace(at, length, with);  // throws as std::string does
    length = std::min(length, Chars.size() - at);
    if (length == 0) return insert(at, with);
    std::vector<uint32_t> spread(with.size());
    for (size_t i = 0; i < with.size(); ++i)
        spread[i] = Origins[at + (i > 0 && i + 1 == with.size() ? length - 1 : std::min(i, length - 1))];
    Chars.replace(at, length, with);
    Origins.erase(Origins.begin() + static_cast<std::ptrdiff_t>(at),
                  Origins.begin() + static_cast<std::ptrdiff_t>(at + length));
    Origins.insert(Origins.begin() + static_cast<std::ptrdiff_t>(at), spread.begin(), spread.end());
    return *this;
}

MappedText& MappedText::replace(size_t at, size_t length, const MappedText& with)
{
    // The new text keeps its own offsets; only the string_view form spreads the replaced ones.
    erase(at, length);
    return insert(at, with);
}

MappedText& MappedText::insert(size_t at, const MappedText& with)
{
    Chars.insert(at, with.Chars);
    Origins.insert(Origins.begin() + static_cast<std::ptrdiff_t>(at), with.Origins.begin(), with.Origins.end());
    return *this;
}

MappedText& MappedText::insert(size_t at, std::string_view with)
{
    // Stands for the character it is put in front of, or at the end for the last one.
    const uint32_t origin = Origin(at);
    Chars.insert(at, with);
    Origins.insert(Origins.begin() + static_cast<std::ptrdiff_t>(at), with.size(), origin);
    return *this;
}

MappedText& MappedText::erase(size_t at, size_t length)
{
    Chars.erase(at, length);
    Origins.erase(Origins.begin() + static_cast<std::ptrdiff_t>(at),
                  Origins.begin() + static_cast<std::ptrdiff_t>(at + std::min(length, Origins.size() - at)));
    return *this;
}

MappedText& MappedText::append(const MappedText& from, size_t at, size_t length)
{
    const std::string_view part = std::string_view(from.Chars).substr(at, length);
    Chars += part;
    Origins.insert(Origins.end(), from.Origins.begin() + static_cast<std::ptrdiff_t>(at),
                   from.Origins.begin() + static_cast<std::ptrdiff_t>(at + part.size()));
    return *this;
}

MappedText& MappedText::operator+=(std::string_view tail)
{
    // Plain text added at the end stands for the nearest mapped character at the end.
    const uint32_t origin = Origins.empty() ? Nowhere : Origin(Origins.size() - 1);
    Chars += tail;
    Origins.insert(Origins.end(), tail.size(), origin);
    return *this;
}

MappedText operator+(std::string_view head, const MappedText& tail)
{
    // Plain text put in front stands for the first character of tail.
    MappedText joined(std::string(head), tail.empty() ? MappedText::Nowhere : tail.Origin(0));
    return joined += tail;
}
