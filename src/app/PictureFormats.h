#pragma once
#include <string>
#include <string_view>

// The picture formats Save writes, chosen by the file name's extension. Kept in this one
// table: the writer, the save dialog and the choice between Save and Save As all read it.
struct WritableFormat {
    std::string_view Writer;      // the picture writer's name for it
    std::string_view Label;       // the save dialog's entry
    std::string_view Extensions;  // lower case, space separated, the usual one first
};

inline constexpr WritableFormat WritablePictureFormats[] = {
    {"bmp", "Bitmap Files", "bmp"},       {"jpg", "JPEG Images", "jpg jpeg"}, {"png", "PNG Images", "png"},
    {"tiff", "TIFF Images", "tif tiff"}, {"webp", "WebP Images", "webp"},
};

// The format whose extension ends path, in any case; nullptr for any other name.
const WritableFormat* WritableFormatFor(std::string_view path);

// The name itself when its extension names a writable format; otherwise the name with the
// usual extension of the format chosen (named by any of its extensions, e.g. "png"; the
// first format when empty or unknown) added.
std::string WithWritableExtension(const std::string& path, std::string_view chosenExtension);
