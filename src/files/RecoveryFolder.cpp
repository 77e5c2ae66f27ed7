/*
 * Lays out the files of one recovery copy and reads and writes the two small formats kept beside
 * its picture. Every file of a copy is the same id with a different extension, so PathOf builds
 * each path and RemoveRecoveryCopy deletes them in turn, the lock file last. The photo information
 * file is a signature, one upright byte and four length-prefixed blocks, and decoding accepts only
 * bytes that are exactly that. A RecoveryClaim keeps an exclusive flock on the id's lock file for
 * as long as it lives, while RecoveryCopyInUse tests the same lock through a descriptor of its
 * own.
 */
#include "files/RecoveryFolder.h"

#include "files/XdgFolders.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string PathOf(const std::string& folder, const std::string& id, const char* extension)
{
    // The id and extension are joined under folder: folder "/s", id "pictavo-12-34" and ".png"
    // give "/s/pictavo-12-34.png".
    return (fs::path(folder) / (id + extension)).string();
}

}  // namespace

bool IsRecoveryId(const std::string& id)
{
    // Only lowercase ASCII letters, digits and hyphens are allowed, and at least one of them. No
    // id can therefore hold a separator or a dot, so "." and ".." are refused too.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

std::string RecoveryFolder()
{
    const std::string base = XdgBaseFolder("XDG_STATE_HOME", ".local/state");
    // When neither the variable nor HOME gives a base, the result is empty rather than a relative
    // path.
    return base.empty() ? std::string() : (fs::path(base) / "Pictavo" / "recovery").string();
}

std::string RecoveryPicturePath(const std::string& folder, const std::string& id) { return PathOf(folder, id, ".png"); }

std::string RecoveryInformationPath(const std::string& folder, const std::string& id)
{
    return PathOf(folder, id, ".photo");
}

namespace {

// Decoding compares these exact bytes, the newline included.
constexpr std::string_view InformationSignature = "Pictavo photo information 1\n";

// Writes the block's length as eight bytes, least significant first, and then the block itself. A
// 300-byte block starts 0x2C 0x01 followed by six zero bytes.
template <typename Block>
void AppendBlock(std::string& out, const Block& block)
{
    const auto size = static_cast<uint64_t>(block.size());
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(size >> (8 * i)));
    out.append(reinterpret_cast<const char*>(block.data()), block.size());
}

// Reads the eight-byte length back. Too few length bytes, or a length beyond what remains, fails
// before anything is copied, and block is then left as it was.
template <typename Block>
bool TakeBlock(std::string_view& rest, Block& block)
{
    if (rest.size() < 8) return false;
    uint64_t size = 0;
    for (int i = 0; i < 8; ++i) size |= uint64_t(static_cast<unsigned char>(rest[i])) << (8 * i);
    rest.remove_prefix(8);
    // The length is compared before any bytes are taken, so a huge declared size can never reach
    // past the end of bytes.
    if (size > rest.size()) return false;
    block.assign(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(size));
    rest.remove_prefix(size);
    return true;
}

}  // namespace

std::string EncodeRecoveryInformation(const PhotoInformation& information)
{
    std::string out(InformationSignature);
    out.push_back(information.TurnedUpright ? '1' : '0');
    AppendBlock(out, information.Exif);
    AppendBlock(out, information.Xmp);
    AppendBlock(out, information.Iptc);
    AppendBlock(out, information.Icc);
    return out;
}

bool DecodeRecoveryInformation(const std::string& bytes, PhotoInformation& information)
{
    std::string_view rest(bytes);
    // The length check makes sure the upright byte exists before rest[0] is read.
    if (!rest.starts_with(InformationSignature) || rest.size() < InformationSignature.size() + 1) return false;
    rest.remove_prefix(InformationSignature.size());
    PhotoInformation read;
    // Any byte other than '1' reads as not turned upright.
    read.TurnedUpright = rest[0] == '1';
    rest.remove_prefix(1);
    // The blocks must come in the order Encode writes them and must fill the bytes exactly; a
    // single trailing byte fails the decode.
    if (!TakeBlock(rest, read.Exif) || !TakeBlock(rest, read.Xmp) || !TakeBlock(rest, read.Iptc) ||
        !TakeBlock(rest, read.Icc) || !rest.empty())
        return false;
    // The caller's information changes only on a full decode; on failure it keeps its previous
    // value.
    information = std::move(read);
    return true;
}

std::string DescribeRecoveryCopy(const RecoveryCopy& copy)
{
    // Newlines in a field become spaces, so a name with a line break cannot split into, or add, a
    // key=value line when read back.
    const auto line = [](const std::string& text) {
        std::string one = text;
        std::replace(one.begin(), one.end(), '\n', ' ');
        return one;
    };
    return "name=" + line(copy.Name) + "\npath=" + line(copy.Path) + "\nformat=" + line(copy.Format) + "\ntime=" +
           line(copy.Time) + "\n";
}

bool ReadRecoveryDescription(const std::string& text, RecoveryCopy& copy)
{
    std::istringstream lines(text);
    bool named = false;
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        // Lines with no '=' are skipped. The value is everything after the first '=', so a path
        // may itself hold '='. Unknown keys are ignored, and a repeated key keeps its last value.
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "name") copy.Name = value, named = true;
        else if (key == "path") copy.Path = value;
        else if (key == "format") copy.Format = value;
        else if (key == "time") copy.Time = value;
    }
    // The description counts only if it set a non-empty name. Fields missing from the text keep
    // whatever copy held before.
    return named && !copy.Name.empty();
}

RecoveryClaim& RecoveryClaim::operator=(RecoveryClaim&& other) noexcept
{
    // Without this check, a move into itself would close the very handle it is keeping.
    if (this != &other) {
        Release();
        Handle = other.Handle;
        other.Handle = -1;
    }
    return *this;
}

bool RecoveryClaim::Claim(const std::string& folder, const std::string& id)
{
    // Any lock this claim already holds is dropped first, so one claim holds at most one id.
    Release();
    // O_CREAT with mode 0600 makes the lock file when it is missing. O_NOFOLLOW refuses a symbolic
    // link in its place.
    const int handle = ::open(PathOf(folder, id, ".lock").c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (handle < 0) return false;
    // With LOCK_NB, a lock held through another open fails at once instead of waiting. The
    // descriptor is then closed, so a failed claim keeps nothing.
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        ::close(handle);
        return false;
    }
    Handle = handle;
    return true;
}

void RecoveryClaim::Release()
{
    // Release on a claim that holds nothing does nothing, so the destructor and repeated calls are
    // harmless.
    if (Handle < 0) return;
    ::flock(Handle, LOCK_UN);
    ::close(Handle);
    Handle = -1;
}

bool RecoveryCopyInUse(const std::string& folder, const std::string& id)
{
    // No lock file: nobody ever held it. One that cannot be opened as a file is left alone.
    const int handle = ::open(PathOf(folder, id, ".lock").c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    // Any open failure other than a missing file makes the caller treat the copy as held.
    if (handle < 0) return errno != ENOENT;
    // If this lock succeeds, nobody else held the file.
    const bool held = ::flock(handle, LOCK_EX | LOCK_NB) != 0;
    ::close(handle);  // lets go of the lock just taken, if it was
    return held;
}

void RemoveRecoveryCopy(const std::string& folder, const std::string& id)
{
    if (!IsRecoveryId(id)) return;
    std::error_code ec;
    // Each removal ignores its own error. ec is reused, so a missing file does not stop the later
    // removals.
    fs::remove(PathOf(folder, id, ".png"), ec);
    fs::remove(PathOf(folder, id, ".txt"), ec);
    fs::remove(PathOf(folder, id, ".photo"), ec);
    fs::remove(PathOf(folder, id, ".lock"), ec);
}

std::string NewRecoveryId()
{
    // Milliseconds since the epoch, joined with the process id. For example, pid 4321 at 5000 ms
    // gives "pictavo-4321-5000".
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    return "pictavo-" + std::to_string(::getpid()) + "-" + std::to_string(now);
}
