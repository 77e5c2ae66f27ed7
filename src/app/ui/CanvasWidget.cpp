#include "app/ui/CanvasWidget.h"

#include "app/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName("Back");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void CanvasWidget::ComposeFrame(const PixelGrid& grid, const BitmapHeader& header, const FramePlacement& where)
{
    if (FrameImage.size() != size()) FrameImage = QImage(size(), QImage::Format_RGB32);
    FrameImage.fill(CanvasGrey);
    if (!grid.Empty() && header.biWidth > 0 && header.biHeight > 0 && where.Width > 0 && where.Height > 0) {
        // Wraps the grid's memory for the length of this call only; no copy is made.
        const QImage view(reinterpret_cast<const uchar*>(grid.Data()), header.biWidth, header.biHeight,
                          header.biWidth * 4, QImage::Format_RGB32);
        QPainter painter(&FrameImage);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The grid is bottom-up: draw it through a vertical flip.
        painter.translate(where.Left, double(where.Top) + where.Height);
        painter.scale(double(where.Width) / header.biWidth, -double(where.Height) / header.biHeight);
        painter.drawImage(QPointF(0, 0), view);
        PictureOnCanvas = QRectF(where.Left, where.Top, where.Width, where.Height);
        PicturePixels = QSizeF(header.biWidth, header.biHeight);
    } else {
        PictureOnCanvas = QRectF();
    }
    update();
    emit FrameComposed();
}

void CanvasWidget::ShowPreview(const QImage& image, const QRectF& area)
{
    PreviewImage = image;
    PreviewArea = area;
    update();
}

void CanvasWidget::ClearPreview()
{
    PreviewImage = QImage();
    update();
}

void CanvasWidget::ClearOverlay() { update(); }

void CanvasWidget::SetRegionOutline(bool visible, QPoint a, QPoint b)
{
    OutlineVisible = visible;
    OutlineA = a;
    OutlineB = b;
    update();
}

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (FrameImage.isNull())
        painter.fillRect(event->rect(), CanvasGrey);
    else {
        painter.fillRect(rect(), CanvasGrey);
        painter.drawImage(event->rect(), FrameImage, event->rect());
    }
    if (!PreviewImage.isNull() && !PictureOnCanvas.isEmpty()) {
        const double sx = PictureOnCanvas.width() / PicturePixels.width();
        const double sy = PictureOnCanvas.height() / PicturePixels.height();
        const QRectF target(PictureOnCanvas.left() + PreviewArea.left() * sx,
                            PictureOnCanvas.top() + PreviewArea.top() * sy, PreviewArea.width() * sx,
                            PreviewArea.height() * sy);
        painter.save();
        painter.setClipRect(PictureOnCanvas);
        painter.drawImage(target, PreviewImage);
        painter.restore();
    }
    if (OutlineVisible) {
        const QPoint a = OutlineA, b = OutlineB;
        painter.setPen(QPen(QColor(0, 255, 0), 1));
        painter.drawLine(a.x(), a.y(), b.x(), a.y());  // SelTop
        painter.drawLine(a.x(), b.y(), b.x(), b.y());  // SelBot
        painter.drawLine(b.x(), a.y(), b.x(), b.y());  // SelRig
        painter.drawLine(a.x(), a.y(), a.x(), b.y());  // SelLef
    }
}

void CanvasWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!FrameImage.isNull() && FrameImage.size() != size()) {
        QImage resized(size(), QImage::Format_RGB32);
        resized.fill(CanvasGrey);
        QPainter(&resized).drawImage(0, 0, FrameImage);
        FrameImage = resized;
    }
}

int ButtonValue(Qt::MouseButtons buttons)
{
    int value = 0;
    if (buttons & Qt::LeftButton) value |= 1;
    if (buttons & Qt::RightButton) value |= 2;
    if (buttons & Qt::MiddleButton) value |= 4;
    return value;
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(ButtonValue(event->button()), float(event->position().x()), float(event->position().y()));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove(ButtonValue(event->buttons()), float(event->position().x()), float(event->position().y()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    emit MouseUp(ButtonValue(event->button()), float(event->position().x()), float(event->position().y()));
}
