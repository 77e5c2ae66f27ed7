#pragma once
// JPEG files as cameras write them: the pixels stored as the sensor lay, with an EXIF
// orientation tag saying how to turn them upright. The upright picture is 2 x 3 blocks of
// 16 x 16 pixels, each block its own colour.
#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTransform>

#include <string>

namespace oriented {

inline constexpr int Block = 16;

inline QRgb BlockColour(int column, int row)
{
    static const QRgb colours[3][2] = {{qRgb(230, 30, 30), qRgb(30, 200, 30)},
                                       {qRgb(30, 30, 230), qRgb(230, 230, 30)},
                                       {qRgb(30, 220, 220), qRgb(220, 30, 220)}};
    return colours[row][column];
}

inline QImage Upright()
{
    QImage image(2 * Block, 3 * Block, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, BlockColour(x / Block, y / Block));
    return image;
}

// What the camera stores for the upright picture under tag (1 to 8).
inline QImage Stored(int tag)
{
    const QImage up = Upright();
    switch (tag) {
    case 2: return up.mirrored(true, false);
    case 3: return up.mirrored(true, true);
    case 4: return up.mirrored(false, true);
    case 5: return up.transformed(QTransform(0, 1, 1, 0, 0, 0));  // transposed
    case 6: return up.transformed(QTransform().rotate(-90));       // shown a quarter turn clockwise
    case 7: return up.transformed(QTransform().rotate(-90)).mirrored(true, false);  // transverse
    case 8: return up.transformed(QTransform().rotate(90));
    default: return up;
    }
}

// A JPEG of the stored pixels with an EXIF block carrying the tag, right after the start marker.
inline bool WriteOrientedJpeg(const std::string& path, int tag)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!Stored(tag).save(&buffer, "JPEG", 100)) return false;
    const char tiff[] = {'M', 'M', 0, 42, 0, 0, 0, 8,               // big-endian, first directory at 8
                         0, 1,                                       // one entry
                         0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, char(tag), 0, 0,  // orientation, a short
                         0, 0, 0, 0};                                // no next directory
    QByteArray app1("Exif\0\0", 6);
    app1.append(tiff, sizeof tiff);
    QByteArray segment("\xFF\xE1", 2);
    const int length = static_cast<int>(app1.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(app1);
    jpeg.insert(2, segment);
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size();
}

}  // namespace oriented
