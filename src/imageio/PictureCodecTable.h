#pragma once
#include "imageio/PictureCodec.h"

// The picture codecs as the command-line tool reaches them: built into a library of their
// own that the tool opens only when a picture is not a plain bitmap, so that a bitmap run
// never loads Qt (starting Qt's libraries costs more than filtering a small picture).
struct PictureCodecTable {
    decltype(&DecodePictureFile) Decode;
    decltype(&EncodePictureFile) Encode;
    decltype(&ReadsPictureType) ReadsType;
};

// The library's file, beside the programs, and the function in it that hands out the table.
inline constexpr char PictureCodecLibraryFile[] = "pictavo-codecs.so";
inline constexpr char PictureCodecTableFunction[] = "PictavoPictureCodecs";
using PictureCodecTableGetter = const PictureCodecTable* (*)();
