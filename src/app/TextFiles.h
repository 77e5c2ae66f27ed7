#pragma once
#include <string>

// Reads a whole file; false when it cannot be opened or is a folder.
bool ReadTextFile(const std::string& path, std::string& text);

// Writes through a temporary file in the same folder renamed over the target, so a
// failure never leaves a half-written file. False with a reason on failure.
bool WriteFileReplacing(const std::string& path, const std::string& content, std::string& error);

// True for a name that can only mean a file inside the folder it is joined to.
bool IsPlainFileName(const std::string& name);
