#include "app/TextFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

bool ReadTextFile(const std::string& path, std::string& text)
{
    // A folder opens like a file here and reads as empty; it is not a text file.
    if (std::error_code ec; std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}
