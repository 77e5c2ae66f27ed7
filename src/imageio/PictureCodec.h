#pragma once
#include "document/Picture.h"
#include "document/PixelGrid.h"
#include "imageio/PictureOptions.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

// Decodes any picture file Qt's image readers understand (BMP, JPEG, PNG, GIF, TIFF, WebP ...).
// The declared size is read first: pictures larger than the document limit (or than
// options.MaxSide) are refused with a reason rather than decoded. Transparent pixels come
// in composited onto white, as a person sees them on a white page. A picture whose file
// carries an orientation tag (a photograph's EXIF) comes upright, as the camera meant it.
std::optional<Picture> DecodePictureFile(const std::string& path, std::string& error,
                                         const DecodeOptions& options = {});

// The same straight into a bottom-up grid as Open holds pictures (0..W-1, 0..H-1, every
// pixel with OpenedAlpha); false with a reason. JPEG, PNG and plain bitmaps never pass
// through a decoded picture on the way.
bool DecodePictureGrid(const std::string& path, PixelGrid& grid, std::string& error, const DecodeOptions& options = {});

// Writes a bottom-up grid in the format of WritablePictureFormats its extension names
// (JPEG at the quality asked, WebP without loss); any other name gets a 24-bit BMP. Alpha is
// never written. Encoded in memory and written by WriteFileReplacing: whole or not at all.
bool EncodePictureFile(const PixelGrid& grid, const std::string& path, std::string& error,
                       const EncodeOptions& options = {});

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
