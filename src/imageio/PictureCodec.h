#pragma once
#include "app/Picture.h"
#include "app/PixelGrid.h"

#include <optional>
#include <string>

// Decodes any picture file Qt's image readers understand (BMP, JPEG, PNG, GIF ...).
// Pictures larger than the document limit are refused with a reason rather than decoded.
std::optional<Picture> DecodePictureFile(const std::string& path, std::string& error);

// Writes a bottom-up grid as the extension asks: .jpg/.jpeg JPEG (quality 92), .png PNG,
// anything else a 24-bit BMP. Alpha is never written. The file appears whole or not at all.
bool EncodePictureFile(const PixelGrid& grid, const std::string& path, std::string& error);

// The name filter of the open dialogs: the bitmap and JPEG entries first, then PNG and
// every other format the installed readers know.
std::string OpenDialogFilter();
std::string SaveDialogFilter();
