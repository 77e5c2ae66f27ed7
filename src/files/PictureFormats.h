#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The picture formats Save writes, chosen by the file name's extension. Kept in this one
// table: the writer, the save dialog and the choice between Save and Save As all read it.
struct WritableFormat {
    std::string_view Writer;      // the picture writer's name for it
    std::string_view Label;       // the save dialog's entry
    std::string_view Extensions;  // lower case, space separated, the usual one first
    std::string_view Name;        // as a sentence names it: "a JPEG file"
    int64_t LargestSide = 0;      // the most pixels a side can have in it; 0: what a document holds
    std::string_view LargestSideText = {};  // that number as the messages write it
};

inline constexpr WritableFormat WritablePictureFormats[] = {
    {"bmp", "Bitmap Files", "bmp", "a bitmap"},
    {"jpg", "JPEG Images", "jpg jpeg", "a JPEG file", 65'500, "65,500"},
    {"png", "PNG Images", "png", "a PNG file"},
    {"tiff", "TIFF Images", "tif tiff", "a TIFF file"},
    {"webp", "WebP Images", "webp", "a WebP file", 16'383, "16,383"},
};

// The file name's extension in lower case, without the dot; "" when the name has none.
std::string PictureExtension(std::string_view path);

// The format whose extension ends path, in any case; nullptr for any other name.
const WritableFormat* WritableFormatFor(std::string_view path);

// True when a picture saved under this name is written as a 24-bit BMP: the name is a
// bitmap's, or names no format that is written (those fall back to a bitmap).
bool WritesAsPlainBitmap(std::string_view path);

// True when saving writes the format the path's extension names (rather than falling back
// to a bitmap under a name that promises another format).
bool WritesFormatOf(std::string_view path);

// The name itself when its extension names a writable format; otherwise the name with the
// usual extension of the format chosen (named by any of its extensions, e.g. "png"; the
// first format when empty or unknown) added.
std::string WithWritableExtension(const std::string& path, std::string_view chosenExtension);

// Why a picture of columns x rows cannot be written under this name: "" when it can (or
// the name gives no format). Said before anything is encoded; `be` is how the sentence
// speaks of the picture ("is", "would be").
std::string FormatSizeRefusal(std::string_view path, int64_t columns, int64_t rows, std::string_view be = "is");
