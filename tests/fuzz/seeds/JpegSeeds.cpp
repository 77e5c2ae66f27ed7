// Writes the JPEG seeds of the picture decoders' fuzz target into the folder given: small
// pictures of the kinds the decoders and the EXIF reader meet (baseline, progressive, grey,
// restart markers, EXIF orientation as a SHORT and as a LONG, two EXIF blocks, CMYK inks). The same
// library gives the same bytes on every run. Built and run by scripts/fuzzseeds.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

using Bytes = std::vector<unsigned char>;

// An EXIF block with the orientation tag alone, as a SHORT (3) or a LONG (4), big-endian.
Bytes Exif(int orientation, int type)
{
    Bytes b = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, static_cast<unsigned char>(type),
               0, 0, 0, 1};
    if (type == 3)
        b.insert(b.end(), {0, static_cast<unsigned char>(orientation), 0, 0});
    else
        b.insert(b.end(), {0, 0, 0, static_cast<unsigned char>(orientation)});
    b.insert(b.end(), {0, 0, 0, 0});
    return b;
}

struct Seed {
    const char* Name;
    int Columns, Rows;
    bool Grey, Progressive;
    int RestartRows;
    std::vector<Bytes> App1;
    bool Cmyk = false;  // inks, with Adobe's marker (inverted, as its programs store them)
};

bool Write(const std::string& folder, const Seed& seed)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(seed.Columns);
    info.image_height = static_cast<JDIMENSION>(seed.Rows);
    info.input_components = seed.Grey ? 1 : seed.Cmyk ? 4 : 3;
    info.in_color_space = seed.Grey ? JCS_GRAYSCALE : seed.Cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    if (seed.Progressive) jpeg_simple_progression(&info);
    info.restart_in_rows = seed.RestartRows;
    jpeg_start_compress(&info, TRUE);
    for (const Bytes& block : seed.App1) jpeg_write_marker(&info, JPEG_APP0 + 1, block.data(), static_cast<unsigned>(block.size()));
    std::vector<unsigned char> row(static_cast<size_t>(seed.Columns) * info.input_components);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < seed.Columns; ++x)
            for (int c = 0; c < info.input_components; ++c)
                row[static_cast<size_t>(x * info.input_components + c)] =
                    static_cast<unsigned char>((x * 16 + y * 8 * (c + 1) + (x ^ y) * 3) & 255);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const std::string path = folder + "/" + seed.Name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(out, 1, size, file) == size;
    if (file) std::fclose(file);
    std::free(out);
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const Seed seeds[] = {
        {"baseline.jpg", 24, 16, false, false, 0, {}},
        {"progressive.jpg", 24, 16, false, true, 0, {}},
        {"grey-progressive.jpg", 17, 9, true, true, 0, {}},
        {"restarts.jpg", 32, 32, false, false, 1, {}},
        {"exif-turned.jpg", 16, 24, false, false, 0, {Exif(6, 3)}},
        {"exif-long.jpg", 16, 24, false, true, 0, {Exif(8, 4)}},
        {"exif-two-blocks.jpg", 16, 24, false, false, 0, {Exif(1, 3), Exif(6, 3)}},
        {"cmyk-adobe.jpg", 16, 16, false, false, 0, {}, true},
    };
    for (const Seed& seed : seeds)
        if (!Write(argv[1], seed)) {
            std::fprintf(stderr, "%s could not be written\n", seed.Name);
            return 1;
        }
    return 0;
}
