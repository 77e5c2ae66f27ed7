#include "imageio/WholeFile.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>

#include <jerror.h>
#include <jpeglib.h>

namespace {

uint32_t Le16(std::span<const uint8_t> d, size_t at) { return d[at] | d[at + 1] << 8; }
uint32_t Le32(std::span<const uint8_t> d, size_t at) { return Le16(d, at) | Le16(d, at + 2) << 16; }

bool IsRestartMarker(uint8_t m) { return m >= 0xD0 && m <= 0xD7; }

}  // namespace

bool BmpDataIsWhole(std::span<const uint8_t> d)
{
    if (d.size() < 30 || d[0] != 'B' || d[1] != 'M') return true;
    const uint64_t offset = Le32(d, 10);
    const uint32_t headerSize = Le32(d, 14);
    uint64_t columns, rows, bits, compression = 0, imageSize = 0;
    if (headerSize == 12) {
        columns = Le16(d, 18);
        rows = Le16(d, 20);
        bits = Le16(d, 24);
    } else {
        if (d.size() < 38) return true;
        const int32_t signedColumns = static_cast<int32_t>(Le32(d, 18));
        if (signedColumns < 0) return true;
        columns = static_cast<uint64_t>(signedColumns);
        const int32_t signedRows = static_cast<int32_t>(Le32(d, 22));
        rows = signedRows < 0 ? uint64_t(-int64_t(signedRows)) : uint64_t(signedRows);
        bits = Le16(d, 28);
        compression = Le32(d, 30);
        imageSize = Le32(d, 34);
    }
    if (offset > d.size()) return false;
    const uint64_t available = d.size() - offset;
    switch (compression) {
    case 0:  // plain rows
    case 3:  // rows with bit fields
    case 6: {
        const uint64_t stride = (columns * bits + 31) / 32 * 4;
        return rows == 0 || stride <= available / rows;
    }
    case 1:  // run lengths: only the header's own count tells the length
    case 2:
        return imageSize <= available;
    default:
        return true;
    }
}

// Walks the marker segments and the coded data after each scan header; a file that ends
// before the end-of-picture marker was cut off.
bool JpegDataIsWhole(std::span<const uint8_t> d)
{
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return true;
    size_t pos = 2;
    for (;;) {
        if (pos >= d.size()) return false;
        if (d[pos] != 0xFF) return true;  // not a marker: damage the reader judges
        while (pos < d.size() && d[pos] == 0xFF) ++pos;
        if (pos >= d.size()) return false;
        const uint8_t marker = d[pos++];
        if (marker == 0xD9) return true;
        if (marker == 0x01 || IsRestartMarker(marker)) continue;
        if (pos + 2 > d.size()) return false;
        const size_t length = d[pos] << 8 | d[pos + 1];
        if (length < 2) return true;
        pos += length;
        if (pos > d.size()) return false;
        if (marker != 0xDA) continue;
        // Coded data: 0xFF is followed by 0x00 (a stuffed byte), a restart marker, or fill.
        while (pos + 1 < d.size() &&
               !(d[pos] == 0xFF && d[pos + 1] != 0x00 && d[pos + 1] != 0xFF && !IsRestartMarker(d[pos + 1])))
            ++pos;
        if (pos + 1 >= d.size()) return false;
    }
}

namespace {

struct FrameComponent {
    uint8_t Id = 0, H = 1, V = 1;
    std::array<bool, 64> Finished{};  // a progressive scan sent the coefficient's last bit
    bool Scanned = false;
};

struct Frame {
    bool Found = false, Progressive = false, Arithmetic = false;
    uint32_t Columns = 0, Rows = 0;
    std::vector<FrameComponent> Components;
};

bool IsFrameMarker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// SOFn: precision, height, width, then (id, sampling, table) per component.
bool ReadFrame(std::span<const uint8_t> segment, uint8_t marker, Frame& frame)
{
    if (segment.size() < 6) return false;
    frame.Found = true;
    frame.Progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    frame.Arithmetic = marker >= 0xC9;
    frame.Rows = segment[1] << 8 | segment[2];
    frame.Columns = segment[3] << 8 | segment[4];
    const size_t count = segment[5];
    if (count == 0 || segment.size() < 6 + 3 * count) return false;
    for (size_t i = 0; i < count; ++i) {
        FrameComponent c;
        c.Id = segment[6 + 3 * i];
        c.H = segment[7 + 3 * i] >> 4;
        c.V = segment[7 + 3 * i] & 15;
        if (c.H == 0 || c.V == 0) return false;
        frame.Components.push_back(c);
    }
    return true;
}

// SOS: the components it codes, then the spectral range and the bit position it sends.
bool ReadScan(std::span<const uint8_t> segment, Frame& frame)
{
    if (segment.empty() || segment.size() < 1 + 2 * size_t{segment[0]} + 3) return false;
    const size_t count = segment[0];
    const uint8_t first = segment[1 + 2 * count], last = segment[2 + 2 * count];
    const uint8_t low = segment[3 + 2 * count] & 15;
    for (size_t i = 0; i < count; ++i)
        for (FrameComponent& c : frame.Components)
            if (c.Id == segment[1 + 2 * i]) {
                c.Scanned = true;
                if (low == 0)
                    for (int k = first; k <= std::min<int>(last, 63); ++k) c.Finished[static_cast<size_t>(k)] = true;
            }
    return true;
}

// The blocks of 8 x 8 samples of every component: each needs a Huffman code of its own.
uint64_t BlocksOf(const Frame& frame)
{
    uint8_t hMax = 1, vMax = 1;
    for (const FrameComponent& c : frame.Components) {
        hMax = std::max(hMax, c.H);
        vMax = std::max(vMax, c.V);
    }
    uint64_t blocks = 0;
    for (const FrameComponent& c : frame.Components) {
        const uint64_t columns = (uint64_t{frame.Columns} * c.H + hMax - 1) / hMax;
        const uint64_t rows = (uint64_t{frame.Rows} * c.V + vMax - 1) / vMax;
        blocks += (columns + 7) / 8 * ((rows + 7) / 8);
    }
    return blocks;
}

bool FrameCanBeFilled(const Frame& frame, uint64_t codedBytes)
{
    if (!frame.Found) return true;
    for (const FrameComponent& c : frame.Components) {
        if (!c.Scanned) return false;
        if (frame.Progressive)
            for (const bool finished : c.Finished)
                if (!finished) return false;
    }
    return frame.Arithmetic || codedBytes * 8 >= BlocksOf(frame);
}

}  // namespace

bool JpegScansCanFillFrame(std::span<const uint8_t> d)
{
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return true;
    Frame frame;
    uint64_t codedBytes = 0;
    size_t pos = 2;
    // Walked as JpegDataIsWhole walks: judged at the end marker or where the file ends;
    // a break in the structure is damage the reader judges.
    while (pos < d.size()) {
        if (d[pos] != 0xFF) return true;
        while (pos < d.size() && d[pos] == 0xFF) ++pos;
        if (pos >= d.size()) break;
        const uint8_t marker = d[pos++];
        if (marker == 0xD9) break;
        if (marker == 0x01 || IsRestartMarker(marker)) continue;
        if (pos + 2 > d.size()) break;
        const size_t length = d[pos] << 8 | d[pos + 1];
        if (length < 2) return true;
        const size_t end = std::min(pos + length, d.size());
        const std::span<const uint8_t> segment = d.subspan(pos + 2, end - pos - 2);
        pos = end;
        if (IsFrameMarker(marker)) {
            if (frame.Found || !ReadFrame(segment, marker, frame)) return true;
        } else if (marker == 0xDA) {
            if (!frame.Found || !ReadScan(segment, frame)) return true;
            const size_t start = pos;
            while (pos + 1 < d.size() &&
                   !(d[pos] == 0xFF && d[pos + 1] != 0x00 && d[pos + 1] != 0xFF && !IsRestartMarker(d[pos + 1])))
                ++pos;
            if (pos + 1 >= d.size()) pos = d.size();
            codedBytes += pos - start;
        }
    }
    return FrameCanBeFilled(frame, codedBytes);
}

bool JpegFileMayBeWhole(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return true;
    const auto size = static_cast<size_t>(info.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) return true;
    const std::span<const uint8_t> data(static_cast<const uint8_t*>(mapped), size);
    const bool whole = JpegDataIsWhole(data) && JpegScansCanFillFrame(data);
    ::munmap(mapped, size);
    return whole;
}

namespace {

struct ScanErrors {
    jpeg_error_mgr Base;  // first, so the decoder's pointer to it is a pointer to this
    std::jmp_buf Fatal;
    bool EndedEarly = false;
};

[[noreturn]] void OnFatalError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ScanErrors*>(info->err)->Fatal, 1);
}

void OnMessage(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<ScanErrors*>(info->err);
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF)) errors->EndedEarly = true;
}

// Kept apart from anything with a destructor, as the decoder's fatal errors jump out of it.
bool DecodeAndListen(jpeg_decompress_struct& info, ScanErrors& errors, const uint8_t* data, size_t size)
{
    if (setjmp(errors.Fatal)) return !errors.EndedEarly;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return true;
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    if (!jpeg_start_decompress(&info)) return true;
    // A progressive file may end after any whole scan, with its end marker, and decode blurred
    // without a warning. Starting has read every scan; each coefficient must have been sent
    // down to its last bit (-1: never sent, above 0: bits still to come).
    if (info.progressive_mode && info.coef_bits)
        for (int c = 0; c < info.num_components; ++c)
            for (int k = 0; k < DCTSIZE2; ++k)
                if (info.coef_bits[c][k] != 0) return false;
    const JDIMENSION rowSize = info.output_width * static_cast<JDIMENSION>(info.output_components);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, rowSize, 1);
    while (info.output_scanline < info.output_height)
        if (jpeg_read_scanlines(&info, row, 1) != 1) break;
    jpeg_finish_decompress(&info);
    return !errors.EndedEarly;
}

}  // namespace

bool JpegScanIsComplete(std::span<const uint8_t> d)
{
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return true;
    jpeg_decompress_struct info{};
    ScanErrors errors{};
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = OnFatalError;
    errors.Base.emit_message = OnMessage;
    jpeg_create_decompress(&info);
    const bool complete = DecodeAndListen(info, errors, d.data(), d.size());
    jpeg_destroy_decompress(&info);
    return complete;
}
