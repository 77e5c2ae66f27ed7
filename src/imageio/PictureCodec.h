#pragma once
#include "app/Picture.h"
#include "app/PixelGrid.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

struct DecodeOptions {
    // A picture whose file declares a side longer than this is refused before decoding;
    // 0 allows any picture up to the document limit.
    int32_t MaxSide = 0;
    // Set from another thread to stop a decode early; the decode then gives no picture.
    const std::atomic<bool>* Cancel = nullptr;
};

// Decodes any picture file Qt's image readers understand (BMP, JPEG, PNG, GIF, TIFF, WebP ...).
// The declared size is read first: pictures larger than the document limit (or than
// options.MaxSide) are refused with a reason rather than decoded. Transparent pixels come
// in composited onto white, as a person sees them on a white page. A picture whose file
// carries an orientation tag (a photograph's EXIF) comes upright, as the camera meant it.
std::optional<Picture> DecodePictureFile(const std::string& path, std::string& error,
                                         const DecodeOptions& options = {});

// Writes a bottom-up grid in the format of WritablePictureFormats its extension names
// (JPEG at quality 92, WebP without loss); any other name gets a 24-bit BMP. Alpha is never
// written. Encoded in memory and written by WriteFileReplacing: whole or not at all.
bool EncodePictureFile(const PixelGrid& grid, const std::string& path, std::string& error);

// A picture held by Qt (the clipboard's) as the core reads pictures: transparent pixels
// composited onto white as Open does. Nothing when it is empty, too large or memory runs out.
class QImage;
std::optional<Picture> ComposedPictureOf(const QImage& image);

// True when an installed reader decodes pictures of this type (a lower-case extension
// such as "gif").
bool ReadsPictureType(const std::string& extension);

// The name filters of the open and save dialogs. Open's first entry, the one a dialog
// starts with, is "All Pictures" with every extension the installed readers know.
std::string OpenDialogFilter();
std::string SaveDialogFilter();
