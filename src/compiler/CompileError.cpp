#include "compiler/CompileError.h"

#include <algorithm>

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The user's text as one line: each line break with the spaces around it becomes one space.
std::string OnOneLine(const std::string& text)
{
    std::string line;
    bool inBreak = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            inBreak = true;
            continue;
        }
        if (inBreak) {
            if (c == ' ' || c == '\t') continue;
            if (!line.empty()) line += ' ';
            inBreak = false;
        }
        line += c;
    }
    return line;
}

size_t Characters(const std::string& text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// The user's text quoted; text that the passes joined across line breaks is quoted a line
// at a time with the lines it stands on ("zzz" followed by "blue" on line 4), never as
// words the user did not write side by side. The lines that would take the quote past a
// line's worth of characters are left out, and "..." says so.
std::string QuotedByLine(const std::string& text, int firstLine)
{
    if (text.find('\n') == std::string::npos) return Quoted(OnOneLine(text));
    std::string quoted;
    int line = firstLine;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string part = OnOneLine(text.substr(start, end - start));
        const bool blank = part.find_first_not_of(" \t") == std::string::npos;
        if (!blank) {
            const std::string words = Quoted(part.substr(part.find_first_not_of(" \t")));
            const std::string next = quoted.empty() ? words : " followed by " + words + " on line " + std::to_string(line);
            if (!quoted.empty() && Characters(quoted) + Characters(next) > MostQuotedLine) return quoted + " ...";
            quoted += next;
        }
        start = end + 1;
        ++line;
    }
    return quoted;
}

}  // namespace

std::string Shortened(const std::string& text, size_t most)
{
    size_t characters = 0, cut = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        if (characters == most - 3) cut = i;
        if (++characters > most) return text.substr(0, cut) + "...";
    }
    return text;
}

std::string Quoted(std::string_view text) { return "\"" + Shortened(std::string(text)) + "\""; }

CompileError::CompileError(std::string what, std::string where, size_t at, size_t length)
    : WhatHappened(std::move(what)), Where(std::move(where)), Part(at), PartLength(length),
      Why(WhatHappened)
{
}

CompileError::CompileError(std::string what, const MappedText& where, size_t at, size_t length)
    : CompileError(std::move(what), where.Text(), at, length)
{
    Locate(where);
}

void CompileError::Locate(const MappedText& where)
{
    if (Located()) return;
    const auto [from, to] = where.Span(Part, PartLength);
    From = from;
    To = to;
}

void CompileError::LocateNear(uint32_t from, uint32_t to, const std::string& note)
{
    From = from;
    To = to;
    WhatHappened += " (" + note + ")";
    Why = WhatHappened;
    Part = PartLength = npos;  // the note's place is not a part of the text to quote
}

void CompileError::PlaceIn(const std::string& source)
{
    if (source.empty()) return;
    if (!Located()) {
        // Every step names its place; should one not, the end of the program is the best guess.
        // A source of blanks alone has no end apart from its beginning, where its error (that
        // there is no main block) already says it is shown.
        const size_t last = source.find_last_not_of(" \t\r\n");
        if (last == std::string::npos)
            From = To = 0;
        else
            LocateNear(static_cast<uint32_t>(last), static_cast<uint32_t>(last), "shown at the end of the program");
    }
    At = PlaceOfOffsets(source, From, To);
    // The reason quotes the text the pass saw ("r02+1"); the user wrote "red + 1".
    if (Part < Where.size() && !At.Text.empty()) {
        const std::string seen = Quoted(std::string_view(Where).substr(Part, PartLength));
        const size_t quoted = WhatHappened.find(seen);
        if (quoted != std::string::npos)
            Why = WhatHappened.substr(0, quoted) + QuotedByLine(At.Text, At.Line) + WhatHappened.substr(quoted + seen.size());
    }
}

SourcePlace PlaceOfOffsets(const std::string& source, uint32_t from, uint32_t to)
{
    SourcePlace place;
    if (source.empty()) return place;
    const size_t at = std::min<size_t>(from, source.size() - 1);
    const size_t lineStart = at == 0 ? 0 : source.rfind('\n', at - 1) + 1;  // npos + 1 is 0
    size_t lineEnd = source.find('\n', at);
    if (lineEnd == std::string::npos) lineEnd = source.size();
    place.Line = 1 + static_cast<int>(std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n'));
    place.Column = 1 + static_cast<int>(std::count_if(source.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                                      source.begin() + static_cast<std::ptrdiff_t>(at),
                                                      [](char c) { return !IsContinuationByte(c); }));
    place.LineText = source.substr(lineStart, lineEnd - lineStart);
    if (!place.LineText.empty() && place.LineText.back() == '\r') place.LineText.pop_back();

    // The part runs forward from its start; a part whose end lies before its start (text
    // put together from two places) is shown by its first character.
    size_t end = to >= from && to != MappedText::Nowhere ? std::min<size_t>(to, source.size() - 1) : at;
    while (end + 1 < source.size() && IsContinuationByte(source[end + 1])) ++end;
    std::string text = source.substr(at, end + 1 - at);
    std::string unified;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) unified += text[i];
    place.Text = unified;
    return place;
}
