#pragma once
#include <string>

// A base folder of the user's as the XDG base directories name it: $variable when that is
// an absolute path, else $HOME/underHome ("" when neither can be told).
std::string XdgBaseFolder(const char* variable, const char* underHome);
