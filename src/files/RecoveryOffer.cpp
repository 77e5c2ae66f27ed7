/*
 * Builds the list of recovery copies offered at start and carries out Recover and Discard on one
 * of them. OfferableRecoveryCopies gathers candidate ids from the .png names in the folder. It
 * then drops this process's own id, any picture that is not a regular file and any copy whose lock
 * is held, fills each remaining entry from its description, file status and PNG header, and orders
 * them newest first. RecoverCopy claims the copy before touching it and keeps the claim only when
 * the picture becomes the document. DiscardRecoveryCopy deletes files only under a successful
 * claim. The time and size texts format entries for the list.
 */
#include "files/RecoveryOffer.h"

#include "files/PictureFiles.h"
#include "files/RecoveryFolder.h"
#include "state/Shell.h"
#include "files/TextFiles.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

uint32_t BigEndian(const unsigned char* bytes)
{
    // Four bytes, most significant first, as PNG stores its integers: 00 00 02 80 gives 640.
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

// The size a PNG's header declares, read from its first 24 bytes alone.
void ReadDeclaredSize(const std::string& path, RecoveryEntry& entry)
{
    // Only a regular file is opened. A short or unreadable header leaves Columns and Rows at zero.
    const int handle = OpenRegularFile(path);
    if (handle < 0) return;
    unsigned char header[24];
    const bool read = ::pread(handle, header, sizeof header, 0) == ssize_t(sizeof header);
    ::close(handle);
    static constexpr unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The eight signature bytes come first, then the first chunk's type at bytes 12 to 15 must be
    // IHDR; its width and height are the next eight bytes.
    if (!read || !std::equal(std::begin(Signature), std::end(Signature), header) ||
        !std::equal(header + 12, header + 16, "IHDR"))
        return;
    const uint32_t columns = BigEndian(header + 16), rows = BigEndian(header + 20);
    // A zero size, or one above INT32_MAX, leaves the entry unsized, so the int32 fields never
    // turn negative.
    if (columns == 0 || rows == 0 || columns > INT32_MAX || rows > INT32_MAX) return;
    entry.Columns = int32_t(columns);
    entry.Rows = int32_t(rows);
}

// The picture file of a copy, when it is a regular file itself (nothing else is read).
bool AboutPicture(const std::string& path, RecoveryEntry& entry)
{
    struct stat about {};
    // lstat does not follow a symbolic link, so a link named .png fails S_ISREG and is not
    // offered.
    if (::lstat(path.c_str(), &about) != 0 || !S_ISREG(about.st_mode)) return false;
    entry.Bytes = about.st_size;
    entry.Modified = about.st_mtime;
    return true;
}

void ReadDescription(const std::string& folder, RecoveryEntry& entry)
{
    std::string text;
    RecoveryCopy copy;
    // The copy starts with the id because a description carries none, and the id must survive the
    // move below.
    copy.Id = entry.Copy.Id;
    // Described needs both a regular file of at most RecoveryDescriptionLimit bytes and a
    // non-empty name inside it.
    entry.Described = ReadSmallRegularFile((fs::path(folder) / (copy.Id + ".txt")).string(), text,
                                           RecoveryDescriptionLimit) &&
                      ReadRecoveryDescription(text, copy);
    // Without a description the picture is still the user's work: it is offered untitled.
    if (entry.Described) entry.Copy = std::move(copy);
    else entry.Copy.Name = "Untitled";
    // A description with no time line also falls back to the picture's modification time.
    if (entry.Copy.Time.empty()) entry.Copy.Time = RecoveryTimeText(entry.Modified);
}

// The tenths of a unit, halves rounded to even, as "12.3".
std::string Tenths(int64_t bytes, int64_t unit)
{
    // Rounds bytes*10/unit to the nearest whole number, with ties going to even. For 1280 bytes at
    // 1024: scaled is 12800, whole 12, rest 512; that is a tie and 12 is even, so "1.2". For 1331
    // bytes the rest is 1022, above half, so the result is 13 and "1.3".
    const int64_t scaled = bytes * 10, whole = scaled / unit, rest = scaled % unit;
    const int64_t tenths = whole + (2 * rest > unit || (2 * rest == unit && whole % 2 == 1));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string BytesText(int64_t bytes)
{
    // There is no unit above MB, so a gigabyte shows as about 1024.0 MB.
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    if (bytes < 1024 * 1024) return Tenths(bytes, 1024) + " KB";
    return Tenths(bytes, 1024 * 1024) + " MB";
}

}  // namespace

std::vector<RecoveryEntry> OfferableRecoveryCopies(const std::string& folder, const std::string& ownId)
{
    std::set<std::string> ids;
    std::error_code ec;
    // Through ec, a missing or unreadable folder yields no entries instead of throwing. The set
    // drops duplicate ids and keeps them in name order.
    for (const fs::directory_entry& file : fs::directory_iterator(folder, ec)) {
        const fs::path& path = file.path();
        // Only .png files with a valid id become candidates; a lone lock or description file is
        // never offered.
        if (path.extension() == ".png" && IsRecoveryId(path.stem().string())) ids.insert(path.stem().string());
    }
    std::vector<RecoveryEntry> entries;
    for (const std::string& id : ids) {
        RecoveryEntry entry;
        entry.Copy.Id = id;
        const std::string picture = RecoveryPicturePath(folder, id);
        // The checks short-circuit, so the lock is probed only for a regular picture that is not
        // this process's own. The probe keeps no lock afterwards.
        if (id == ownId || !AboutPicture(picture, entry) || RecoveryCopyInUse(folder, id)) continue;
        ReadDescription(folder, entry);
        ReadDeclaredSize(picture, entry);
        entries.push_back(std::move(entry));
    }
    // Newest modification time comes first. Copies with equal times keep the set's id order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RecoveryEntry& a, const RecoveryEntry& b) { return a.Modified > b.Modified; });
    return entries;
}

std::string RecoveredSavePath(const RecoveryCopy& copy)
{
    const fs::path path(copy.Path);
    // Path "/pics/a.png" with Name "a.png" is kept. A relative path, or a name that differs from
    // the path's file name, gives "".
    return path.is_absolute() && path.filename().string() == copy.Name ? copy.Path : std::string();
}

std::string RecoveryTimeText(std::time_t when)
{
    std::tm local{};
    // Local time in the process's time zone. "YYYY-MM-DD HH:MM" is 16 characters, well within the
    // 32-byte buffer.
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string RecoverySizeText(const RecoveryEntry& entry)
{
    const std::string bytes = BytesText(entry.Bytes);
    // When the header gave no size, only the byte count is shown.
    if (entry.Columns <= 0 || entry.Rows <= 0) return bytes;
    return std::to_string(entry.Columns) + " x " + std::to_string(entry.Rows) + " pixels, " + bytes;
}

namespace {
// Far above any photograph's information (profiles and XMP are kilobytes, an Exif block at
// most 64 KiB in a JPEG): a larger file is not one this program wrote.
constexpr size_t RecoveryInformationLimit = 64u << 20;
}  // namespace

RecoverOutcome RecoverCopy(AppState& state, const std::string& folder, const RecoveryEntry& entry, RecoveryClaim& claim)
{
    const RecoveryCopy& copy = entry.Copy;
    const std::string picture = RecoveryPicturePath(folder, copy.Id);
    // The claim comes before anything else, so no other Pictavo can recover or discard this copy
    // while it opens here.
    if (!claim.Claim(folder, copy.Id)) return RecoverOutcome::Gone;
    RecoveryEntry now;
    // The picture is checked again under the claim, because the list may have been built before
    // another Pictavo took the copy.
    if (!AboutPicture(picture, now)) {
        // Taken by another Pictavo meanwhile: what is left (the lock just made) goes.
        RemoveRecoveryCopy(folder, copy.Id);
        claim.Release();
        return RecoverOutcome::Gone;
    }
    // When the user cancels the save question, the claim is let go so the copy stays on offer.
    if (!AskToSaveChanges(state)) {
        claim.Release();
        return RecoverOutcome::Stopped;
    }
    PixelGrid image;
    std::string error;
    // Cleared here so that the check below sees only a Cancel made during this load.
    state.CancelRequested = false;
    // A copy whose information is missing or damaged still gives its picture.
    PhotoInformation information;
    // Missing, oversized or undecodable information leaves information at its default value, and
    // the picture still opens.
    if (std::string kept; ReadSmallRegularFile(RecoveryInformationPath(folder, copy.Id), kept, RecoveryInformationLimit))
        DecodeRecoveryInformation(kept, information);
    if (state.Ui->LoadRecoveryGrid(picture, image, error) &&
        OpenRecoveredPicture(state, std::move(image), copy.Name, RecoveredSavePath(copy), std::move(information)))
        return RecoverOutcome::Opened;
    // Any failure to load or open lets go of the claim but leaves the copy's files in place.
    claim.Release();
    if (state.CancelRequested) return RecoverOutcome::Stopped;
    state.Ui->ShowMessage("The recovery copy of " + copy.Name + " cannot be read" +
                              (error.empty() ? std::string(".") : ": " + error),
                          "Recovery", MessageButtons::Ok, MessageIcon::Error);
    return RecoverOutcome::Unreadable;
}

// The claim lives only in this function. Its destructor closes the lock file's descriptor after
// RemoveRecoveryCopy has unlinked the file.
bool DiscardRecoveryCopy(const std::string& folder, const std::string& id)
{
    RecoveryClaim claim;
    if (!claim.Claim(folder, id)) return false;
    RemoveRecoveryCopy(folder, id);
    return true;
}
