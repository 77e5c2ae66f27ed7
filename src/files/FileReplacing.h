#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The one way the program writes a file (pictures, .fil, .flt, Filters.ini).
//
// The bytes go to a temporary file in the target's folder; every write, the flush to the
// disk and the written size are checked before that file is renamed over the target, so a
// full disk or any other failure leaves the old file exactly as it was and no stray file
// behind. Libraries have been seen reporting "written" on a full disk: nothing here trusts
// a buffered stream.
//
// The target keeps its permissions (and, where allowed, its owner); a new file gets the
// permissions the umask gives. A read-only target is refused, and so is anything that is
// not a plain file. A symbolic link is written through: the file it points to is replaced
// and the link stays.
//
// False with a reason the user can read (naming the cause, never the path) on failure.
bool WriteFileReplacing(const std::string& path, std::string_view content, std::string& error);

// The same for content made piece by piece, so that a large file is never held whole in
// memory. `make` hands each piece to the writer it is given and returns false to give up
// (the writer itself returns false once writing failed); `size` is the whole length, which
// the written file is checked against.
// The temporary file beside a target is named ".NAME.pictavo-XXXXXX". A process killed while
// writing leaves one behind; the writer removes such leftovers older than a day from a
// folder the first time it writes there.
inline constexpr char TemporaryMark[] = ".pictavo-";
inline constexpr int64_t StaleTemporarySeconds = 24 * 60 * 60;

// Removes the temporary files of the writes in progress. Safe to call from a signal
// handler (it only unlinks): a program stopped by SIGINT or SIGTERM calls it first.
void RemoveUnfinishedTemporaries() noexcept;

using PieceWriter = std::function<bool(std::string_view piece)>;
using ContentMaker = std::function<bool(const PieceWriter& write)>;
bool WriteFileReplacing(const std::string& path, uint64_t size, const ContentMaker& make, std::string& error);

// The process's umask, read without setting it: umask() is process-wide, and setting it
// even for a moment gives a file another thread creates then the wrong permissions.
// 022 where it cannot be read.
unsigned CurrentUmask();

// The mask on the "Umask:" line of a /proc/PID/status text; nothing without a valid one.
std::optional<unsigned> UmaskInStatus(std::string_view status);
