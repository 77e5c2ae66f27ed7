/*
 * Decides whether a picture may be written under an output name, and lists the writable extensions
 * for its messages. The codec library is loaded only when a name has an extension that the writer
 * does not handle.
 */
#include "cli/OutputFormat.h"

#include "files/PictureFormats.h"
#include "cli/PictureCodecs.h"

std::string WritableExtensionsText()
{
    std::string text;
    for (const WritableFormat& format : WritablePictureFormats) {
        if (!text.empty()) text += ", ";
        // Spaces between one format's extensions become ", ", so the extensions of all formats
        // join into one comma-separated list.
        for (char c : format.Extensions) text += c == ' ' ? std::string(", ") : std::string(1, c);
    }
    return text;
}

std::string RefusedOutputName(const std::string& path)
{
    if (WritesFormatOf(path)) return {};
    const std::string suffix = PictureExtension(path);
    if (suffix.empty()) return {};
    std::string error;
    const PictureCodecTable* codecs = LoadPictureCodecs(error);
    // Without the codecs nobody can tell whether the name promises another type.
    if (!codecs) return "cannot write " + path + ": " + error;
    if (!codecs->ReadsType(suffix)) return {};
    return "cannot write " + path + ": pictures of the type " + suffix +
           " are read but not written; name the output with one of " + WritableExtensionsText();
}
