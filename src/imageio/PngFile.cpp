#include "imageio/PngFile.h"

#include "document/PictureLimit.h"
#include "imageio/OverWhite.h"
#include "imageio/PhotoBlocks.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>

#include <png.h>

static_assert(PngSaveFilter == PNG_FILTER_UP);

namespace {

// The library's error message, kept in a fixed buffer: the error callback runs inside
// the library and jumps out of it, so nothing there may allocate or need a destructor.
struct ErrorText {
    char Text[256] = {};
    void Keep(png_const_charp message)
    {
        if (Text[0] || !message) return;
        std::strncpy(Text, message, sizeof Text - 1);
    }
};

enum class Outcome { Done, Refused, Incomplete, Damaged, Cancelled, NoMemory };

// Everything a decode touches after its setjmp lives here, so a jump out of the library
// finds it as it was left.
struct PngReading {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    std::FILE* File = nullptr;
    const DecodeOptions* Options = nullptr;
    bool EndedEarly = false;
    bool WasCancelled = false;
    int64_t DeclaredColumns = 0, DeclaredRows = 0;
    ErrorText Message;
};

[[noreturn]] void OnError(png_structp png, png_const_charp message)
{
    static_cast<PngReading*>(png_get_error_ptr(png))->Message.Keep(message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The library refuses sides over a million pixels unless told otherwise; a document holds
// longer ones, and its own limit is judged apart.
void AllowDocumentSides(png_structp png)
{
    png_set_user_limits(png, static_cast<png_uint_32>(LargestPictureSide()), static_cast<png_uint_32>(LargestPictureSide()));
}

// The file as the library asks for it; a cancelled Open stops at the next read.
void ReadFromFile(png_structp png, png_bytep data, size_t size)
{
    auto& reading = *static_cast<PngReading*>(png_get_io_ptr(png));
    if (Cancelled(*reading.Options)) {
        reading.WasCancelled = true;
        png_longjmp(png, 1);
    }
    if (std::fread(data, 1, size, reading.File) != size) {
        reading.EndedEarly = true;
        png_longjmp(png, 1);
    }
}

void FinishRow(ColorQuad* row, int32_t columns, bool transparent, uint8_t alpha, bool keepAlpha)
{
    if (transparent && keepAlpha) return;
    if (transparent)
        for (int32_t x = 0; x < columns; ++x) {
            ColorQuad& c = row[x];
            if (c.Alpha != 255) {
                c.Blue = OverWhite(c.Blue, c.Alpha);
                c.Green = OverWhite(c.Green, c.Alpha);
                c.Red = OverWhite(c.Red, c.Alpha);
            }
            c.Alpha = alpha;
        }
    else
        for (int32_t x = 0; x < columns; ++x) row[x].Alpha = alpha;
}

// Kept apart from anything with a destructor, as the library's errors jump out of it.
Outcome Decode(PngReading& r, PixelGrid& grid, uint8_t alpha)
{
    png_structp png = r.Png;
    png_infop info = r.Info;
    if (setjmp(png_jmpbuf(png)))
        return r.WasCancelled ? Outcome::Cancelled : r.EndedEarly ? Outcome::Incomplete : Outcome::Damaged;
    png_set_read_fn(png, &r, ReadFromFile);
    png_read_info(png, info);
    png_uint_32 declaredColumns = 0, declaredRows = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &declaredColumns, &declaredRows, &depth, &type, &interlace, nullptr, nullptr);
    r.DeclaredColumns = declaredColumns;
    r.DeclaredRows = declaredRows;
    if (!DeclaredSizeRefusal(declaredColumns, declaredRows, *r.Options).empty()) return Outcome::Refused;
    const bool keyed = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool transparent = (type & PNG_COLOR_MASK_ALPHA) != 0 || keyed;
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (keyed) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!transparent) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t{declaredColumns} * 4) return Outcome::Damaged;
    if (!grid.Allocate(0, static_cast<int32_t>(declaredColumns) - 1, 0, static_cast<int32_t>(declaredRows) - 1))
        return Outcome::NoMemory;
    const int32_t rows = grid.Rows, columns = grid.Columns;
    // Rows come from the top; the grid's first row is the bottom one. An interlaced picture
    // is built up in the grid over its passes and finished once all are in.
    std::array<png_bytep, 16> band{};
    for (int pass = 0; pass < passes; ++pass)
        for (int32_t top = 0; top < rows;) {
            if (Cancelled(*r.Options)) return Outcome::Cancelled;
            const int32_t count = std::min<int32_t>(band.size(), rows - top);
            for (int32_t i = 0; i < count; ++i)
                band[i] = reinterpret_cast<png_bytep>(grid.Data() + int64_t{rows - 1 - top - i} * columns);
            png_read_rows(png, band.data(), nullptr, static_cast<png_uint_32>(count));
            if (passes == 1)
                for (int32_t i = 0; i < count; ++i)
                    FinishRow(reinterpret_cast<ColorQuad*>(band[i]), columns, transparent, alpha, r.Options->KeepAlpha);
            top += count;
            TellProgress(r.Options->Progress, (double(pass) * rows + top) / (double(passes) * rows));
        }
    if (passes > 1)
        for (int32_t row = 0; row < rows; ++row)
            FinishRow(grid.Data() + int64_t{row} * columns, columns, transparent, alpha, r.Options->KeepAlpha);
    return Outcome::Done;
}

}  // namespace

GridFileRead ReadPngGrid(std::FILE* file, PixelGrid& grid, uint8_t alpha, const DecodeOptions& options,
                         std::string& error)
{
    PngReading r;
    r.File = file;
    r.Options = &options;
    r.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnError, OnWarning);
    if (r.Png) {
        AllowDocumentSides(r.Png);
        r.Info = png_create_info_struct(r.Png);
    }
    if (!r.Png || !r.Info) {
        png_destroy_read_struct(&r.Png, nullptr, nullptr);
        error = NoMemoryToOpenText;
        return GridFileRead::Failed;
    }
    PixelGrid decoded;
    const Outcome outcome = Decode(r, decoded, alpha);
    png_destroy_read_struct(&r.Png, &r.Info, nullptr);
    switch (outcome) {
    case Outcome::Done: grid = std::move(decoded); return GridFileRead::Done;
    case Outcome::Refused: error = DeclaredSizeRefusal(r.DeclaredColumns, r.DeclaredRows, options); break;
    case Outcome::Incomplete: error = IncompleteFileText; break;
    case Outcome::Damaged: error = DamagedPictureText(r.Message.Text); break;
    case Outcome::Cancelled: error = OpeningCancelledText; break;
    case Outcome::NoMemory: error = NoMemoryToOpenText; break;
    }
    return GridFileRead::Failed;
}

namespace {

struct PngWriting {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    std::vector<uint8_t>* Bytes = nullptr;
    bool OutOfMemory = false;
    ErrorText Message;
};

[[noreturn]] void OnWriteError(png_structp png, png_const_charp message)
{
    static_cast<PngWriting*>(png_get_error_ptr(png))->Message.Keep(message);
    png_longjmp(png, 1);
}

// The jump out of the library comes after the handler has ended: jumping from inside a
// catch block would skip the end of the exception's handling.
void WriteToBytes(png_structp png, png_bytep data, size_t size)
{
    auto& writing = *static_cast<PngWriting*>(png_get_io_ptr(png));
    try {
        writing.Bytes->insert(writing.Bytes->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        writing.OutOfMemory = true;
    }
    if (writing.OutOfMemory) png_longjmp(png, 1);
}

void FlushBytes(png_structp) {}

bool Encode(PngWriting& w, const PixelGrid& grid, const EncodeOptions& options, const std::vector<PngChunk>& chunks)
{
    png_structp png = w.Png;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &w, WriteToBytes, FlushBytes);
    png_set_IHDR(png, w.Info, static_cast<png_uint_32>(grid.Columns), static_cast<png_uint_32>(grid.Rows), 8,
                 options.KeepAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, PngSaveLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PngSaveFilter);
    png_write_info(png, w.Info);
    // Written as they are, before the pixels (a profile must come before them).
    for (const PngChunk& chunk : chunks) png_write_chunk(png, chunk.Type.data(), chunk.Data.data(), chunk.Data.size());
    png_set_bgr(png);
    if (!options.KeepAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // the alpha byte is not written
    const int32_t rows = grid.Rows;
    std::array<png_bytep, 16> band{};
    for (int32_t top = 0; top < rows;) {
        const int32_t count = std::min<int32_t>(band.size(), rows - top);
        for (int32_t i = 0; i < count; ++i)
            band[i] = const_cast<png_bytep>(reinterpret_cast<const png_byte*>(grid.Data() + int64_t{rows - 1 - top - i} * grid.Columns));
        png_write_rows(png, band.data(), static_cast<png_uint_32>(count));
        top += count;
        TellProgress(options.Progress, double(top) / rows);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool EncodePng(const PixelGrid& grid, const EncodeOptions& options, std::vector<uint8_t>& bytes, std::string& error)
{
    const std::vector<PngChunk> chunks =
        options.Photo ? PngPhotoChunks(InformationToWrite(*options.Photo, options.Keeping, grid.Columns, grid.Rows))
                      : std::vector<PngChunk>();
    PngWriting w;
    w.Bytes = &bytes;
    w.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, OnWriteError, OnWarning);
    if (w.Png) {
        AllowDocumentSides(w.Png);
        w.Info = png_create_info_struct(w.Png);
    }
    bool encoded = false;
    if (w.Png && w.Info) {
        try {
            bytes.reserve(static_cast<size_t>(grid.Size()) * 2);  // about what a photograph takes
        } catch (const std::bad_alloc&) {
        }
        encoded = Encode(w, grid, options, chunks);
    } else {
        w.OutOfMemory = true;
    }
    png_destroy_write_struct(&w.Png, &w.Info);
    if (!encoded)
        error = w.OutOfMemory ? "There is not enough memory to save it."
                              : "The picture could not be encoded (" + std::string(w.Message.Text) + ").";
    return encoded;
}
