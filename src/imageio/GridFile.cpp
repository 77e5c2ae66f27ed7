/*
 * Chooses a reader by what the file is: a plain bitmap layout first, then the first bytes for the
 * JPEG or PNG signature, and otherwise NotThisKind. Sizes are judged from the declared dimensions
 * before a grid is allocated, and running out of memory in a decoder becomes a readable error.
 * Writing picks bitmap, JPEG or PNG from the name, encodes JPEG and PNG in memory, and hands the
 * bytes to WriteFileReplacing.
 */
#include "imageio/GridFile.h"

#include "files/FileReplacing.h"
#include "state/MemoryNeed.h"
#include "files/PictureFormats.h"
#include "document/PictureGrid.h"
#include "document/PictureLimit.h"
#include "imageio/JpegFile.h"
#include "imageio/PlainBitmap.h"
#include "imageio/PngFile.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

struct CloseFile {
    // Closes the file whenever the owning pointer goes, on every return and on an exception.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string SizeText(int64_t columns, int64_t rows)
{
    return std::to_string(columns) + " x " + std::to_string(rows) + " pixels";
}

GridFileRead ReadBitmap(const std::string& path, const PlainBitmap& layout, PixelGrid& grid, uint8_t alpha,
                        const DecodeOptions& options, std::string& error)
{
    // The refusal comes before any buffer is allocated for the declared size.
    if (std::string refusal = DeclaredSizeRefusal(layout.Columns, layout.Rows, options); !refusal.empty()) {
        error = std::move(refusal);
        return GridFileRead::Failed;
    }
    PixelGrid read;
    // The file is read into a local grid, so the caller's grid stays as it was on any failure.
    if (!read.Allocate(0, layout.Columns - 1, 0, layout.Rows - 1)) {
        error = NoMemoryToOpenText;
        return GridFileRead::Failed;
    }
    if (!ReadPlainBitmap(path, layout, read, alpha, error)) return GridFileRead::Failed;
    grid = std::move(read);
    return GridFileRead::Done;
}

}  // namespace

std::string DeclaredSizeRefusal(int64_t columns, int64_t rows, const DecodeOptions& options)
{
    // The document limit is checked first, then MaxSide (0 or less turns it off), then the
    // available memory when that is set.
    if (!PictureFitsDocument(columns, rows)) return PictureTooLargeText(columns, rows);
    if (options.MaxSide > 0 && (columns > options.MaxSide || rows > options.MaxSide))
        return "The picture is larger than " + SizeText(options.MaxSide, options.MaxSide) + " (" +
               SizeText(columns, rows) + ").";
    if (options.MemoryAvailable) return MemoryRefusal(columns, rows, options.MemoryAvailable);
    return "";
}

std::string DamagedPictureText(const std::string& why)
{
    return "It is not a picture in a format this program reads, or it is damaged (" + why + ").";
}

GridFileRead ReadGridFile(const std::string& path, PixelGrid& grid, uint8_t alpha, const DecodeOptions& options,
                          std::string& error)
{
    if (const std::optional<PlainBitmap> layout = PlainBitmapLayoutOf(path))
        return ReadBitmap(path, *layout, grid, alpha, options, error);
    const std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rbe"));
    // A file that cannot be opened gives NotThisKind, not Failed.
    if (!file) return GridFileRead::NotThisKind;
    unsigned char head[8] = {};
    const size_t got = std::fread(head, 1, sizeof head, file.get());
    // Rewound so each decoder reads from the first byte, signature included.
    std::rewind(file.get());
    static const unsigned char PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    try {
        if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
            return ReadJpegGrid(file.get(), grid, alpha, options, error);
        // A PNG needs all eight signature bytes; a shorter file falls through to NotThisKind.
        if (got == 8 && std::memcmp(head, PngSignature, 8) == 0) return ReadPngGrid(file.get(), grid, alpha, options, error);
    } catch (const std::bad_alloc&) {
        error = NoMemoryToOpenText;
        return GridFileRead::Failed;
    }
    return GridFileRead::NotThisKind;
}

GridFileRead ReadGridPicture(const std::string& path, std::optional<Picture>& picture, const DecodeOptions& options,
                             std::string& error)
{
    PixelGrid grid;
    const GridFileRead read = ReadGridFile(path, grid, OpenedAlpha, options, error);
    if (read != GridFileRead::Done) return read;
    try {
        // Converting to a picture makes a second copy, so it can run out of memory even after the
        // grid was read.
        picture = PictureFromGrid(grid);
    } catch (const std::bad_alloc&) {
        error = NoMemoryToOpenText;
        return GridFileRead::Failed;
    }
    return read;
}

bool WritesAsGridFile(const std::string& path)
{
    // Names written as bitmaps are accepted before the writable format is looked up.
    if (WritesAsPlainBitmap(path)) return true;
    const std::string_view writer = WritableFormatFor(path)->Writer;
    return writer == "jpg" || writer == "png";
}

bool WriteGridFile(const PixelGrid& grid, const std::string& path, const EncodeOptions& options, std::string& error)
{
    if (grid.Empty()) {
        error = "There is no picture to save.";
        return false;
    }
    // The format's size limit is checked before any encoding starts.
    if (std::string refusal = FormatSizeRefusal(path, grid.Columns, grid.Rows); !refusal.empty()) {
        error = std::move(refusal);
        return false;
    }
    // Bitmaps are written row band by row band, with no encoded file in memory.
    if (WritesAsPlainBitmap(path)) return WritePlainBitmap(grid, path, error);
    std::vector<uint8_t> bytes;
    try {
        const bool jpeg = WritableFormatFor(path)->Writer == "jpg";
        // Any writer other than jpg is encoded as PNG.
        if (!(jpeg ? EncodeJpeg(grid, options, bytes, error) : EncodePng(grid, options, bytes, error))) return false;
    } catch (const std::bad_alloc&) {
        error = "There is not enough memory to save it.";
        return false;
    }
    // The file is touched only after encoding has succeeded.
    return WriteFileReplacing(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}
