#include "files/FileReplacing.h"

#include "document/ProcField.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::optional<unsigned> UmaskInStatus(std::string_view status)
{
    const std::optional<std::string_view> field = ProcField(status, "Umask:");
    if (!field || field->empty()) return std::nullopt;
    unsigned mask = 0;
    for (const char digit : *field) {
        if (digit < '0' || digit > '7') return std::nullopt;
        mask = mask * 8 + unsigned(digit - '0');
        if (mask > 0777) return std::nullopt;
    }
    return mask;
}

unsigned CurrentUmask()
{
    constexpr unsigned Usual = 022;
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Usual;
    char text[4096];
    size_t length = 0;
    for (ssize_t got; length < sizeof text && (got = ::read(fd, text + length, sizeof text - length)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        length += static_cast<size_t>(got);
    }
    ::close(fd);
    return UmaskInStatus(std::string_view(text, length)).value_or(Usual);
}

namespace {

// Linux gives up after 40 links as well.
constexpr int MaxLinkHops = 40;

std::string Because(const std::string& what, int errorNumber)
{
    return what + ": " + std::strerror(errorNumber) + ".";
}

// The file a path names once every symbolic link on it is followed. A link that points to
// nothing yet names the file it points to, which is then created.
bool FollowLinks(fs::path& path, std::string& error)
{
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) return true;
            error = Because("The file cannot be looked at", errno);
            return false;
        }
        if (!S_ISLNK(info.st_mode)) return true;
        std::error_code ec;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            error = "The symbolic link cannot be read: " + ec.message() + ".";
            return false;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    error = "There are too many symbolic links on the way to the file.";
    return false;
}

// The permissions a new file gets: read and write for all, less the umask.
mode_t NewFileMode() { return 0666 & ~static_cast<mode_t>(CurrentUmask()); }

struct Target {
    bool Exists = false;
    struct stat Info {};
};

// Refuses what must not be replaced: a read-only file (also for a user whom the system
// would let write anyway), a folder or a device.
bool LookAtTarget(const fs::path& path, Target& target, std::string& error)
{
    if (path.filename().empty() || path.filename() == "." || path.filename() == "..") {
        error = "The name is not a file name.";
        return false;
    }
    if (::stat(path.c_str(), &target.Info) != 0) {
        if (errno == ENOENT) return true;
        error = Because("The file cannot be looked at", errno);
        return false;
    }
    target.Exists = true;
    if (!S_ISREG(target.Info.st_mode)) {
        error = S_ISDIR(target.Info.st_mode) ? "It is a folder, not a file." : "It is not a plain file.";
        return false;
    }
    if ((target.Info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
        error = "The file is read-only.";
        return false;
    }
    return true;
}

bool WriteAll(int fd, std::string_view content, std::string& error)
{
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Because("Writing failed", n < 0 ? errno : ENOSPC);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Everything between the temporary file's creation and its rename; the caller removes the
// temporary file when this fails.
bool FillTemporary(int fd, uint64_t size, const ContentMaker& make, const Target& target, std::string& error)
{
    if (!make([&](std::string_view piece) { return WriteAll(fd, piece, error); })) {
        if (error.empty()) error = "The content could not be made.";
        return false;
    }
    if (target.Exists) {
        // Only a privileged user may give the file away; anyone else keeps it as theirs.
        [[maybe_unused]] const int keptOwnOwner = ::fchown(fd, target.Info.st_uid, target.Info.st_gid);
    }
    const mode_t mode = target.Exists ? (target.Info.st_mode & 07777) : NewFileMode();
    if (::fchmod(fd, mode) != 0) {
        error = Because("The permissions cannot be set", errno);
        return false;
    }
    if (::fsync(fd) != 0) {
        error = Because("Flushing to the disk failed", errno);
        return false;
    }
    struct stat written {};
    if (::fstat(fd, &written) != 0) {
        error = Because("The written file cannot be checked", errno);
        return false;
    }
    if (written.st_size < 0 || static_cast<uint64_t>(written.st_size) != size) {
        error = "Only " + std::to_string(written.st_size) + " of " + std::to_string(size) +
                " bytes reached the disk.";
        return false;
    }
    return true;
}

// The temporary files being written, for a signal handler to remove: a fixed table of
// pointers, as a handler may neither lock nor allocate. Writes beyond its size (more than
// this many at once) go untracked.
constexpr size_t TrackedWrites = 256;
std::atomic<const char*> Unfinished[TrackedWrites];

class TrackedTemporary {
public:
    explicit TrackedTemporary(const char* path)
    {
        for (size_t i = 0; i < TrackedWrites; ++i) {
            const char* none = nullptr;
            if (Unfinished[i].compare_exchange_strong(none, path)) {
                Slot = i;
                return;
            }
        }
    }
    ~TrackedTemporary()
    {
        if (Slot < TrackedWrites) Unfinished[Slot].store(nullptr);
    }
    TrackedTemporary(const TrackedTemporary&) = delete;
    TrackedTemporary& operator=(const TrackedTemporary&) = delete;

private:
    size_t Slot = TrackedWrites;
};

bool IsOwnTemporaryName(const std::string& name)
{
    const size_t mark = name.rfind(TemporaryMark);
    constexpr size_t markLength = sizeof TemporaryMark - 1;
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) return false;
    if (name.size() - mark - markLength != 6) return false;
    for (size_t i = mark + markLength; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Leftovers of killed writes: only files of this writer's own naming, not written to for a
// day (no write of this or another running program is that slow), and once per folder.
void RemoveStaleTemporaries(const fs::path& folder)
{
    static std::mutex guard;
    static std::set<std::string> swept;
    {
        const std::lock_guard<std::mutex> lock(guard);
        std::error_code ec;
        const fs::path where = fs::absolute(folder, ec);
        if (!swept.insert((ec ? folder : where).lexically_normal().string()).second) return;
    }
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (!IsOwnTemporaryName(it->path().filename().string()) || !it->is_regular_file(entryError)) continue;
        const auto written = fs::last_write_time(it->path(), entryError);
        if (entryError || now - written < std::chrono::seconds(StaleTemporarySeconds)) continue;
        fs::remove(it->path(), entryError);
    }
}

// The rename is on the disk only once the folder is; a failure here loses nothing.
void FlushFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void RemoveUnfinishedTemporaries() noexcept
{
    for (size_t i = 0; i < TrackedWrites; ++i)
        if (const char* path = Unfinished[i].load()) ::unlink(path);
}

bool WriteFileReplacing(const std::string& path, std::string_view content, std::string& error)
{
    return WriteFileReplacing(path, content.size(), [content](const PieceWriter& write) { return write(content); }, error);
}

bool WriteFileReplacing(const std::string& path, uint64_t size, const ContentMaker& make, std::string& error)
{
    fs::path target(path);
    if (!FollowLinks(target, error)) return false;
    Target existing;
    if (!LookAtTarget(target, existing, error)) return false;

    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    RemoveStaleTemporaries(folder);
    std::string temporary = (folder / ("." + target.filename().string() + TemporaryMark + "XXXXXX")).string();
    const TrackedTemporary tracked(temporary.c_str());
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Because("No file can be made in its folder", errno);
        return false;
    }
    bool ok = FillTemporary(fd, size, make, existing, error);
    if (::close(fd) != 0 && ok) {
        error = Because("Closing the file failed", errno);
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = Because("The new file cannot take the old one's place", errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    FlushFolder(folder);
    return true;
}
