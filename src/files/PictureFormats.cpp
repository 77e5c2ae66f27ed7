/*
 * Looks up a path's extension in WritablePictureFormats, the one table of formats Save writes, and
 * builds the other answers on that lookup. WritesAsPlainBitmap and WritesFormatOf tell whether a
 * name's own format is really written. WithWritableExtension adds a usual extension when none
 * matches. FormatSizeRefusal words the refusal when a picture is larger than a format's
 * LargestSide.
 */
#include "files/PictureFormats.h"

#include <string>

std::string PictureExtension(std::string_view path)
{
    // Searching for '/' as well means a dot in a folder name, as in "a.b/pic", gives no extension.
    const size_t dot = path.find_last_of("./");
    if (dot == std::string_view::npos || path[dot] != '.') return {};
    std::string extension(path.substr(dot + 1));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

const WritableFormat* WritableFormatFor(std::string_view path)
{
    const std::string extension = PictureExtension(path);
    if (extension.empty()) return nullptr;
    for (const WritableFormat& format : WritablePictureFormats) {
        std::string_view rest = format.Extensions;
        // Walks the space-separated list, so for "jpg jpeg" the name "x.jpeg" matches on the
        // second pass.
        while (!rest.empty()) {
            const size_t space = rest.find(' ');
            if (rest.substr(0, space) == extension) return &format;
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
    }
    return nullptr;
}

bool WritesAsPlainBitmap(std::string_view path)
{
    const WritableFormat* format = WritableFormatFor(path);
    return !format || format->Writer == "bmp";
}

bool WritesFormatOf(std::string_view path)
{
    const std::string extension = PictureExtension(path);
    // A dib name has no table entry, yet it counts, because the bitmap it falls back to is its own
    // format.
    return extension == "bmp" || extension == "dib" || !WritesAsPlainBitmap(path);
}

std::string WithWritableExtension(const std::string& path, std::string_view chosenExtension)
{
    if (WritableFormatFor(path)) return path;
    const WritableFormat* chosen = WritableFormatFor("." + std::string(chosenExtension));
    const std::string_view extensions = (chosen ? *chosen : WritablePictureFormats[0]).Extensions;
    const std::string usual(extensions.substr(0, extensions.find(' ')));
    // A trailing dot is reused: "pic." becomes "pic.bmp", not "pic..bmp".
    return path + (!path.empty() && path.back() == '.' ? "" : ".") + usual;
}

std::string FormatSizeRefusal(std::string_view path, int64_t columns, int64_t rows, std::string_view be)
{
    const WritableFormat* format = WritableFormatFor(path);
    if (!format || format->LargestSide == 0 || (columns <= format->LargestSide && rows <= format->LargestSide))
        return {};
    std::string name(format->Name);
    // Turns "a JPEG file" into "A JPEG file"; a 70000 x 100 picture named as a jpg then gets "A
    // JPEG file can hold at most 65,500 pixels a side...".
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name + " can hold at most " + std::string(format->LargestSideText) + " pixels a side, and the picture " +
           std::string(be) + " " + std::to_string(columns) + " x " + std::to_string(rows) + " pixels.";
}
