#include "imageio/PictureCodec.h"

#include "files/FileReplacing.h"
#include "files/PictureFormats.h"
#include "document/PictureLimit.h"
#include "edits/PictureOrientation.h"
#include "document/PictureGrid.h"
#include "imageio/GifSizes.h"
#include "imageio/GridFile.h"
#include "imageio/OverWhite.h"
#include "imageio/PlainBitmap.h"
#include "imageio/WholeFile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QStringList>

#include <algorithm>
#include <new>

namespace {

// The file as the readers see it; once a decode is cancelled it reads no further, so the
// reader stops at its next read instead of decoding the rest.
class CancellableFile : public QFile {
public:
    CancellableFile(const QString& name, const std::atomic<bool>* cancel) : QFile(name), Cancel(cancel) {}

protected:
    qint64 readData(char* data, qint64 size) override
    {
        if (Cancel && Cancel->load()) return -1;
        return QFile::readData(data, size);
    }

private:
    const std::atomic<bool>* Cancel;
};

// The size the file declares. Qt's GIF reader reports the first frame's size but decodes
// onto the whole screen the file declares, which a file of a few bytes can make vast; a
// vast screen that its first frame hardly covers is refused (with the reason in refusal).
QSize DeclaredSize(const QString& name, QImageReader& reader, std::string& refusal)
{
    QSize size = reader.size();
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return size;
    const QByteArray head = file.read(GifHeadBytes);
    const std::optional<GifSizes> gif =
        ReadGifSizes(std::span(reinterpret_cast<const uint8_t*>(head.constData()), static_cast<size_t>(head.size())));
    if (!gif) return size;
    const QSize screen(gif->ScreenColumns, gif->ScreenRows);
    refusal = GifRefusal(*gif);
    return size.isValid() ? size.expandedTo(screen) : screen;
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
    return format == "bmp" ? BmpDataIsWhole(data) : JpegDataIsWhole(data) && JpegScansCanFillFrame(data) && JpegScanIsComplete(data);
}

// The decoded image as the core's colours, a band of rows at a time so that no second
// full-size copy is made; false when cancelled.
bool CopyColors(const QImage& image, Picture& picture, const DecodeOptions& options)
{
    constexpr int BandRows = 256;
    const bool alpha = image.hasAlphaChannel();
    const QImage::Format layout = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    for (int top = 0; top < picture.Rows; top += BandRows) {
        if (Cancelled(options)) return false;
        const int rows = std::min(BandRows, picture.Rows - top);
        const QImage band = image.format() == layout ? image : image.copy(0, top, picture.Columns, rows).convertToFormat(layout);
        if (band.isNull()) throw std::bad_alloc();
        const int first = image.format() == layout ? top : 0;
        for (int y = 0; y < rows; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(band.constScanLine(first + y));
            uint32_t* out = picture.Colors.data() + static_cast<size_t>(top + y) * picture.Columns;
            for (int x = 0; x < picture.Columns; ++x) {
                const QRgb c = line[x];
                int r = qRed(c), g = qGreen(c), b = qBlue(c);
                if (alpha && qAlpha(c) != 255) {
                    r = OverWhite(r, qAlpha(c));
                    g = OverWhite(g, qAlpha(c));
                    b = OverWhite(b, qAlpha(c));
                }
                out[x] = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
            }
        }
    }
    return true;
}

// The orientation tag the reader reports (EXIF in JPEG, TIFF's own ...) as its EXIF value.
int OrientationOf(const QImageReader& reader)
{
    switch (reader.transformation()) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
    }
}

// Why the file cannot be handed to a reader, or "" when it can.
std::string ReadableFileRefusal(const QFileInfo& info)
{
    if (!info.exists()) return "The file does not exist.";
    if (!info.isFile() || !info.isReadable()) return "The file cannot be read.";
    return {};
}

// Qt refuses allocations beyond its own limit (256 MB by default); ours is the largest
// picture a document holds. Set before any reader is asked anything: some readers allocate
// their canvas already when asked the size. Set once: pictures decode on a worker thread,
// and the limit is shared by all readers.
void HoldQtToOurPictureLimit()
{
    static const bool limitSet = [] {
        QImageReader::setAllocationLimit(static_cast<int>(LargestPictureMegabytes()));
        return true;
    }();
    (void)limitSet;
}

// Why the file must not be decoded, judged before anything is: a tiny file may claim a vast
// picture, or end before its picture does. "" when it may; `size` is what it declares.
std::string RefusalBeforeDecoding(const QString& name, QImageReader& reader, QSize& size, const DecodeOptions& options)
{
    std::string refusal;
    size = DeclaredSize(name, reader, refusal);
    if (size.isValid()) {
        std::string tooLarge = DeclaredSizeRefusal(size.width(), size.height(), options);
        if (!tooLarge.empty()) return tooLarge;
    }
    if (!refusal.empty()) return refusal;
    if (!FileIsWhole(name, reader.format())) return "The file ends before the picture does; it is incomplete.";
    return {};
}

// The core's colours in place of the RGB32 the reader wrote into the picture's own memory.
void RgbInPlace(ColorBuffer& colors)
{
    for (uint32_t& c : colors) c = uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16;
}

// The picture is decoded straight into the memory it is handed back in when the reader can:
// a BMP or JPEG of the size the header gave comes out as RGB32, and the reader then fills the
// image it is given rather than a new one, so the picture is held once, not twice. RGB32 has
// no alpha, so nothing needs compositing there. Otherwise `image` holds what the reader made
// and the picture is empty.
bool ReadIntoPicture(QImageReader& reader, QSize size, Picture& picture, QImage& image)
{
    if (size.isValid() && !size.isEmpty()) {
        picture.Colors.resize(static_cast<size_t>(size.width()) * size.height());
        image = QImage(reinterpret_cast<uchar*>(picture.Colors.data()), size.width(), size.height(), size.width() * 4,
                       QImage::Format_RGB32);
    }
    if (!reader.read(&image)) image = QImage();
    const bool inPlace = !image.isNull() && !picture.Colors.empty() &&
                         image.constBits() == reinterpret_cast<const uchar*>(picture.Colors.data());
    if (inPlace && image.format() == QImage::Format_RGB32 && image.width() == size.width() &&
        image.height() == size.height()) {
        picture.Columns = image.width();
        picture.Rows = image.height();
        image = QImage();
        RgbInPlace(picture.Colors);
        return true;
    }
    if (inPlace) image = image.copy();
    ColorBuffer().swap(picture.Colors);
    return false;
}

// Any picture through Qt's readers.
std::optional<Picture> DecodeWithQt(const std::string& path, std::string& error, const DecodeOptions& options)
{
    const QString name = QString::fromStdString(path);
    error = ReadableFileRefusal(QFileInfo(name));
    if (!error.empty()) return std::nullopt;
    CancellableFile file(name, options.Cancel);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "The file cannot be read.";
        return std::nullopt;
    }
    HoldQtToOurPictureLimit();
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    QSize size;
    error = RefusalBeforeDecoding(name, reader, size, options);
    if (!error.empty()) return std::nullopt;
    const auto cancelled = [&] {
        error = "Opening was cancelled.";
        return std::nullopt;
    };
    if (Cancelled(options)) return cancelled();
    // Photographs are stored as the sensor lay; the tag says how to turn them upright.
    const int orientation = OrientationOf(reader);
    try {
        Picture picture;
        QImage image;
        const bool inPlace = ReadIntoPicture(reader, size, picture, image);
        if (Cancelled(options)) return cancelled();
        if (!inPlace) {
            if (image.isNull()) {
                error = "It is not a picture in a format this program reads, or it is damaged (" +
                        reader.errorString().toStdString() + ").";
                return std::nullopt;
            }
            error = DeclaredSizeRefusal(image.width(), image.height(), options);
            if (!error.empty()) return std::nullopt;
            picture.Columns = image.width();
            picture.Rows = image.height();
            picture.Colors.resize(static_cast<size_t>(image.width()) * image.height());
            if (!CopyColors(image, picture, options)) return cancelled();
        }
        UprightPicture(picture, orientation);
        return picture;
    } catch (const std::bad_alloc&) {
        error = "There is not enough memory to open it.";
        return std::nullopt;
    }
}

// The formats Qt writes hold the colour profile through the picture's colour space; the
// pixels are the file's own and are not converted.
void KeepProfile(QImage& picture, const EncodeOptions& options)
{
    if (!options.Photo || options.Photo->Icc.empty()) return;
    const QByteArray profile(reinterpret_cast<const char*>(options.Photo->Icc.data()),
                             static_cast<qsizetype>(options.Photo->Icc.size()));
    const QColorSpace space = QColorSpace::fromIccProfile(profile);
    if (space.isValid()) picture.setColorSpace(space);
}

}  // namespace

std::optional<Picture> DecodePictureFile(const std::string& path, std::string& error, const DecodeOptions& options)
{
    std::optional<Picture> picture;
    if (ReadGridPicture(path, picture, options, error) != GridFileRead::NotThisKind) return picture;
    return DecodeWithQt(path, error, options);
}

bool DecodePictureGrid(const std::string& path, PixelGrid& grid, std::string& error, const DecodeOptions& options)
{
    switch (ReadGridFile(path, grid, OpenedAlpha, options, error)) {
    case GridFileRead::Done: return true;
    case GridFileRead::Failed: return false;
    case GridFileRead::NotThisKind: break;
    }
    const std::optional<Picture> picture = DecodeWithQt(path, error, options);
    if (!picture) return false;
    if (!GridFromPicture(*picture, grid)) {
        error = NoMemoryToOpenText;
        return false;
    }
    return true;
}

bool EncodePictureFile(const PixelGrid& grid, const std::string& path, std::string& error, const EncodeOptions& options)
{
    if (grid.Empty()) {
        error = "There is no picture to save.";
        return false;
    }
    if (std::string refusal = FormatSizeRefusal(path, grid.Columns, grid.Rows); !refusal.empty()) {
        error = std::move(refusal);
        return false;
    }
    if (WritesAsGridFile(path)) return WriteGridFile(grid, path, options, error);
    const std::string_view name = WritableFormatFor(path)->Writer;
    const QString format = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    // The grid's memory is the RGB32 layout already; the alpha byte is ignored by RGB32
    // and a 24-bit copy drops it for good.
    const QImage view(reinterpret_cast<const uchar*>(grid.Data()), grid.Columns, grid.Rows,
                      grid.Columns * 4, QImage::Format_RGB32);
    // One upright copy of the picture: RGB888, turned upright in place.
    QImage upright = view.convertToFormat(QImage::Format_RGB888);
    upright.mirror(false, true);
    KeepProfile(upright, options);
    if (upright.isNull()) {
        error = "There is not enough memory to save it.";
        return false;
    }

    // Encoded in memory and written by the core's checked writer: Qt's writers and
    // QSaveFile have reported success on a full disk.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.toLatin1());
    if (format == "webp") writer.setQuality(100);  // the highest quality is the lossless kind
    bool encoded = false;
    try {
        encoded = writer.write(upright);
    } catch (const std::bad_alloc&) {
        encoded = false;
    }
    if (!encoded) {
        error = "The picture could not be encoded (" + writer.errorString().toStdString() + ").";
        return false;
    }
    return WriteFileReplacing(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), error);
}

std::optional<Picture> ComposedPictureOf(const QImage& image)
{
    if (image.isNull() || !PictureFitsDocument(image.width(), image.height())) return std::nullopt;
    try {
        Picture picture;
        picture.Columns = image.width();
        picture.Rows = image.height();
        picture.Colors.resize(static_cast<size_t>(image.width()) * image.height());
        if (!CopyColors(image, picture, {})) return std::nullopt;
        return picture;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

bool ReadsPictureType(const std::string& extension)
{
    return QImageReader::supportedImageFormats().contains(QByteArray::fromStdString(extension));
}

std::string OpenDialogFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(format);
    patterns.removeDuplicates();
    return "All Pictures (" + patterns.join(' ').toStdString() + ");;" + SaveDialogFilter();
}

std::string SaveDialogFilter()
{
    std::string filter;
    for (const WritableFormat& format : WritablePictureFormats) {
        std::string patterns;
        std::string_view rest = format.Extensions;
        while (!rest.empty()) {
            const size_t space = rest.find(' ');
            patterns += (patterns.empty() ? "*." : " *.") + std::string(rest.substr(0, space));
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
        const std::string usual = patterns.substr(0, patterns.find(' '));
        if (!filter.empty()) filter += ";;";
        filter += std::string(format.Label) + " " + usual + " (" + patterns + ")";
    }
    return filter;
}
