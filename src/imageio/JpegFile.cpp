#include "imageio/JpegFile.h"

#include "edits/PictureOrientation.h"
#include "imageio/ExifOrientation.h"
#include "imageio/PhotoBlocks.h"
#include "imageio/ProfileConversion.h"
#include "imageio/WholeFile.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr size_t ChunkBytes = 64 * 1024;

enum class Outcome { Done, NotThisKind, Refused, Incomplete, Damaged, Cancelled, NoMemory };

// Everything a decode touches after its setjmp lives here, so a jump out of the library
// finds it as it was left.
struct JpegReading {
    jpeg_decompress_struct Info{};
    jpeg_error_mgr Errors{};  // the library's pointer to it leads back here (Base of this)
    jpeg_source_mgr Source{};
    std::jmp_buf Fatal{};
    std::FILE* File = nullptr;
    const DecodeOptions* Options = nullptr;
    std::array<JOCTET, ChunkBytes> Chunk{};
    bool EndedEarly = false;
    bool AtEnd = false;
    bool WasCancelled = false;
    int64_t DeclaredColumns = 0, DeclaredRows = 0;
    char Message[JMSG_LENGTH_MAX]{};
    // A CMYK picture's inks go to sRGB through its profile, a row at a time.
    std::shared_ptr<const ProfileConversion> Inks;
    std::vector<uint8_t> InkRow, InkProfile;
};

// The file's own CMYK profile, or the default one; Adobe's marker says the inks are stored
// inverted (255 no ink), as its programs write them.
bool PrepareInks(JpegReading& r)
{
    JOCTET* bytes = nullptr;
    unsigned int length = 0;
    if (jpeg_read_icc_profile(&r.Info, &bytes, &length)) {
        r.InkProfile.assign(bytes, bytes + length);
        std::free(bytes);
    }
    r.Inks = ProfileConversion::FromCmyk(r.InkProfile, r.Info.saw_Adobe_marker);
    // A profile that is not a CMYK one (or cannot be read) gives way to the default.
    if (!r.Inks) r.Inks = ProfileConversion::FromCmyk({}, r.Info.saw_Adobe_marker);
    r.InkRow.resize(size_t{r.Info.output_width} * 4);
    return r.Inks != nullptr;
}

JpegReading& ReadingOf(j_common_ptr info) { return *static_cast<JpegReading*>(info->client_data); }

[[noreturn]] void OnFatalError(j_common_ptr info)
{
    JpegReading& reading = ReadingOf(info);
    (*info->err->format_message)(info, reading.Message);
    std::longjmp(reading.Fatal, 1);
}

// Warnings that the data ended first mean a cut file, which the library fills with grey.
void OnMessage(j_common_ptr info, int level)
{
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF)) ReadingOf(info).EndedEarly = true;
}

void InitSource(j_decompress_ptr) {}

// The file a chunk at a time, so a cancelled Open stops at its next chunk, even while a
// progressive file's scans are gathered before the first row comes out.
boolean FillSource(j_decompress_ptr info)
{
    JpegReading& reading = ReadingOf(reinterpret_cast<j_common_ptr>(info));
    if (Cancelled(*reading.Options)) {
        reading.WasCancelled = true;
        std::longjmp(reading.Fatal, 1);
    }
    size_t got = std::fread(reading.Chunk.data(), 1, reading.Chunk.size(), reading.File);
    if (got == 0) {
        // As the library's own sources do: warn, and end the data with an end marker.
        WARNMS(info, JWRN_JPEG_EOF);
        reading.AtEnd = true;
        reading.Chunk[0] = 0xFF;
        reading.Chunk[1] = JPEG_EOI;
        got = 2;
    }
    reading.Source.next_input_byte = reading.Chunk.data();
    reading.Source.bytes_in_buffer = got;
    return TRUE;
}

void SkipSource(j_decompress_ptr info, long count)
{
    jpeg_source_mgr& source = *info->src;
    while (count > static_cast<long>(source.bytes_in_buffer)) {
        count -= static_cast<long>(source.bytes_in_buffer);
        FillSource(info);
        if (ReadingOf(reinterpret_cast<j_common_ptr>(info)).AtEnd) return;  // only the end marker is left
    }
    if (count > 0) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= static_cast<size_t>(count);
    }
}

void TermSource(j_decompress_ptr) {}

// The first EXIF block decides, as other readers have it; a later one (an editor's
// leftover) does not turn the picture again.
int OrientationOf(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1)
            if (const std::optional<int> orientation =
                    ExifOrientation(std::span<const uint8_t>(m->data, m->data_length)))
                return *orientation;
    return 1;
}

// Kept apart from anything with a destructor, as the library's fatal errors jump out of it.
Outcome Decode(JpegReading& r, PixelGrid& grid, uint8_t alpha, int& orientation)
{
    jpeg_decompress_struct& info = r.Info;
    if (setjmp(r.Fatal)) return r.WasCancelled ? Outcome::Cancelled : r.EndedEarly ? Outcome::Incomplete : Outcome::Damaged;
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return Outcome::Damaged;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    r.DeclaredColumns = info.image_width;
    r.DeclaredRows = info.image_height;
    if (!DeclaredSizeRefusal(r.DeclaredColumns, r.DeclaredRows, *r.Options).empty()) return Outcome::Refused;
    orientation = OrientationOf(info);
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    if (cmyk && !PrepareInks(r)) return Outcome::Damaged;
    // A progressive file may end after any whole scan, with its end marker, and decode
    // blurred without a warning: each coefficient must have been sent to its last bit.
    if (info.progressive_mode && info.coef_bits)
        for (int c = 0; c < info.num_components; ++c)
            for (int k = 0; k < DCTSIZE2; ++k)
                if (info.coef_bits[c][k] != 0) return Outcome::Incomplete;
    if (info.output_components != 4 ||
        !grid.Allocate(0, static_cast<int32_t>(info.output_width) - 1, 0, static_cast<int32_t>(info.output_height) - 1))
        return Outcome::NoMemory;
    const int32_t rows = grid.Rows, columns = grid.Columns;
    // Rows come from the top; the grid's first row is the bottom one.
    std::array<JSAMPROW, 16> band{};
    while (info.output_scanline < info.output_height) {
        if (Cancelled(*r.Options)) return Outcome::Cancelled;
        const int32_t top = static_cast<int32_t>(info.output_scanline);
        const int32_t count = std::min<int32_t>(band.size(), rows - top);
        for (int32_t i = 0; i < count; ++i)
            band[i] = reinterpret_cast<JSAMPROW>(grid.Data() + int64_t{rows - 1 - top - i} * columns);
        const auto got = static_cast<int32_t>(jpeg_read_scanlines(&info, band.data(), static_cast<JDIMENSION>(count)));
        for (int32_t i = 0; i < got; ++i) {
            if (cmyk) {
                std::memcpy(r.InkRow.data(), band[i], r.InkRow.size());
                r.Inks->Apply(r.InkRow.data(), reinterpret_cast<uint32_t*>(band[i]), static_cast<size_t>(columns));
            }
            ColorQuad* row = reinterpret_cast<ColorQuad*>(band[i]);
            for (int32_t x = 0; x < columns; ++x) row[x].Alpha = alpha;  // the library leaves X undefined
        }
        TellProgress(r.Options->Progress, double(top + got) / rows);
    }
    jpeg_finish_decompress(&info);
    return r.EndedEarly ? Outcome::Incomplete : Outcome::Done;
}

}  // namespace

GridFileRead ReadJpegGrid(std::FILE* file, PixelGrid& grid, uint8_t alpha, const DecodeOptions& options,
                          std::string& error)
{
    // A cut file may declare a vast frame: judged from its structure before the decoder
    // allocates anything for it (a progressive file's coefficients, the grid).
    if (!JpegFileMayBeWhole(fileno(file))) {
        error = IncompleteFileText;
        return GridFileRead::Failed;
    }
    auto reading = std::make_unique<JpegReading>();
    JpegReading& r = *reading;
    r.File = file;
    r.Options = &options;
    r.Info.err = jpeg_std_error(&r.Errors);
    r.Errors.error_exit = OnFatalError;
    r.Errors.emit_message = OnMessage;
    r.Info.client_data = &r;
    jpeg_create_decompress(&r.Info);
    r.Source.init_source = InitSource;
    r.Source.fill_input_buffer = FillSource;
    r.Source.skip_input_data = SkipSource;
    r.Source.resync_to_restart = jpeg_resync_to_restart;
    r.Source.term_source = TermSource;
    r.Info.src = &r.Source;

    PixelGrid decoded;
    int orientation = 1;
    const Outcome outcome = Decode(r, decoded, alpha, orientation);
    jpeg_destroy_decompress(&r.Info);
    switch (outcome) {
    case Outcome::Done: break;
    case Outcome::NotThisKind: return GridFileRead::NotThisKind;
    case Outcome::Refused: error = DeclaredSizeRefusal(r.DeclaredColumns, r.DeclaredRows, options); return GridFileRead::Failed;
    case Outcome::Incomplete: error = IncompleteFileText; return GridFileRead::Failed;
    case Outcome::Damaged:
        error = DamagedPictureText(r.Message[0] ? r.Message : "it holds no picture");
        return GridFileRead::Failed;
    case Outcome::Cancelled: error = OpeningCancelledText; return GridFileRead::Failed;
    case Outcome::NoMemory: error = NoMemoryToOpenText; return GridFileRead::Failed;
    }
    // Photographs are stored as the sensor lay; the tag says how to turn them upright.
    if (!UprightGrid(decoded, orientation)) {
        error = NoMemoryToOpenText;
        return GridFileRead::Failed;
    }
    grid = std::move(decoded);
    return GridFileRead::Done;
}

namespace {

struct JpegWriting {
    jpeg_compress_struct Info{};
    jpeg_error_mgr Errors{};
    std::jmp_buf Fatal{};
    unsigned char* Bytes = nullptr;
    unsigned long Size = 0;
    char Message[JMSG_LENGTH_MAX]{};
};

[[noreturn]] void OnEncodeError(j_common_ptr info)
{
    auto& writing = *static_cast<JpegWriting*>(info->client_data);
    (*info->err->format_message)(info, writing.Message);
    std::longjmp(writing.Fatal, 1);
}

bool Encode(JpegWriting& w, const PixelGrid& grid, const EncodeOptions& options, const std::vector<JpegSegment>& segments)
{
    jpeg_compress_struct& info = w.Info;
    if (setjmp(w.Fatal)) return false;
    jpeg_mem_dest(&info, &w.Bytes, &w.Size);
    info.image_width = static_cast<JDIMENSION>(grid.Columns);
    info.image_height = static_cast<JDIMENSION>(grid.Rows);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(options.Quality, 1, 100), TRUE);
    // 96 dots per inch, as files this program wrote before have said.
    info.density_unit = 1;
    info.X_density = info.Y_density = 96;
    jpeg_start_compress(&info, TRUE);
    for (const JpegSegment& segment : segments)
        jpeg_write_marker(&info, segment.Marker, segment.Bytes.data(), static_cast<unsigned>(segment.Bytes.size()));
    const int32_t rows = grid.Rows;
    std::array<JSAMPROW, 16> band{};
    while (info.next_scanline < info.image_height) {
        const int32_t top = static_cast<int32_t>(info.next_scanline);
        const int32_t count = std::min<int32_t>(band.size(), rows - top);
        for (int32_t i = 0; i < count; ++i)
            band[i] = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(grid.Data() + int64_t{rows - 1 - top - i} * grid.Columns));
        jpeg_write_scanlines(&info, band.data(), static_cast<JDIMENSION>(count));
        TellProgress(options.Progress, double(top + count) / rows);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

bool EncodeJpeg(const PixelGrid& grid, const EncodeOptions& options, std::vector<uint8_t>& bytes, std::string& error)
{
    const std::vector<JpegSegment> segments =
        options.Photo ? JpegPhotoSegments(InformationToWrite(*options.Photo, options.Keeping, grid.Columns, grid.Rows))
                      : std::vector<JpegSegment>();
    auto writing = std::make_unique<JpegWriting>();
    JpegWriting& w = *writing;
    w.Info.err = jpeg_std_error(&w.Errors);
    w.Errors.error_exit = OnEncodeError;
    w.Info.client_data = &w;
    jpeg_create_compress(&w.Info);
    const bool encoded = Encode(w, grid, options, segments);
    jpeg_destroy_compress(&w.Info);
    if (encoded) {
        try {
            bytes.assign(w.Bytes, w.Bytes + w.Size);
        } catch (const std::bad_alloc&) {
            std::free(w.Bytes);
            error = "There is not enough memory to save it.";
            return false;
        }
    } else {
        error = "The picture could not be encoded (" + std::string(w.Message) + ").";
    }
    std::free(w.Bytes);
    return encoded;
}
