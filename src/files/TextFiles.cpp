#include "files/TextFiles.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

int OpenRegularFile(const std::string& path)
{
    // O_NONBLOCK: opening a pipe with no writer would wait for ever.
    const int handle = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) return -1;
    struct stat about {};
    if (::fstat(handle, &about) != 0 || !S_ISREG(about.st_mode)) {
        ::close(handle);
        return -1;
    }
    return handle;
}

bool ReadSmallRegularFile(const std::string& path, std::string& text, size_t limit)
{
    const int handle = OpenRegularFile(path);
    if (handle < 0) return false;
    // One byte past the limit tells a longer file from one of exactly that length.
    std::string read(limit + 1, '\0');
    size_t have = 0;
    bool failed = false;
    while (have < read.size()) {
        const ssize_t got = ::read(handle, read.data() + have, read.size() - have);
        if (got < 0 && errno == EINTR) continue;
        failed = got < 0;
        if (got <= 0) break;
        have += size_t(got);
    }
    ::close(handle);
    if (failed || have > limit) return false;
    read.resize(have);
    text = std::move(read);
    return true;
}
