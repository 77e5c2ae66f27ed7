#include "filters/FilterNames.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string UserLibraryFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data && fs::path(data).is_absolute()) return (fs::path(data) / "Pictavo").string();
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".local" / "share" / "Pictavo").string();
    return {};
}

std::string FilterProgramPath(const std::string& given, const std::string& shippedFolder)
{
    std::error_code ec;
    const bool bare = !given.empty() && given.find('/') == std::string::npos && !fs::path(given).has_extension() &&
                      given != "." && given != "..";
    if (!bare || fs::exists(given, ec)) return given;
    for (const std::string& folder : {UserLibraryFolder(), shippedFolder}) {
        if (folder.empty()) continue;
        const fs::path program = fs::path(folder) / "Filters" / (given + ".fil");
        if (fs::is_regular_file(program, ec)) return program.string();
    }
    return given;
}
