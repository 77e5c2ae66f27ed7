#pragma once
#include "state/AppState.h"

#include <string>

// A filter's source is kept beside its program: Filters/NAME.flt for Filters/NAME.fil.
std::string FilterSourcePath(const std::string& programFolder, const std::string& name);

// What Edit Source opens in the Filter Creator.
struct FilterSourceText {
    std::string Name;
    std::string Description;
    std::string Source;  // lines ended by a bare LF, as the code box holds them
};

// The source of filter filterIndex (1..FilterCount) with the name and description the
// library holds for it; false when the filter has no readable source file. A source file
// that is there but refused (too long, holding NUL bytes) also gives false, with the reason
// in problem.
bool ReadFilterSource(const AppState& state, int32_t filterIndex, FilterSourceText& text, std::string& problem);

// A source file opened by its path (a file manager's Open With): the name is the file's
// own without its extension, the description empty. For a program (.fil) the source beside
// it is read. problem is a whole sentence when false.
bool ReadFilterSourceFile(const std::string& path, FilterSourceText& text, std::string& problem);
