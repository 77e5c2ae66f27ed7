#include "files/ProgramText.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes one block read: refused when it makes the text too long or holds a NUL byte.
ProgramTextRead Take(std::string& text, const char* block, size_t got, uint64_t maxBytes)
{
    if (text.size() + got > maxBytes) return ProgramTextRead::TooLarge;
    if (std::find(block, block + got, '\0') != block + got) return ProgramTextRead::HoldsNul;
    text.append(block, got);
    return ProgramTextRead::Read;
}

// Only a regular file holds a program: a folder is unreadable, anything else no file.
ProgramTextRead KindOf(const struct stat& status)
{
    if (S_ISDIR(status.st_mode)) return ProgramTextRead::Unreadable;
    return S_ISREG(status.st_mode) ? ProgramTextRead::Read : ProgramTextRead::NotAFile;
}

}  // namespace

ProgramTextRead ReadProgramText(std::istream& in, std::string& text, uint64_t maxBytes)
{
    text.clear();
    char block[1 << 16];
    while (in) {
        in.read(block, sizeof block);
        const auto got = static_cast<size_t>(in.gcount());
        if (got == 0) break;
        if (const ProgramTextRead taken = Take(text, block, got, maxBytes); taken != ProgramTextRead::Read) return taken;
    }
    return in.bad() ? ProgramTextRead::Unreadable : ProgramTextRead::Read;
}

ProgramTextRead ReadProgramTextFile(const std::string& path, std::string& text, uint64_t maxBytes)
{
    text.clear();
    // A device is not even opened (opening some does something); the open below neither
    // waits for a pipe's writer, and what it opened is judged again.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return ProgramTextRead::Unreadable;
    if (const ProgramTextRead kind = KindOf(status); kind != ProgramTextRead::Read) return kind;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ProgramTextRead::Unreadable;
    struct FileCloser {
        int Fd;
        ~FileCloser() { ::close(Fd); }
    } closer{fd};
    if (::fstat(fd, &status) != 0) return ProgramTextRead::Unreadable;
    if (const ProgramTextRead kind = KindOf(status); kind != ProgramTextRead::Read) return kind;
    // A sparse file costs nothing on disk and may claim any length: judged by its size first.
    if (static_cast<uint64_t>(status.st_size) > maxBytes) return ProgramTextRead::TooLarge;
    char block[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ProgramTextRead::Unreadable;
        if (got == 0) return ProgramTextRead::Read;
        if (const ProgramTextRead taken = Take(text, block, static_cast<size_t>(got), maxBytes);
            taken != ProgramTextRead::Read)
            return taken;
    }
}

std::string ProgramTextProblem(ProgramTextRead result, uint64_t maxBytes)
{
    switch (result) {
    case ProgramTextRead::Read:
        return {};
    case ProgramTextRead::Unreadable:
        return "The file cannot be read.";
    case ProgramTextRead::TooLarge:
        return "It is longer than " +
               (maxBytes % (1 << 20) == 0 ? std::to_string(maxBytes >> 20) + " MB" : std::to_string(maxBytes) + " bytes") +
               ", more than any filter program or source.";
    case ProgramTextRead::HoldsNul:
        return "It holds a NUL byte, which no filter program or source does.";
    case ProgramTextRead::NotAFile:
        return "It is not a file but a pipe, a device or a socket, which no filter program or source is.";
    }
    return {};
}
