#include "imageio/PictureCodec.h"

#include "imageio/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringList>

#include <new>

namespace {

QString FormatForPath(const std::string& path)
{
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == "jpg" || suffix == "jpeg") return "jpg";
    if (suffix == "png") return "png";
    return "bmp";
}

bool TooLarge(int64_t width, int64_t height) { return width * height > PixelGrid::MaxCells; }

std::string SizeText(int64_t width, int64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

bool FileIsWhole(const QString& name, const QByteArray& format)
{
    if (format != "bmp" && format != "jpeg") return true;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return true;
    // Mapped rather than read, so a large picture is not held twice.
    const uchar* bytes = file.map(0, file.size());
    if (!bytes) return true;
    const std::span<const uint8_t> data(bytes, static_cast<size_t>(file.size()));
    return format == "bmp" ? BmpDataIsWhole(data) : JpegDataIsWhole(data);
}

}  // namespace

std::optional<Picture> DecodePictureFile(const std::string& path, std::string& error)
{
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.exists()) {
        error = "The file does not exist.";
        return std::nullopt;
    }
    if (!info.isFile() || !info.isReadable()) {
        error = "The file cannot be read.";
        return std::nullopt;
    }
    QImageReader reader(name);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid() && TooLarge(size.width(), size.height())) {
        error = "The picture is too large to open (" + SizeText(size.width(), size.height()) + ").";
        return std::nullopt;
    }
    if (!FileIsWhole(name, reader.format())) {
        error = "The file ends before the picture does; it is incomplete.";
        return std::nullopt;
    }
    // Qt refuses allocations beyond its own limit (256 MB by default); ours is the grid limit.
    // Set once: pictures decode on a worker thread, and the limit is shared by all readers.
    static const bool limitSet = [] {
        QImageReader::setAllocationLimit(int(PixelGrid::MaxCells * 4 / (1024 * 1024)) + 1);
        return true;
    }();
    (void)limitSet;
    // The picture is decoded straight into the memory it is handed back in when the reader
    // can: a BMP or JPEG of the size the header gave comes out as RGB32, and the reader then
    // fills the image it is given rather than a new one, so the picture is held once, not twice.
    Picture picture;
    QImage image;
    try {
        if (size.isValid() && !size.isEmpty()) {
            picture.Colors.resize(static_cast<size_t>(size.width()) * size.height());
            image = QImage(reinterpret_cast<uchar*>(picture.Colors.data()), size.width(), size.height(),
                           size.width() * 4, QImage::Format_RGB32);
        }
        if (!reader.read(&image)) image = QImage();
    } catch (const std::bad_alloc&) {
        image = QImage();
    }
    if (!image.isNull() && image.format() == QImage::Format_RGB32 && !picture.Colors.empty() &&
        image.constBits() == reinterpret_cast<const uchar*>(picture.Colors.data()) &&
        image.width() == size.width() && image.height() == size.height()) {
        picture.Width = image.width();
        picture.Height = image.height();
        image = QImage();
        for (uint32_t& c : picture.Colors)
            c = uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16;
        return picture;
    }
    if (!picture.Colors.empty() && image.constBits() == reinterpret_cast<const uchar*>(picture.Colors.data()))
        image = image.copy();
    std::vector<uint32_t>().swap(picture.Colors);
    if (image.isNull()) {
        error = "It is not a picture in a format this program reads, or it is damaged (" +
                reader.errorString().toStdString() + ").";
        return std::nullopt;
    }
    if (TooLarge(image.width(), image.height())) {
        error = "The picture is too large to open (" + SizeText(image.width(), image.height()) + ").";
        return std::nullopt;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    bool allocated = !image.isNull();
    try {
        if (allocated) picture.Colors.resize(static_cast<size_t>(image.width()) * image.height());
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated) {
        error = "There is not enough memory to open it.";
        return std::nullopt;
    }
    picture.Width = image.width();
    picture.Height = image.height();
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
    const QString format = FormatForPath(path);
    // One upright copy of the picture, not two: the bitmap writer turns RGB32 into 24-bit
    // rows itself (and would convert anything else to RGB32 first); the others take RGB888,
    // turned upright in place.
    QImage upright = format == "bmp" ? view.mirrored(false, true) : view.convertToFormat(QImage::Format_RGB888);
    if (format != "bmp") upright.mirror(false, true);
    if (upright.isNull()) {
        error = "There is not enough memory to save it.";
        return false;
    }

    // Written beside the target and renamed over it, so an old file survives a failure.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        error = "The file could not be created (" + file.errorString().toStdString() + ").";
        return false;
    }
    QImageWriter writer(&file, format.toLatin1());
    if (format == "jpg") writer.setQuality(92);
    if (!writer.write(upright)) {
        file.cancelWriting();
        error = "The picture could not be written (" + writer.errorString().toStdString() + ").";
        return false;
    }
    if (!file.commit()) {
        error = "The file could not be written (" + file.errorString().toStdString() + ").";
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
