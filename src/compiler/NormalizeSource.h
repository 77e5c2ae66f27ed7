#pragma once
#include "compiler/MappedText.h"

#include <string>

// Pass 1: removes every space, tab, CR LF pair and comment ("//" to the end of the line,
// "/*" to "*/") and lower-cases the letters; an unclosed "/*" throws CompileError. A lone CR
// or LF or any other character stays (and separates words).
std::string NormalizeSource(const std::string& source);
// The same, each character mapped to its offset in the source.
MappedText NormalizeMapped(const std::string& source);

// Text boxes and files on this platform end lines with a bare LF; the language's line
// break is CR LF. Turns every LF not already preceded by CR into CR LF.
std::string UnifyLineBreaks(const std::string& text);
