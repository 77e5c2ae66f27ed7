/*
 * Draws the image blender's two strength samples with QPainter and converts between QImage and
 * Picture. A Picture's Colors run row by row, top row first, each packed with red in the lowest
 * byte, then green, then blue.
 */
#include "tools/ui/StrengthSamples.h"

#include "tools/Blending.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int Size = StrengthSampleSize;

}  // namespace

// A small landscape: sky, sun, two hills.
QImage DocumentSampleImage()
{
    QImage image(Size, Size, QImage::Format_RGB32);
    QPainter painter(&image);
    // A vertical gradient, dark blue at the top to pale blue at the bottom.
    QLinearGradient sky(0, 0, 0, Size);
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(1, QColor(170, 215, 250));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 220, 60));
    // The hills reach past the image's edges, and the painter clips them to the image.
    painter.drawEllipse(QPoint(24, 9), 5, 5);
    painter.setBrush(QColor(60, 150, 50));
    painter.drawEllipse(QPoint(8, 38), 20, 14);
    painter.setBrush(QColor(30, 110, 40));
    painter.drawEllipse(QPoint(30, 40), 16, 12);
    return image;
}

// Warm stripes with a white ring: unlike the landscape in every channel.
QImage BlendSampleImage()
{
    QImage image(Size, Size, QImage::Format_RGB32);
    image.fill(QColor(250, 160, 30));
    QPainter painter(&image);
    // Parallelogram stripes 4 pixels wide are drawn every 8 pixels, rising to the right. Starting
    // at -Size lets stripes that begin left of the image still cover its lower-left corner.
    for (int i = -Size; i < Size; i += 8) {
        QPainterPath stripe;
        stripe.moveTo(i, Size);
        stripe.lineTo(i + Size, 0);
        stripe.lineTo(i + Size + 4, 0);
        stripe.lineTo(i + 4, Size);
        painter.fillPath(stripe, QColor(200, 30, 60));
    }
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(QPoint(17, 17), 9, 9);
    return image;
}

Picture PictureFromImage(const QImage& image)
{
    // Converting first lets any input format be read the same way; alpha is dropped.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Picture picture;
    picture.Columns = rgb.width();
    picture.Rows = rgb.height();
    picture.Colors.reserve(static_cast<size_t>(picture.Columns) * picture.Rows);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            // The colour is packed as 0x00BBGGRR: a pure red becomes 0x000000FF.
            picture.Colors.push_back(uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16);
        }
    return picture;
}

QImage ImageFromPicture(const Picture& picture)
{
    QImage image(picture.Columns, picture.Rows, QImage::Format_RGB32);
    for (int y = 0; y < picture.Rows; ++y)
        for (int x = 0; x < picture.Columns; ++x) {
            // The value is unpacked with the same byte order that PictureFromImage packs.
            const auto c = static_cast<uint32_t>(picture.PixelAt(x, y));
            image.setPixel(x, y, qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)));
        }
    return image;
}
