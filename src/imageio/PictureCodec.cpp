#include "imageio/PictureCodec.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringList>

namespace {

QString FormatForPath(const std::string& path)
{
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == "jpg" || suffix == "jpeg") return "jpg";
    if (suffix == "png") return "png";
    return "bmp";
}

}  // namespace

std::optional<Picture> DecodePictureFile(const std::string& path, std::string& error)
{
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid() && int64_t{size.width()} * size.height() > PixelGrid::MaxCells) {
        error = "The picture is too large to open.";
        return std::nullopt;
    }
    // Qt refuses allocations beyond its own limit (256 MB by default); ours is the grid limit.
    QImageReader::setAllocationLimit(int(PixelGrid::MaxCells * 4 / (1024 * 1024)) + 1);
    QImage image = reader.read();
    if (image.isNull()) {
        error = "The file could not be read as a picture: " + reader.errorString().toStdString();
        return std::nullopt;
    }
    if (int64_t{image.width()} * image.height() > PixelGrid::MaxCells) {
        error = "The picture is too large to open.";
        return std::nullopt;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    Picture picture;
    picture.Width = image.width();
    picture.Height = image.height();
    try {
        picture.Colors.resize(static_cast<size_t>(picture.Width) * picture.Height);
    } catch (const std::bad_alloc&) {
        error = "There is not enough memory to open the picture.";
        return std::nullopt;
    }
    for (int y = 0; y < picture.Height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint32_t* out = picture.Colors.data() + static_cast<size_t>(y) * picture.Width;
        for (int x = 0; x < picture.Width; ++x) {
            const QRgb c = line[x];
            out[x] = uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16;
        }
    }
    return picture;
}

bool EncodePictureFile(const PixelGrid& grid, const std::string& path, std::string& error)
{
    if (grid.Empty()) {
        error = "There is no picture to save.";
        return false;
    }
    // The grid's memory is the RGB32 layout already; the alpha byte is ignored by RGB32
    // and a 24-bit copy drops it for good.
    const QImage view(reinterpret_cast<const uchar*>(grid.Data()), grid.Columns, grid.Rows,
                      grid.Columns * 4, QImage::Format_RGB32);
    const QImage upright = view.mirrored(false, true).convertToFormat(QImage::Format_RGB888);
    const QString format = FormatForPath(path);

    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        error = "The file " + path + " could not be written: " + file.errorString().toStdString();
        return false;
    }
    QImageWriter writer(&file, format.toLatin1());
    if (format == "jpg") writer.setQuality(92);
    if (!writer.write(upright) || !file.commit()) {
        file.cancelWriting();
        error = "The file " + path + " could not be written: " + writer.errorString().toStdString();
        return false;
    }
    return true;
}

std::string OpenDialogFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(format);
    patterns.removeDuplicates();
    return "Bitmap Files *.bmp (*.bmp);;JPEG Images *.jpg (*.jpg *.jpeg);;PNG Images *.png (*.png);;"
           "All Pictures (" + patterns.join(' ').toStdString() + ")";
}

std::string SaveDialogFilter()
{
    return "Bitmap Files *.bmp (*.bmp);;JPEG Images *.jpg (*.jpg *.jpeg);;PNG Images *.png (*.png)";
}
