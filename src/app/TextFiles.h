#pragma once
#include "app/FileReplacing.h"

#include <string>

// Reads a whole file; false when it cannot be opened or is a folder.
bool ReadTextFile(const std::string& path, std::string& text);

// True for a name that can only mean a file inside the folder it is joined to.
bool IsPlainFileName(const std::string& name);
