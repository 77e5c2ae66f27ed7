/*
 * Turns one line of text into a coverage mask. Qt lays the text out and paints it white on a black
 * greyscale image, and each grey byte becomes the coverage of the matching mask pixel.
 */
#include "window/TextRaster.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

bool RasteriseText(const TextStyle& style, const std::string& text, CoverageMask& coverage)
{
    const QString line = QString::fromStdString(text);
    if (line.isEmpty()) return false;
    QFont font(QString::fromStdString(style.Family));
    font.setPixelSize(std::clamp(style.Size, MinimumTextSize, MaximumTextSize));
    font.setBold(style.Bold);
    font.setItalic(style.Italic);
    font.setStyleStrategy(style.Antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    const QFontMetrics metrics(font);
    // The line's box, widened to whatever the glyphs reach beyond their advance.
    const QRect box = QRect(0, -metrics.ascent(), std::max(1, metrics.horizontalAdvance(line)), metrics.height())
                          .united(metrics.boundingRect(line));
    QImage glyphs(box.size(), QImage::Format_Grayscale8);
    glyphs.fill(0);
    {
        QPainter painter(&glyphs);
        painter.setRenderHint(QPainter::TextAntialiasing, style.Antialias);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // drawText puts the baseline at the given y, so shifting by -box.top() (at least the
        // ascent) lands the baseline inside the image, and -box.left() makes room for glyphs that
        // reach left of the pen's start.
        painter.drawText(-box.left(), -box.top(), line);
    }
    const int width = glyphs.width(), height = glyphs.height();
    coverage.Reset(PixelRect{0, 0, width - 1, height - 1});
    for (int row = 0; row < height; ++row) {
        const uchar* grey = glyphs.constScanLine(row);
        // Image rows run from the top and mask rows from the bottom, so image row 0 fills mask row
        // height-1; in a 20-pixel box, image row 5 lands on mask row 14.
        std::copy_n(grey, width, &coverage.Cover[coverage.Index(0, height - 1 - row)]);
    }
    return true;
}
