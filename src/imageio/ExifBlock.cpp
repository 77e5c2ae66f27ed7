/*
 * Reads an Exif TIFF block into a flat list of entries, each marked with the directory it came
 * from, and edits such a block in place before it is saved. Every number is read and written
 * through TiffBytes, whose readers give 0 and whose writers do nothing when the range falls
 * outside the block. DirectoryAt checks that a directory's whole entry table fits before it is
 * used. PrepareExifBlock resolves the main, Exif and GPS directories, rewrites the orientation and
 * size numbers, drops the thumbnail, optionally removes GPS and trims the block. It then reads the
 * result again with ReadExifEntries to decide whether the block can still be kept.
 */
#include "imageio/ExifBlock.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t OrientationTag = 0x0112, ImageWidthTag = 0x0100, ImageLengthTag = 0x0101;
constexpr uint16_t ExifPointer = 0x8769, GpsPointer = 0x8825, InteroperabilityPointer = 0xA005;
constexpr uint16_t PixelXDimensionTag = 0xA002, PixelYDimensionTag = 0xA003;
constexpr uint16_t ThumbnailOffsetTag = 0x0201, ThumbnailLengthTag = 0x0202;
constexpr uint16_t ShortType = 3, LongType = 4;

// Byte size of one value of a field type; a type not listed gives 0, so ValueOf then finds a
// zero-size value inside the entry.
uint64_t TypeSize(uint16_t type)
{
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
    }
}

// The block with its byte order; reads out of bounds give nothing.
class TiffBytes {
public:
    TiffBytes(uint8_t* data, size_t size) : Data(data), Size(size) {}

    bool ReadHeader()
    {
        // Eight bytes are needed: the byte-order mark, the 42, and the main directory's offset
        // that callers read at 4.
        if (Size < 8) return false;
        Little = Data[0] == 'I' && Data[1] == 'I';
        if (!Little && !(Data[0] == 'M' && Data[1] == 'M')) return false;
        // Little is set before this read, since U16 uses it to order the two bytes.
        return U16(2) == 42;
    }
    bool LittleEndian() const { return Little; }
    size_t Length() const { return Size; }
    // Testing count against Size - at, only after at <= Size, keeps at + count from overflowing;
    // e.g. Size 10 holds at 8 with count 2 but not with count 3.
    bool Holds(uint64_t at, uint64_t count) const { return at <= Size && count <= Size - at; }

    uint32_t U16(uint64_t at) const
    {
        if (!Holds(at, 2)) return 0;
        return Little ? Data[at] | Data[at + 1] << 8 : Data[at] << 8 | Data[at + 1];
    }
    uint32_t U32(uint64_t at) const
    {
        if (!Holds(at, 4)) return 0;
        // Built from two U16 reads that are already in the block's order; e.g. little-endian bytes
        // 01 00 02 00 give 0x00020001.
        return Little ? U16(at) | U16(at + 2) << 16 : U16(at) << 16 | U16(at + 2);
    }
    void Put16(uint64_t at, uint32_t v)
    {
        if (!Holds(at, 2)) return;
        Data[at + (Little ? 0 : 1)] = uint8_t(v);
        Data[at + (Little ? 1 : 0)] = uint8_t(v >> 8);
    }
    void Put32(uint64_t at, uint32_t v)
    {
        // Each half is checked separately by Put16, so a value straddling the block's end writes
        // only the half that fits.
        Put16(at + (Little ? 0 : 2), v & 0xFFFF);
        Put16(at + (Little ? 2 : 0), v >> 16);
    }
    void Clear(uint64_t at, uint64_t count)
    {
        if (Holds(at, count)) std::memset(Data + at, 0, count);
    }
    const uint8_t* At(uint64_t at) const { return Data + at; }
    // The bytes from..to moved down to start at into (which lies before from).
    void Move(uint64_t from, uint64_t to, uint64_t into)
    {
        // Nothing moves unless from..to lies in the block and into is not after from; memmove
        // copes with the overlap of a move down.
        if (from <= to && Holds(from, to - from) && into <= from) std::memmove(Data + into, Data + from, to - from);
    }

private:
    uint8_t* Data;
    size_t Size;
    bool Little = false;
};

// A directory: its entry count and where its entries and its link to the next one lie.
struct Directory {
    uint64_t Offset = 0;
    uint32_t Count = 0;
    // Entries are 12 bytes each and follow the 2-byte count; e.g. Offset 8 and i 1 give 22.
    uint64_t Entry(uint32_t i) const { return Offset + 2 + uint64_t{i} * 12; }
    // The 4-byte link to the next directory sits where entry number Count would begin.
    uint64_t Link() const { return Entry(Count); }
};

std::optional<Directory> DirectoryAt(const TiffBytes& tiff, uint64_t offset)
{
    // An offset below 8 would point into the header.
    if (offset < 8 || !tiff.Holds(offset, 2)) return std::nullopt;
    const Directory d{offset, tiff.U16(offset)};
    // The link after the entries is not checked here; callers test it with Holds before reading
    // it.
    if (!tiff.Holds(d.Entry(0), uint64_t{d.Count} * 12)) return std::nullopt;
    return d;
}

// Where an entry's value lies: in the entry itself when it fits in four bytes.
struct ValuePlace {
    uint64_t Offset = 0, Size = 0;
    bool Inside = false;
};

std::optional<ValuePlace> ValueOf(const TiffBytes& tiff, uint64_t entry)
{
    // Type size times count is computed in 64 bits, so a count near 2^32 times 8 does not wrap.
    const uint64_t size = TypeSize(static_cast<uint16_t>(tiff.U16(entry + 2))) * tiff.U32(entry + 4);
    // A value of four bytes or fewer sits in the entry's value field at entry+8; a size of 0
    // (unknown type or count 0) also lands here.
    if (size <= 4) return ValuePlace{entry + 8, size, true};
    const uint64_t offset = tiff.U32(entry + 8);
    // An offset outside the block gives nothing, and callers then keep no value bytes for that
    // entry.
    if (!tiff.Holds(offset, size)) return std::nullopt;
    return ValuePlace{offset, size, false};
}

std::optional<uint64_t> FindEntry(const TiffBytes& tiff, const Directory& d, uint16_t tag)
{
    // When a tag repeats, the first match wins.
    for (uint32_t i = 0; i < d.Count; ++i)
        if (tiff.U16(d.Entry(i)) == tag) return d.Entry(i);
    return std::nullopt;
}

// A number written over a single SHORT or LONG; a SHORT too small for it becomes a LONG.
void SetNumber(TiffBytes& tiff, uint64_t entry, uint32_t value)
{
    const uint32_t type = tiff.U16(entry + 2);
    // Only a single-count SHORT or LONG is rewritten; any other entry is left as it is.
    if (tiff.U32(entry + 4) != 1 || (type != ShortType && type != LongType)) return;
    // e.g. 4000 stays a SHORT, while 70000 turns the entry into a LONG that fills the whole
    // four-byte value field.
    if (type == ShortType && value <= 0xFFFF) {
        tiff.Put16(entry + 8, value);
        return;
    }
    tiff.Put16(entry + 2, LongType);
    tiff.Put32(entry + 8, value);
}

void SetNumberOf(TiffBytes& tiff, const Directory& d, uint16_t tag, uint32_t value)
{
    if (const auto entry = FindEntry(tiff, d, tag)) SetNumber(tiff, *entry, value);
}

// The directory an entry of d points to; nothing when there is no entry, false when it
// points outside the block.
bool LinkedDirectory(const TiffBytes& tiff, const Directory& d, uint16_t tag, std::optional<Directory>& linked)
{
    // Reset first, so a caller never sees a directory left over from an earlier call.
    linked.reset();
    const auto entry = FindEntry(tiff, d, tag);
    if (!entry) return true;
    // The pointer is read as a LONG from the value field, whatever type the entry declares.
    linked = DirectoryAt(tiff, tiff.U32(*entry + 8));
    return linked.has_value();
}

// The thumbnail directory is unlinked and cleared with its picture; a picture at the very
// end of the block is cut off.
void DropThumbnail(TiffBytes& tiff, const Directory& main, size_t& keptLength)
{
    // Without room for the link there is nothing to unlink.
    if (!tiff.Holds(main.Link(), 4)) return;
    const uint32_t next = tiff.U32(main.Link());
    // The link is zeroed before the thumbnail is examined, so the main directory ends the chain
    // even when the thumbnail directory cannot be read.
    tiff.Put32(main.Link(), 0);
    const std::optional<Directory> thumbnail = next ? DirectoryAt(tiff, next) : std::nullopt;
    if (!thumbnail) return;
    const auto offset = FindEntry(tiff, *thumbnail, ThumbnailOffsetTag);
    const auto length = FindEntry(tiff, *thumbnail, ThumbnailLengthTag);
    if (offset && length) {
        const uint64_t start = tiff.U32(*offset + 8), size = tiff.U32(*length + 8);
        // Only a picture lying after the main directory's link is cleared, so an offset into the
        // header or the main directory is left alone.
        if (start >= main.Link() + 4 && tiff.Holds(start, size)) {
            tiff.Clear(start, size);
            // e.g. a picture at 900 with size 100 in a 1000-byte block leaves keptLength at 900.
            if (start + size == tiff.Length()) keptLength = static_cast<size_t>(start);
        }
    }
    // Values stored outside the entries are cleared before the directory itself, because ValueOf
    // needs the entries to find them.
    for (uint32_t i = 0; i < thumbnail->Count; ++i)
        if (const auto value = ValueOf(tiff, thumbnail->Entry(i)); value && !value->Inside)
            tiff.Clear(value->Offset, value->Size);
    // Covers the count, every entry and the link: 2 + 12 × Count + 4 bytes.
    tiff.Clear(thumbnail->Offset, thumbnail->Link() + 4 - thumbnail->Offset);
}

// The GPS directory's values and entries are cleared and the main directory's pointer to it
// taken out (the later entries and the link move up).
void RemoveGps(TiffBytes& tiff, Directory& main, const Directory& gps)
{
    for (uint32_t i = 0; i < gps.Count; ++i)
        if (const auto value = ValueOf(tiff, gps.Entry(i)); value && !value->Inside)
            tiff.Clear(value->Offset, value->Size);
    // The entries are zeroed and the count is set to 0, so a reader finds an empty directory
    // there.
    tiff.Clear(gps.Entry(0), uint64_t{gps.Count} * 12);
    tiff.Put16(gps.Offset, 0);
    const auto pointer = FindEntry(tiff, main, GpsPointer);
    if (!pointer) return;
    // The link moves with the entries when it fits in the block; otherwise only the entries up to
    // it shift.
    const uint64_t linkEnd = tiff.Holds(main.Link(), 4) ? main.Link() + 4 : main.Link();
    // Entries after the GPS pointer shift down 12 bytes over it, so the table stays contiguous.
    tiff.Move(*pointer + 12, linkEnd, *pointer);
    // The last 12 bytes, now a stale copy, are zeroed.
    tiff.Clear(linkEnd - 12, 12);
    // The count drops both in main and in the block, so Link() again points at the moved link.
    main.Count -= 1;
    tiff.Put16(main.Offset, main.Count);
}

}  // namespace

const ExifEntry* ExifEntries::Find(ExifDirectory directory, uint16_t tag) const
{
    // Linear scan; when a tag repeats, the first entry read wins.
    for (const ExifEntry& e : Entries)
        if (e.Directory == directory && e.Tag == tag) return &e;
    return nullptr;
}

std::string ExifEntries::Text(ExifDirectory directory, uint16_t tag) const
{
    const ExifEntry* e = Find(directory, tag);
    // Any type but 2 gives "".
    if (!e || e->Type != 2) return "";
    std::string text(e->Value.begin(), e->Value.end());
    // Cut at the first zero, then trailing spaces are dropped; e.g. "Camera", a space and two
    // zeros give "Camera".
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::optional<double> ExifEntries::Number(ExifDirectory directory, uint16_t tag, uint32_t index) const
{
    const ExifEntry* e = Find(directory, tag);
    // An index past Count gives nothing before any byte is read.
    if (!e || index >= e->Count) return std::nullopt;
    // The value behind a header of the block's byte order, so the block's reader reads it.
    std::vector<uint8_t> value = {uint8_t(LittleEndian ? 'I' : 'M'), uint8_t(LittleEndian ? 'I' : 'M'),
                                  uint8_t(LittleEndian ? 42 : 0), uint8_t(LittleEndian ? 0 : 42), 0, 0, 0, 0};
    value.insert(value.end(), e->Value.begin(), e->Value.end());
    TiffBytes bytes(value.data(), value.size());
    bytes.ReadHeader();
    // Values begin after the 8-byte header; e.g. index 2 of a LONG is read at 16.
    const uint64_t at = 8 + uint64_t{index} * TypeSize(e->Type);
    switch (e->Type) {
    case ShortType: return bytes.U16(at);
    case LongType: return bytes.U32(at);
    case 5:
        // A zero denominator gives nothing rather than a division by zero; e.g. 1 over 250 gives
        // 0.004.
        if (const uint32_t d = bytes.U32(at + 4)) return double(bytes.U32(at)) / d;
        return std::nullopt;
    case 10:
        // Both halves are read as signed, so -1 over 3 gives about -0.333.
        if (const auto d = static_cast<int32_t>(bytes.U32(at + 4))) return double(static_cast<int32_t>(bytes.U32(at))) / d;
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<ExifEntries> ReadExifEntries(std::span<const uint8_t> block)
{
    // Only read: nothing here writes through it.
    TiffBytes tiff(const_cast<uint8_t*>(block.data()), block.size());
    if (!tiff.ReadHeader()) return std::nullopt;
    const std::optional<Directory> main = DirectoryAt(tiff, tiff.U32(4));
    if (!main) return std::nullopt;
    ExifEntries result;
    result.LittleEndian = tiff.LittleEndian();
    const auto take = [&](const Directory& d, ExifDirectory which) {
        for (uint32_t i = 0; i < d.Count; ++i) {
            const uint64_t entry = d.Entry(i);
            ExifEntry e{which, static_cast<uint16_t>(tiff.U16(entry)), static_cast<uint16_t>(tiff.U16(entry + 2)),
                        tiff.U32(entry + 4), {}};
            // An entry whose value lies outside the block is still listed, with empty Value bytes.
            if (const auto value = ValueOf(tiff, entry))
                e.Value.assign(tiff.At(value->Offset), tiff.At(value->Offset) + value->Size);
            result.Entries.push_back(std::move(e));
        }
    };
    take(*main, ExifDirectory::Main);
    std::optional<Directory> exif, gps, interoperability;
    // A pointer that leads outside the block only skips that directory here, whereas
    // PrepareExifBlock refuses the block for it.
    if (LinkedDirectory(tiff, *main, ExifPointer, exif) && exif) {
        take(*exif, ExifDirectory::Exif);
        // The interoperability directory is looked for only inside the Exif directory.
        if (LinkedDirectory(tiff, *exif, InteroperabilityPointer, interoperability) && interoperability)
            take(*interoperability, ExifDirectory::Interoperability);
    }
    if (LinkedDirectory(tiff, *main, GpsPointer, gps) && gps) take(*gps, ExifDirectory::Gps);
    // A nonzero link after the main directory leads to the thumbnail directory.
    if (tiff.Holds(main->Link(), 4) && tiff.U32(main->Link()) != 0)
        if (const auto thumbnail = DirectoryAt(tiff, tiff.U32(main->Link())))
            take(*thumbnail, ExifDirectory::Thumbnail);
    return result;
}

bool PrepareExifBlock(std::vector<uint8_t>& block, const ExifChanges& changes)
{
    TiffBytes tiff(block.data(), block.size());
    if (!tiff.ReadHeader()) return false;
    std::optional<Directory> main = DirectoryAt(tiff, tiff.U32(4));
    if (!main) return false;
    std::optional<Directory> exif, gps;
    // If either pointer leads outside the block, the edit is refused before anything is written.
    if (!LinkedDirectory(tiff, *main, ExifPointer, exif) || !LinkedDirectory(tiff, *main, GpsPointer, gps))
        return false;
    if (changes.TurnedUpright) SetNumberOf(tiff, *main, OrientationTag, 1);
    // Negative sizes are written as 0.
    const auto columns = static_cast<uint32_t>(std::max(changes.Columns, 0));
    const auto rows = static_cast<uint32_t>(std::max(changes.Rows, 0));
    SetNumberOf(tiff, *main, ImageWidthTag, columns);
    SetNumberOf(tiff, *main, ImageLengthTag, rows);
    if (exif) {
        SetNumberOf(tiff, *exif, PixelXDimensionTag, columns);
        SetNumberOf(tiff, *exif, PixelYDimensionTag, rows);
    }
    // Starts as the whole block; DropThumbnail can only lower it.
    size_t keptLength = block.size();
    DropThumbnail(tiff, *main, keptLength);
    // GPS removal runs after the thumbnail is dropped, so the link it moves is already zero.
    if (changes.RemoveLocation && gps) RemoveGps(tiff, *main, *gps);
    // The resize comes after all writes, since tiff holds block's data pointer and its old size.
    block.resize(keptLength);
    // A block whose parts overlap may have lost its own directories on the way.
    return ReadExifEntries(block).has_value();
}
