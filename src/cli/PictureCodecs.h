#pragma once
#include "imageio/PictureCodecTable.h"

#include <string>
#include <system_error>

// The codec library beside this program, opened the first time a picture needs it (safe to
// call from several threads at once). nullptr, with the reason in error, when it cannot be
// opened; a plain bitmap is read and written without it.
const PictureCodecTable* LoadPictureCodecs(std::string& error);

// The folder of the running program, where its codec library and shipped filters lie; ""
// with the reason in error when it cannot be told.
std::string ProgramFolder(std::error_code& error);
inline std::string ProgramFolder()
{
    std::error_code error;
    return ProgramFolder(error);
}
