#pragma once
#include "document/PhotoInformation.h"

#include <string>
#include <vector>

// Where unsaved work is kept while Pictavo runs, so that it survives the program dying:
// $XDG_STATE_HOME/Pictavo/recovery, else ~/.local/state/Pictavo/recovery. Each running
// Pictavo keeps at most one copy there, named by an id of its own: ID.png (the pixels,
// alpha kept), ID.txt (what the copy is of) and ID.lock, which that Pictavo holds locked
// for as long as it runs. A copy whose lock nobody holds belongs to no running Pictavo. A
// copy of a photograph keeps its information beside it in ID.photo.
std::string RecoveryFolder();

// What a copy is of: the picture's file name ("Untitled" for a new one), its path and
// format (empty for a new one), and when the copy was taken, as the user reads it.
struct RecoveryCopy {
    std::string Id;
    std::string Name, Path, Format, Time;
};

std::string RecoveryPicturePath(const std::string& folder, const std::string& id);
std::string DescribeRecoveryCopy(const RecoveryCopy& copy);

// A photograph's information as the copy keeps it beside itself: the blocks one after
// another, each with its length. False for bytes that are not such a file.
std::string RecoveryInformationPath(const std::string& folder, const std::string& id);
std::string EncodeRecoveryInformation(const PhotoInformation& information);
bool DecodeRecoveryInformation(const std::string& bytes, PhotoInformation& information);
// False for a description that is not one.
bool ReadRecoveryDescription(const std::string& text, RecoveryCopy& copy);

// A lock on a copy's lock file: held, the copy is this Pictavo's own, or being offered by it.
class RecoveryClaim {
public:
    RecoveryClaim() = default;
    RecoveryClaim(const RecoveryClaim&) = delete;
    RecoveryClaim& operator=(const RecoveryClaim&) = delete;
    RecoveryClaim(RecoveryClaim&& other) noexcept : Handle(other.Handle) { other.Handle = -1; }
    RecoveryClaim& operator=(RecoveryClaim&& other) noexcept;
    ~RecoveryClaim() { Release(); }
    // False when another running Pictavo holds it, or the lock file cannot be made.
    bool Claim(const std::string& folder, const std::string& id);
    void Release();
    bool Held() const { return Handle >= 0; }

private:
    int Handle = -1;
};

// True while a running Pictavo holds the copy's lock. Asked with a descriptor of its own,
// closed at once, so that looking at many copies holds none of them.
bool RecoveryCopyInUse(const std::string& folder, const std::string& id);

// True for an id this program could have made: a description never names a file elsewhere.
bool IsRecoveryId(const std::string& id);

// Removes a copy's files (its lock file last); missing files are no error.
void RemoveRecoveryCopy(const std::string& folder, const std::string& id);

// An id no other Pictavo has: the process and the time it started.
std::string NewRecoveryId();
