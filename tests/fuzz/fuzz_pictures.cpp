// Any file handed to the picture decoders: the checks made from the file's own bytes
// (bitmap layout, whole BMP and JPEG data, whether JPEG scans fill their frame, GIF sizes) and the decoders themselves end
// without a crash, and a picture that comes back is whole and within the size asked for. The
// photo information readers, editors and Properties' rows take the file, and the bytes as
// each block on its own.
// Pictures are asked for at most 512 pixels a side, so no input decodes for long.
#include "document/PictureLimit.h"
#include "imageio/ExifBlock.h"
#include "imageio/GifSizes.h"
#include "imageio/PhotoBlocks.h"
#include "imageio/PhotoProperties.h"
#include "imageio/PhotoshopResources.h"
#include "imageio/XmpPacket.h"
#include "imageio/PictureCodec.h"
#include "imageio/PlainBitmap.h"
#include "imageio/WholeFile.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include <unistd.h>

namespace {

// The decoders read files: each input is written to a file of this process's own, removed
// again after the decode.
const std::string& InputPath()
{
    static const std::string path = "/tmp/fuzz_pictures_" + std::to_string(::getpid());
    return path;
}

// What Save would write of the information, every block read back; and the blocks written
// into JPEG segments and PNG chunks.
void PrepareInformation(const PhotoInformation& information)
{
    const PhotoInformation written = InformationToWrite(information, {true, true}, 7, 9);
    if (!written.Exif.empty() && !ReadExifEntries(written.Exif)) __builtin_trap();  // a kept block stays readable
    ReadIptcRecords(written.Iptc);
    JpegPhotoSegments(written);
    PngPhotoChunks(written);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);  // Qt finds its image plugins through it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    BmpDataIsWhole(bytes);
    JpegDataIsWhole(bytes);
    JpegScansCanFillFrame(bytes);
    JpegScanIsComplete(bytes);
    if (const auto gif = ReadGifSizes(bytes)) GifRefusal(*gif);
    if (const auto layout = PlainBitmapLayout(bytes, size))
        if (!PictureFitsDocument(layout->Columns, layout->Rows)) __builtin_trap();
    const PhotoInformation read = ReadPhotoInformation(bytes);
    PrepareInformation(read);
    PhotoPropertyRows(read, 7, 9, "");
    PhotoInformation alone;
    alone.Exif.assign(bytes.begin(), bytes.end());
    alone.Xmp.assign(bytes.begin(), bytes.end());
    alone.Iptc.assign(bytes.begin(), bytes.end());
    alone.TurnedUpright = size % 2 == 1;
    if (const auto entries = ReadExifEntries(bytes)) entries->Number(ExifDirectory::Gps, 2, 1);
    XmpValue(alone.Xmp, "tiff:Orientation");
    PrepareInformation(alone);
    PhotoPropertyRows(alone, 7, 9, "");

    if (std::FILE* file = std::fopen(InputPath().c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    constexpr int32_t side = 512;
    std::string error;
    if (const auto picture = DecodePictureFile(InputPath(), error, DecodeOptions{side})) {
        if (!picture->IsWhole() || picture->Columns > side || picture->Rows > side) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    std::remove(InputPath().c_str());
    return 0;
}
