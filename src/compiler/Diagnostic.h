#pragma once
#include "compiler/CompileError.h"

#include <string>

// A compile error the way compilers print it, so editors can jump to it:
//   NAME:LINE:COLUMN: error: REASON
//   the source line
//   a caret under the column, "~" under the rest of the user's text on that line
// Without a place, only "NAME: error: REASON".
std::string FormatDiagnostic(const std::string& sourceName, const std::string& reason, const SourcePlace& place);

// The error on one line, for a window: "Line 3, column 9: REASON" (the reason alone
// without a place).
std::string PlaceAndReason(const SourcePlace& place, const std::string& reason);
