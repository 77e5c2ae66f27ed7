#pragma once
#include "state/AppState.h"
#include "compiler/CompileFilter.h"

#include <string>

// The texts of the Create button's two message boxes.
inline constexpr const char* CompileErrorText =
    "There seems to be an Error while trying to Compile the Code. Check if the Syntax is correct.";
inline constexpr const char* CompileErrorTitle = "Error while Compiling";
// A name that cannot be a file name is not the code's fault: its message says so in its title.
inline constexpr const char* FilterNameErrorTitle = "Filter Name";

// A name the Create button takes: a plain file name without a double quote, which the
// filter list could not hold.
bool IsFilterName(const std::string& name);

// What the Create button says when the name is not a filter name.
std::string NameErrorText(const std::string& name);

// The line the compile error message adds below its fixed text, and which can stand
// wherever the error is shown: "Line 3, column 9: unknown name "level"".
std::string CompileErrorLine(const CompileResult& result);

// Adds entry to the filter list file, in double quotes on a line of its own, unless it is
// listed already. A missing list is created; every other line is kept byte for byte.
bool RegisterFilterFile(const std::string& listPath, const std::string& entry, std::string& error);

// The Filter Creator's Create: compiles the source into Filters/<name>.fil beside the
// program, keeps the source beside it as Filters/<name>.flt and lists it in Filters.ini. A failure shows the compile error message and
// registers nothing; success ends with "Finished Compiling". True when the file was written.
// When the source does not compile and failedAt is given, it receives the error's place.
bool CreateFilter(AppState& state, const std::string& name, const std::string& description,
                  const std::string& source, SourcePlace* failedAt = nullptr);
