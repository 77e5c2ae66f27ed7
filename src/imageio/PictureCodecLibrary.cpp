// The entry of the codec library the command-line tool opens on demand; built into that
// library only, not into pictavo_imageio.
#include "imageio/PictureCodecTable.h"

extern "C" __attribute__((visibility("default"))) const PictureCodecTable* PictavoPictureCodecs()
{
    static constexpr PictureCodecTable table{&DecodePictureFile, &EncodePictureFile, &ReadsPictureType};
    return &table;
}
