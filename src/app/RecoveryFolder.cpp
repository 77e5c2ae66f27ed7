/*
 * Keeps crash-recovery copies in a per-user state folder. Each copy is a trio of files sharing one
 * id: a .png picture, a .txt description of key=value lines, and a .lock file.
 * UnownedRecoveryCopies scans the folder and keeps each description whose id passes IsId, whose
 * picture exists and whose text names the copy. It orders them oldest write first and returns only
 * those whose lock it can take, appending the held claims to the caller's vector.
 * RemoveRecoveryCopy deletes all three files, and NewRecoveryId builds an id from the process id
 * and the milliseconds since the clock's epoch.
 */
#include "app/RecoveryFolder.h"

#include "app/TextFiles.h"
#include "app/XdgFolders.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Appends the extension to the id and joins the result to the folder, e.g. "/s", "pictavo-7-99",
// ".png" gives "/s/pictavo-7-99.png".
std::string PathOf(const std::string& folder, const std::string& id, const char* extension)
{
    return (fs::path(folder) / (id + extension)).string();
}

// An id is letters, digits and "-": a description never names a file elsewhere.
bool IsId(const std::string& id)
{
    // Only lowercase letters pass, so "Pictavo-1" is rejected, and so is any id with '/', '.' or
    // '_'; an empty id is rejected too.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

}  // namespace

std::string RecoveryFolder()
{
    const std::string base = XdgBaseFolder("XDG_STATE_HOME", ".local/state");
    // An empty base gives an empty result rather than a path relative to the working folder.
    return base.empty() ? std::string() : (fs::path(base) / "Pictavo" / "recovery").string();
}

std::string RecoveryPicturePath(const std::string& folder, const std::string& id) { return PathOf(folder, id, ".png"); }

std::string DescribeRecoveryCopy(const RecoveryCopy& copy)
{
    // The reader splits on lines, so a newline inside a field would start a false key; "a\nb" is
    // written as "name=a b".
    const auto line = [](const std::string& text) {
        std::string one = text;
        std::replace(one.begin(), one.end(), '\n', ' ');
        return one;
    };
    return "name=" + line(copy.Name) + "\npath=" + line(copy.Path) + "\nformat=" + line(copy.Format) + "\ntime=" +
           line(copy.Time) + "\n";
}

// Lines without '=' and unknown keys are skipped, a repeated key keeps its last value, and keys
// that are absent leave the copy's fields as they were. The value is split at the first '=' only,
// so "path=/a=b" gives "/a=b".
bool ReadRecoveryDescription(const std::string& text, RecoveryCopy& copy)
{
    std::istringstream lines(text);
    bool named = false;
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "name") copy.Name = value, named = true;
        else if (key == "path") copy.Path = value;
        else if (key == "format") copy.Format = value;
        else if (key == "time") copy.Time = value;
    }
    // A "name=" line with nothing after it still fails, because the name must also be non-empty.
    return named && !copy.Name.empty();
}

RecoveryClaim& RecoveryClaim::operator=(RecoveryClaim&& other) noexcept
{
    if (this != &other) {
        // Releases this object's own lock before taking the other's handle; setting the other to
        // -1 makes its later Release a no-op.
        Release();
        Handle = other.Handle;
        other.Handle = -1;
    }
    return *this;
}

bool RecoveryClaim::Claim(const std::string& folder, const std::string& id)
{
    // Dropping any earlier lock first means one claim holds at most one lock file.
    Release();
    // Creates the lock file if needed, readable only by its owner; close-on-exec keeps child
    // processes from inheriting the descriptor and so the lock.
    const int handle = ::open(PathOf(folder, id, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (handle < 0) return false;
    // A non-blocking exclusive flock fails at once when another open descriptor holds it, and the
    // handle is closed so nothing leaks.
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        ::close(handle);
        return false;
    }
    Handle = handle;
    return true;
}

void RecoveryClaim::Release()
{
    // A handle of -1 means nothing is held, so a second call does nothing.
    if (Handle < 0) return;
    ::flock(Handle, LOCK_UN);
    ::close(Handle);
    Handle = -1;
}

std::vector<RecoveryCopy> UnownedRecoveryCopies(const std::string& folder, std::vector<RecoveryClaim>& claims)
{
    std::vector<std::pair<fs::file_time_type, RecoveryCopy>> found;
    std::error_code ec;
    // With an error code, a missing or unreadable folder gives an iterator that yields no entries,
    // so the result is empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const fs::path& path = entry.path();
        // Only descriptions are scanned here; the .png and .lock files are reached through the
        // description's id.
        if (path.extension() != ".txt" || !IsId(path.stem().string())) continue;
        RecoveryCopy copy;
        copy.Id = path.stem().string();
        std::string text;
        std::error_code exists;
        if (!fs::exists(RecoveryPicturePath(folder, copy.Id), exists) || !ReadTextFile(path.string(), text) ||
            !ReadRecoveryDescription(text, copy))
            continue;
        // If the time cannot be read, file_time_type::min() is stored, so that copy sorts first.
        found.emplace_back(entry.last_write_time(ec), std::move(copy));
    }
    // Oldest copies come first; std::sort is not stable, so copies with equal times have no set
    // order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RecoveryCopy> copies;
    for (auto& [when, copy] : found) {
        RecoveryClaim claim;
        if (!claim.Claim(folder, copy.Id)) continue;  // its Pictavo still runs
        // The claim is moved into the caller's vector so the lock stays held after this function
        // returns; claims and copies are appended in the same order.
        claims.push_back(std::move(claim));
        copies.push_back(std::move(copy));
    }
    return copies;
}

void RemoveRecoveryCopy(const std::string& folder, const std::string& id)
{
    // Rejecting ids outside IsId stops a value such as "../x" from removing files outside the
    // folder. Removal errors, including missing files, are ignored.
    if (!IsId(id)) return;
    std::error_code ec;
    fs::remove(PathOf(folder, id, ".png"), ec);
    fs::remove(PathOf(folder, id, ".txt"), ec);
    fs::remove(PathOf(folder, id, ".lock"), ec);
}

std::string NewRecoveryId()
{
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    // An id looks like "pictavo-42-123456". Two ids made by one process within the same
    // millisecond are equal.
    return "pictavo-" + std::to_string(::getpid()) + "-" + std::to_string(now);
}
