/*
 * Reads and writes uncompressed 24-bit BMP files directly between the file and a pixel grid, in
 * bands of rows, without a general decoder. PlainBitmapLayout judges a 54-byte head against the
 * file's size and gives the dimensions and the pixel offset; PlainBitmapLayoutOf reads that head
 * from a file. ReadPlainBitmap then needs a grid already sized to that layout and fills it band by
 * band, widening each three-byte pixel to four bytes with the given alpha. WritePlainBitmap packs
 * the grid back to three bytes per pixel behind a fresh 54-byte head and hands the pieces to
 * WriteFileReplacing with the total size known in advance.
 */
#include "imageio/PlainBitmap.h"

#include "files/FileReplacing.h"
#include "document/PictureLimit.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t FileHeaderBytes = 14;
constexpr size_t InfoHeaderBytes = 40;
// The 14-byte file header plus the 40-byte info header: a read needs at least this many bytes, and
// a write always produces exactly this head.
constexpr size_t HeadBytes = FileHeaderBytes + InfoHeaderBytes;
// Rows go through a buffer of about this size: large enough for few system calls, small
// beside any picture worth the trouble.
constexpr size_t BandBytes = size_t{1} << 20;

// Little-endian fields; Le32 joins two uint32_t halves, so the shift by 16 stays unsigned.
uint32_t Le16(std::span<const uint8_t> d, size_t at) { return d[at] | d[at + 1] << 8; }
uint32_t Le32(std::span<const uint8_t> d, size_t at) { return Le16(d, at) | Le16(d, at + 2) << 16; }

void PutLe16(uint8_t* d, uint32_t v)
{
    d[0] = static_cast<uint8_t>(v);
    d[1] = static_cast<uint8_t>(v >> 8);
}
void PutLe32(uint8_t* d, uint32_t v)
{
    PutLe16(d, v & 0xFFFF);
    PutLe16(d + 2, v >> 16);
}

// Three bytes per pixel, rounded up to a multiple of four: 5 columns take 15 bytes, padded to 16.
uint64_t RowBytes(int64_t columns) { return (static_cast<uint64_t>(columns) * 3 + 3) / 4 * 4; }

// At least one row, even when a single row is wider than the band; with 1000 columns, a row takes
// 3000 bytes and a band holds 349 rows.
int32_t RowsPerBand(uint64_t rowBytes)
{
    return static_cast<int32_t>(std::max<uint64_t>(1, BandBytes / rowBytes));
}

// The info header sizes accepted: 40 is the plain header, and 108 and 124 are the V4 and V5
// headers, whose fields up to the compression sit at the same offsets.
bool IsKnownInfoHeader(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

std::string Because(const std::string& what, int errorNumber) { return what + ": " + std::strerror(errorNumber) + "."; }

// Closes the file however the read ends.
struct FileHandle {
    // -1 means no file. Open's failure value lands here too, so the destructor then closes
    // nothing.
    int Fd = -1;
    ~FileHandle()
    {
        if (Fd >= 0) ::close(Fd);
    }
};

// Three bytes in, four out. All but the last pixel are read as a word whose top byte (the
// next pixel's blue) is replaced by the alpha: a plain word copy, not three byte copies.
void SpreadRow(const uint8_t* in, ColorQuad* out, int32_t columns, uint8_t alpha)
{
    const uint32_t top = uint32_t{alpha} << 24;
    for (int32_t x = 0; x + 1 < columns; ++x, in += 3) {
        uint32_t word;
        std::memcpy(&word, in, 4);
        word = (word & 0x00FFFFFFu) | top;
        std::memcpy(static_cast<void*>(&out[x]), &word, 4);
    }
    // The last pixel is copied byte by byte, so no byte past the row is read; when the columns are
    // a multiple of four, a row has no padding and that byte could lie past the band. At least one
    // column is needed.
    out[columns - 1] = ColorQuad{in[0], in[1], in[2], alpha};
}

// Four bytes in, three out: each pixel is stored as a word whose top byte the next pixel
// overwrites; the last one byte by byte, so the row's padding stays zero.
void PackRow(const ColorQuad* in, uint8_t* out, int32_t columns)
{
    // Each four-byte copy writes this pixel's alpha into the next pixel's blue slot, which the
    // next copy then overwrites.
    for (int32_t x = 0; x + 1 < columns; ++x, out += 3) std::memcpy(out, &in[x], 4);
    const ColorQuad& last = in[columns - 1];
    // Only three bytes are written here, so nothing is written past the band's end when a row has
    // no padding.
    out[0] = last.Blue;
    out[1] = last.Green;
    out[2] = last.Red;
}

}  // namespace

std::optional<PlainBitmap> PlainBitmapLayout(std::span<const uint8_t> head, uint64_t fileSize)
{
    if (head.size() < HeadBytes || head[0] != 'B' || head[1] != 'M') return std::nullopt;
    const uint32_t infoSize = Le32(head, 14);
    // A width or height above INT32_MAX comes out negative here and is refused below, as is the
    // negative height of a top-down bitmap.
    const auto columns = static_cast<int32_t>(Le32(head, 18));
    const auto rows = static_cast<int32_t>(Le32(head, 22));
    // Only one plane, 24 bits per pixel and no compression (the field at offset 30) are accepted.
    if (!IsKnownInfoHeader(infoSize) || columns <= 0 || rows <= 0 || Le16(head, 26) != 1 || Le16(head, 28) != 24 ||
        Le32(head, 30) != 0)
        return std::nullopt;
    if (!PictureFitsDocument(columns, rows)) return std::nullopt;
    const uint64_t offset = Le32(head, 10);
    // The pixels cannot start inside the headers.
    if (offset < FileHeaderBytes + infoSize) return std::nullopt;
    // Divided rather than multiplied, so rows times row bytes cannot overflow. With 16-byte rows,
    // 150 bytes after the offset hold 9 rows, so a 10-row picture is refused.
    if (fileSize < offset || (fileSize - offset) / RowBytes(columns) < static_cast<uint64_t>(rows)) return std::nullopt;
    return PlainBitmap{columns, rows, offset};
}

std::optional<PlainBitmap> PlainBitmapLayoutOf(const std::string& path)
{
    FileHandle file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info {};
    // Only regular files are accepted; the size from fstat is what the layout is checked against.
    if (file.Fd < 0 || ::fstat(file.Fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::array<uint8_t, HeadBytes> head{};
    // A short read means the file is smaller than the head, so it is not taken as a plain bitmap.
    if (::pread(file.Fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) return std::nullopt;
    return PlainBitmapLayout(head, static_cast<uint64_t>(info.st_size));
}

bool ReadPlainBitmap(const std::string& path, const PlainBitmap& layout, PixelGrid& grid, uint8_t alpha,
                     std::string& error)
{
    // The caller must size the grid beforehand, because the pixels are written straight into it.
    if (grid.Columns != layout.Columns || grid.Rows != layout.Rows) {
        error = "The picture does not fit the document.";
        return false;
    }
    FileHandle file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.Fd < 0) {
        error = Because("The file cannot be read", errno);
        return false;
    }
    const uint64_t rowBytes = RowBytes(layout.Columns);
    const int32_t bandRows = RowsPerBand(rowBytes);
    // Sized for one band, or for the whole picture when it is smaller than a band.
    std::vector<uint8_t> band(static_cast<size_t>(rowBytes) * static_cast<size_t>(std::min(bandRows, layout.Rows)));
    for (int32_t first = 0; first < layout.Rows; first += bandRows) {
        const int32_t rows = std::min(bandRows, layout.Rows - first);
        const size_t want = static_cast<size_t>(rowBytes) * static_cast<size_t>(rows);
        size_t got = 0;
        while (got < want) {
            // Reads at an explicit offset, so no file position is kept between calls, and a short
            // read resumes where it stopped.
            const ssize_t n = ::pread(file.Fd, band.data() + got, want - got,
                                      static_cast<off_t>(layout.PixelOffset + first * rowBytes + got));
            if (n < 0 && errno == EINTR) continue;
            // Zero bytes means the file ended, or shrank, after its layout was judged.
            if (n <= 0) {
                error = n < 0 ? Because("The file cannot be read", errno)
                              : "The file ends before the picture does; it is incomplete.";
                return false;
            }
            got += static_cast<size_t>(n);
        }
        // BMP rows with a positive height are stored bottom-up, and the grid is bottom-up too, so
        // file rows go to grid rows in the same order.
        for (int32_t r = 0; r < rows; ++r)
            SpreadRow(band.data() + static_cast<size_t>(r) * rowBytes,
                      grid.Data() + static_cast<size_t>(first + r) * static_cast<size_t>(layout.Columns), layout.Columns,
                      alpha);
    }
    return true;
}

bool WritePlainBitmap(const PixelGrid& grid, const std::string& path, std::string& error)
{
    if (grid.Empty()) {
        error = "There is no picture to save.";
        return false;
    }
    const uint64_t rowBytes = RowBytes(grid.Columns);
    const uint64_t pixelBytes = rowBytes * static_cast<uint64_t>(grid.Rows);
    const uint64_t fileBytes = HeadBytes + pixelBytes;
    // The file-size field is 32 bits, so a head plus pixels larger than that cannot be described.
    if (fileBytes > UINT32_MAX) {
        error = "The picture is too large for a bitmap file.";
        return false;
    }
    // Zero-initialised, so the compression, resolution, colour-count and reserved fields stay
    // zero.
    std::array<uint8_t, HeadBytes> head{};
    head[0] = 'B';
    head[1] = 'M';
    PutLe32(&head[2], static_cast<uint32_t>(fileBytes));
    PutLe32(&head[10], HeadBytes);
    PutLe32(&head[14], InfoHeaderBytes);
    PutLe32(&head[18], static_cast<uint32_t>(grid.Columns));
    PutLe32(&head[22], static_cast<uint32_t>(grid.Rows));
    PutLe16(&head[26], 1);
    PutLe16(&head[28], 24);
    // The size of the pixel data, row padding included.
    PutLe32(&head[34], static_cast<uint32_t>(pixelBytes));

    const int32_t bandRows = RowsPerBand(rowBytes);
    // The total size is given first and the pieces follow through write; the first failed piece
    // makes the callback return false.
    return WriteFileReplacing(
        path, fileBytes,
        [&](const PieceWriter& write) {
            if (!write(std::string_view(reinterpret_cast<const char*>(head.data()), head.size()))) return false;
            // Zero-filled once, so the padding at each row's end stays zero.
            std::vector<uint8_t> band(static_cast<size_t>(rowBytes) * static_cast<size_t>(std::min(bandRows, grid.Rows)));
            for (int32_t first = 0; first < grid.Rows; first += bandRows) {
                const int32_t rows = std::min(bandRows, grid.Rows - first);
                for (int32_t r = 0; r < rows; ++r)
                    PackRow(grid.Data() + static_cast<size_t>(first + r) * static_cast<size_t>(grid.Columns),
                            band.data() + static_cast<size_t>(r) * rowBytes, grid.Columns);
                const size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(rows);
                // Only the rows packed into this band are written; the last band may be shorter
                // than the others.
                if (!write(std::string_view(reinterpret_cast<const char*>(band.data()), bytes))) return false;
            }
            return true;
        },
        error);
}
