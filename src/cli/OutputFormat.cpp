#include "cli/OutputFormat.h"

#include "app/PictureFormats.h"
#include "imageio/PictureCodec.h"

#include <QByteArray>
#include <QFileInfo>
#include <QImageReader>

std::string WritableExtensionsText()
{
    std::string text;
    for (const WritableFormat& format : WritablePictureFormats) {
        if (!text.empty()) text += ", ";
        for (char c : format.Extensions) text += c == ' ' ? std::string(", ") : std::string(1, c);
    }
    return text;
}

std::string RefusedOutputName(const std::string& path)
{
    if (WritesFormatOf(path)) return {};
    const QByteArray suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower().toLatin1();
    if (suffix.isEmpty() || !QImageReader::supportedImageFormats().contains(suffix)) return {};
    return "cannot write " + path + ": pictures of the type " + suffix.toStdString() +
           " are read but not written; name the output with one of " + WritableExtensionsText();
}
