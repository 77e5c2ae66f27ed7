#include "files/XdgFolders.h"

#include <cstdlib>
#include <filesystem>

std::string XdgBaseFolder(const char* variable, const char* underHome)
{
    namespace fs = std::filesystem;
    // A relative value is to be ignored, as the base directories say.
    if (const char* value = std::getenv(variable); value && *value && fs::path(value).is_absolute()) return value;
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / underHome).string();
    return {};
}
