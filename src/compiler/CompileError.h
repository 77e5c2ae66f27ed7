#pragma once
#include "compiler/MappedText.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// A place in the user's source: 1-based line and column (counted in characters), the
// user's own text the error is about, and the whole line it begins on. Line 0: no place.
struct SourcePlace {
    int Line = 0;
    int Column = 0;
    std::string Text;
    std::string LineText;
};

// The one failure of the compiler: what went wrong and where. The step that finds it
// names the part of the text it looked at (at, length); a pass that holds that text with
// its map gives it the source offsets (Locate), and the compilation turns them into a
// line and column and quotes the user's own text in the reason (PlaceIn).
class CompileError : public std::exception {
public:
    static constexpr size_t npos = std::string::npos;

    CompileError(std::string what, std::string where, size_t at = 0, size_t length = npos);
    CompileError(std::string what, const MappedText& where, size_t at = 0, size_t length = npos);

    const char* what() const noexcept override { return Why.c_str(); }
    // The reason, in the user's words once placed.
    const std::string& Reason() const { return Why; }
    const std::string& What() const { return WhatHappened; }
    // The text the failing step looked at, as it saw it.
    const std::string& Statement() const { return Where; }

    bool Located() const { return From != MappedText::Nowhere; }
    // Gives the error the source offsets of its part, when it has none yet: where is the
    // text it was raised on, with its map.
    void Locate(const MappedText& where);
    // Says where in the source an error is that has no single place, and that it says so:
    // the offsets of the nearest sensible place, and a note added to the reason.
    void LocateNear(uint32_t from, uint32_t to, const std::string& note);
    // Line, column and the user's text from the source the offsets point into.
    void PlaceIn(const std::string& source);
    const SourcePlace& Place() const { return At; }

private:
    std::string WhatHappened;
    std::string Where;
    size_t Part = 0;
    size_t PartLength = npos;
    uint32_t From = MappedText::Nowhere;
    uint32_t To = MappedText::Nowhere;
    std::string Why;
    SourcePlace At;
};

// Reasons quote the user's text, which may be a megabyte long: text of more than most
// characters is cut to its start and "...". Words quoted line by line, with the lines they
// stand on, stop with "..." before the quote grows past a line's worth of characters.
inline constexpr size_t MostQuotedCharacters = 60;
inline constexpr size_t MostQuotedLine = 120;
std::string Shortened(const std::string& text, size_t most = MostQuotedCharacters);
// The text in double quotes, shortened.
std::string Quoted(std::string_view text);

// The place of source offset from; the text runs to offset to (inclusive).
SourcePlace PlaceOfOffsets(const std::string& source, uint32_t from, uint32_t to);
