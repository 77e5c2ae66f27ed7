#pragma once
#include "state/AppState.h"
#include "files/RecoveryFolder.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The recovery copies offered at start, all in one list, and what choosing one does.

// A copy on offer: what its description says (or "Untitled", at the picture's own time, when
// there is none to read), with the picture file's size in bytes and, from its header, in
// pixels (0 when the header cannot be read).
struct RecoveryEntry {
    RecoveryCopy Copy;
    bool Described = false;
    int64_t Bytes = 0;
    int32_t Columns = 0, Rows = 0;
    std::time_t Modified = 0;
};

// A description is a few short lines; anything longer is not one, and is not read further.
inline constexpr size_t RecoveryDescriptionLimit = 8192;

// The copies in folder that no running Pictavo owns (ownId's never), newest first. Only
// regular files are read, a description at most RecoveryDescriptionLimit bytes, and no copy
// is held once this returns: each is claimed when the user acts on it.
std::vector<RecoveryEntry> OfferableRecoveryCopies(const std::string& folder, const std::string& ownId);

// The file Save may write a recovered picture to: its path, when that is a whole path whose own
// file name is the name the user was shown; otherwise none, and Save asks for one.
std::string RecoveredSavePath(const RecoveryCopy& copy);

// A moment as the list shows it, in local time ("2026-12-13 09:41").
std::string RecoveryTimeText(std::time_t when);
// "640 x 480 pixels, 1.2 MB" (the pixels left out when unknown).
std::string RecoverySizeText(const RecoveryEntry& entry);

enum class RecoverOutcome {
    Opened,     // the copy is the document now; claim holds it until this Pictavo keeps its own
    Gone,       // another Pictavo holds it, or its picture is no longer there
    Unreadable, // told to the user; the copy stays
    Stopped,    // Cancel on the progress strip or on the save question; nothing changed
};

// Recover in the list: claims the copy, asks about unsaved changes as Open does, decodes it
// beside the window (the shell's progress strip and Cancel) and makes it the document.
RecoverOutcome RecoverCopy(AppState& state, const std::string& folder, const RecoveryEntry& entry, RecoveryClaim& claim);

// Discard in the list: removes the copy's files; false when a running Pictavo holds it.
bool DiscardRecoveryCopy(const std::string& folder, const std::string& id);
