#pragma once
#include <string>

// Why a picture cannot be written under this name, or "" when it can: the name's extension
// is of a type the program reads but does not write (GIF, PPM ...), where writing would
// put bitmap bytes under a name that promises another type. A name without an extension,
// or with one no reader knows, is written as a bitmap; when the codecs cannot be loaded,
// only a bitmap's name or a name without an extension is taken.
std::string RefusedOutputName(const std::string& path);

// The extensions the program writes, for messages: "bmp, jpg, jpeg, png, tif, tiff, webp".
std::string WritableExtensionsText();
