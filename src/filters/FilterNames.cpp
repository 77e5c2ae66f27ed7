/*
 * Finds where filter programs live and turns a filter name given to a run into a file path. The
 * user's data folder comes from the XDG base folder and is used only when the program's folder
 * cannot be written. A bare name is looked up in the user's Filters folder first, then in the
 * program's.
 */
#include "filters/FilterNames.h"

#include "files/XdgFolders.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

std::string UserLibraryFolder()
{
    const std::string base = XdgBaseFolder("XDG_DATA_HOME", ".local/share");
    return base.empty() ? std::string() : (fs::path(base) / "Pictavo").string();
}

std::string UserFilterFolder(const std::string& programFolder)
{
    // access with W_OK checks whether this process may write there; a writable program folder
    // gives "", so every filter stays beside the program.
    return ::access(programFolder.c_str(), W_OK) == 0 ? std::string() : UserLibraryFolder();
}

std::string FilterProgramPath(const std::string& given, const std::string& programFolder, const std::string& userFolder)
{
    std::error_code ec;
    const bool bare = !given.empty() && given.find('/') == std::string::npos && !fs::path(given).has_extension() &&
                      given != "." && given != "..";
    // Only a regular file here is the program itself: a folder or a pipe of that name is not.
    if (!bare || fs::is_regular_file(given, ec)) return given;
    for (const std::string& folder : {userFolder, programFolder}) {
        if (folder.empty()) continue;
        const fs::path program = fs::path(folder) / "Filters" / (given + ".fil");
        if (fs::is_regular_file(program, ec)) return program.string();
    }
    return given;
}
