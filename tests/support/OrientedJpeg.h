#pragma once
// JPEG files as cameras write them: the pixels stored as the sensor lay, with an EXIF
// orientation tag saying how to turn them upright. The upright picture is 2 x 3 blocks of
// 16 x 16 pixels, each block its own colour.
#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTransform>

#include <initializer_list>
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

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int v : values) bytes.append(char(v & 0xFF));
    return bytes;
}

// A marker segment: the marker, its length and the bytes.
inline QByteArray Segment(int marker, const QByteArray& bytes)
{
    const int length = static_cast<int>(bytes.size()) + 2;
    return Bytes({0xFF, marker, length >> 8, length}) + bytes;
}

// An APP1 segment with an EXIF block whose only entry is the orientation tag, stored as a
// SHORT (type 3, as defined) or a LONG (type 4), in either byte order.
inline QByteArray ExifSegment(int tag, bool littleEndian = false, int type = 3)
{
    const auto u16 = [&](int v) {
        return littleEndian ? Bytes({v, v >> 8}) : Bytes({v >> 8, v});
    };
    const auto u32 = [&](int v) { return littleEndian ? u16(v & 0xFFFF) + u16(v >> 16) : u16(v >> 16) + u16(v & 0xFFFF); };
    QByteArray app1("Exif\0\0", 6);
    app1 += littleEndian ? "II" : "MM";
    app1 += u16(42) + u32(8);  // the first directory right after this header
    app1 += u16(1);           // one entry
    app1 += u16(0x0112) + u16(type) + u32(1) + (type == 3 ? u16(tag) + u16(0) : u32(tag));
    app1 += u32(0);  // no next directory
    return Segment(0xE1, app1);
}

// A JPEG of the picture with the segments put right after the start marker, in order.
inline bool WriteJpegWithSegments(const std::string& path, const QImage& picture, const QByteArray& segments)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPEG", 100)) return false;
    jpeg.insert(2, segments);
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size();
}

// A JPEG of the stored pixels with an EXIF block carrying the tag, right after the start marker.
inline bool WriteOrientedJpeg(const std::string& path, int tag)
{
    return WriteJpegWithSegments(path, Stored(tag), ExifSegment(tag));
}

}  // namespace oriented
