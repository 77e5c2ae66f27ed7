#pragma once
#include "files/FileReplacing.h"

#include <string>

// Reads a whole file; false when it cannot be opened or is a folder.
bool ReadTextFile(const std::string& path, std::string& text);

// True for a name that can only mean a file inside the folder it is joined to.
bool IsPlainFileName(const std::string& name);

// Opens path for reading only when it is a regular file itself: never through a symbolic
// link, and never waiting on a pipe or a device. -1 for anything else.
int OpenRegularFile(const std::string& path);

// Reads a whole regular file (as OpenRegularFile) of at most limit bytes; false for any
// other file and for a longer one, which is not read beyond the limit.
bool ReadSmallRegularFile(const std::string& path, std::string& text, size_t limit);
