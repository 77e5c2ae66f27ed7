/*
 * A Qt widget that shows the composed picture and draws short-lived marks over it, and turns mouse
 * and wheel input into signals. ComposeFrame paints the grid, scaled and flipped, into a
 * canvas-sized FrameImage, records where the picture landed and in how many pixels, then stripes
 * the selection overlay over it. paintEvent copies the damaged part of FrameImage and draws on
 * top, in this order, the preview mapped through that recorded placement, the green region outline
 * and the brush footprint. Pointer tracking and FootprintRect limit the repaints around the
 * footprint to its neighbourhood.
 */
#include "app/ui/CanvasWidget.h"

#include "app/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

// Diagonal stripes, dark and light, both half see-through: they show on any colour.
const QImage& VeilPattern()
{
    // Built once, on first use. Along each diagonal the period is 8: (x+y)&7 below 4 is dark, so
    // (1,2) gives 3 and is dark, while (2,3) gives 5 and is light.
    static const QImage pattern = [] {
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.setPixelColor(x, y, ((x + y) & 7) < 4 ? QColor(20, 30, 90, 150) : QColor(255, 255, 255, 120));
        return image;
    }();
    return pattern;
}

}  // namespace

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName("Back");
    // The widget paints all of its own pixels, so Qt skips clearing the background; paintEvent
    // fills grey first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive even with no button held, so the footprint can follow the pointer.
    setMouseTracking(true);
}

void CanvasWidget::ComposeFrame(const PixelGrid& grid, const BitmapHeader& header, const FramePlacement& where)
{
    // The frame is reallocated only when the widget's size changes.
    if (FrameImage.size() != size()) FrameImage = QImage(size(), QImage::Format_RGB32);
    FrameImage.fill(CanvasGrey);
    // Nothing is drawn for an empty grid or a zero size, and PictureOnCanvas is cleared so
    // paintEvent skips the preview.
    if (!grid.Empty() && header.biWidth > 0 && header.biHeight > 0 && where.Width > 0 && where.Height > 0) {
        // Wraps the grid's memory for the length of this call only; no copy is made.
        const QImage view(reinterpret_cast<const uchar*>(grid.Data()), header.biWidth, header.biHeight,
                          header.biWidth * 4, QImage::Format_RGB32);
        QPainter painter(&FrameImage);
        // With smoothing off, zoomed pixels stay sharp squares.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The grid is bottom-up: draw it through a vertical flip.
        painter.translate(where.Left, double(where.Top) + where.Height);
        // The origin is moved to the bottom edge and y is scaled negatively. With Top 10 and
        // Height 200, grid row 0 lands at canvas y 210 and the last row lands at 10.
        painter.scale(double(where.Width) / header.biWidth, -double(where.Height) / header.biHeight);
        painter.drawImage(QPointF(0, 0), view);
        painter.end();
        // paintEvent uses this rectangle and the pixel size to map PreviewArea, which is in
        // picture pixels, onto the canvas.
        PictureOnCanvas = QRectF(where.Left, where.Top, where.Width, where.Height);
        PicturePixels = QSizeF(header.biWidth, header.biHeight);
        // An overlay whose size differs from the grid is ignored.
        if (Overlay && !Overlay->Empty() && Overlay->Size() == grid.Size()) DrawOverlay(header, where);
    } else {
        PictureOnCanvas = QRectF();
    }
    update();
    emit FrameComposed();
}

void CanvasWidget::ShowPreview(const QImage& image, const QRectF& area)
{
    // The preview is stored and drawn at the next paint; FrameImage is left untouched.
    PreviewImage = image;
    PreviewArea = area;
    update();
}

void CanvasWidget::ClearPreview()
{
    PreviewImage = QImage();
    update();
}

void CanvasWidget::DrawOverlay(const BitmapHeader& header, const FramePlacement& where)
{
    // The overlay's opacity, scaled onto a canvas-sized veil, cuts the stripes out; only the
    // part of the picture on the canvas is worked on.
    const QRect target = QRect(where.Left, where.Top, where.Width, where.Height).intersected(FrameImage.rect());
    if (target.isEmpty()) return;
    // The veil covers only the visible part of the picture and starts fully transparent.
    QImage veil(target.size(), QImage::Format_ARGB32_Premultiplied);
    veil.fill(Qt::transparent);
    const QImage view(reinterpret_cast<const uchar*>(Overlay->Data()), header.biWidth, header.biHeight,
                      header.biWidth * 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&veil);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.save();
    // The same bottom-up flip as ComposeFrame, shifted so that canvas coordinates become veil
    // coordinates.
    painter.translate(where.Left - target.left(), double(where.Top - target.top()) + where.Height);
    painter.scale(double(where.Width) / header.biWidth, -double(where.Height) / header.biHeight);
    painter.drawImage(QPointF(0, 0), view);
    painter.restore();
    // SourceIn keeps the stripes only where the overlay has alpha, weighted by it; where the
    // overlay is transparent, the veil stays clear.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The stripes are anchored to the canvas, so they line up the same way wherever the target
    // rectangle starts.
    painter.setBrushOrigin(-target.left(), -target.top());
    painter.fillRect(veil.rect(), QBrush(VeilPattern()));
    painter.end();
    QPainter(&FrameImage).drawImage(target.topLeft(), veil);
}

void CanvasWidget::SetFootprint(FootprintShape shape, double side)
{
    // The old rectangle is taken before the change, so the union repaints both the old footprint
    // and the new one.
    const QRect old = FootprintRect();
    Footprint = shape;
    FootprintAcross = side;
    update(old.united(FootprintRect()));
}

QRect CanvasWidget::FootprintRect() const
{
    if (!PointerInside || FootprintAcross <= 0) return {};
    // The margin of 2 covers the outer ring, which grows by 1, and antialiasing. For side 5:
    // ceil(2.5) = 3, half = 5, giving a 12 by 12 box starting 5 pixels left of and above the
    // pointer.
    const int half = static_cast<int>(std::ceil(FootprintAcross / 2)) + 2;
    return QRect(QPoint(int(Pointer.x()) - half, int(Pointer.y()) - half), QSize(2 * half + 2, 2 * half + 2));
}

// Only a repaint is asked for; no state changes.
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
        // The whole widget is filled grey, then only the damaged part of the frame is copied over
        // it.
        painter.fillRect(rect(), CanvasGrey);
        painter.drawImage(event->rect(), FrameImage, event->rect());
    }
    if (!PreviewImage.isNull() && !PictureOnCanvas.isEmpty()) {
        // Canvas pixels per picture pixel. A picture 100 wide shown 300 wide gives sx 3, so a
        // PreviewArea left of 10 lands 30 pixels into the picture.
        const double sx = PictureOnCanvas.width() / PicturePixels.width();
        const double sy = PictureOnCanvas.height() / PicturePixels.height();
        const QRectF target(PictureOnCanvas.left() + PreviewArea.left() * sx,
                            PictureOnCanvas.top() + PreviewArea.top() * sy, PreviewArea.width() * sx,
                            PreviewArea.height() * sy);
        painter.save();
        // Clipped so a preview never spills outside the picture.
        painter.setClipRect(PictureOnCanvas);
        painter.drawImage(target, PreviewImage);
        painter.restore();
    }
    if (OutlineVisible) {
        // The corners are in canvas coordinates and may come in either order; the four lines close
        // the box.
        const QPoint a = OutlineA, b = OutlineB;
        painter.setPen(QPen(QColor(0, 255, 0), 1));
        painter.drawLine(a.x(), a.y(), b.x(), a.y());  // SelTop
        painter.drawLine(a.x(), b.y(), b.x(), b.y());  // SelBot
        painter.drawLine(b.x(), a.y(), b.x(), b.y());  // SelRig
        painter.drawLine(a.x(), a.y(), a.x(), b.y());  // SelLef
    }
    if (PointerInside && FootprintAcross > 0) {
        // Two outlines, dark inside light, so the footprint shows on any colour.
        const QRectF box(Pointer.x() + 0.5 - FootprintAcross / 2, Pointer.y() + 0.5 - FootprintAcross / 2,
                         FootprintAcross, FootprintAcross);
        // Only circles are antialiased; square outlines stay on whole pixels.
        painter.setRenderHint(QPainter::Antialiasing, Footprint == FootprintShape::Circle);
        painter.setBrush(Qt::NoBrush);
        // The white ring is drawn one pixel outside the box and the black ring on it.
        for (const auto& [colour, grow] : {std::pair{QColor(255, 255, 255), 1.0}, std::pair{QColor(0, 0, 0), 0.0}}) {
            painter.setPen(QPen(colour, 1));
            const QRectF ring = box.adjusted(-grow, -grow, grow, grow);
            if (Footprint == FootprintShape::Circle)
                painter.drawEllipse(ring);
            else
                painter.drawRect(ring);
        }
    }
}

void CanvasWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // After a resize, the old frame stays at the top-left, with grey elsewhere, until the next
    // ComposeFrame.
    if (!FrameImage.isNull() && FrameImage.size() != size()) {
        QImage resized(size(), QImage::Format_RGB32);
        resized.fill(CanvasGrey);
        QPainter(&resized).drawImage(0, 0, FrameImage);
        FrameImage = resized;
    }
}

// Bit mask: left 1, right 2, middle 4, so left and middle together give 5. Press and release pass
// the one button that changed; moves pass every button held.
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
    // Repaints happen only while a footprint is shown; otherwise the pointer is only tracked.
    if (FootprintAcross > 0) {
        const QRect old = FootprintRect();
        Pointer = event->position();
        PointerInside = true;
        update(old.united(FootprintRect()));
    } else {
        Pointer = event->position();
        PointerInside = true;
    }
    emit MouseMove(ButtonValue(event->buttons()), float(event->position().x()), float(event->position().y()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    emit MouseUp(ButtonValue(event->button()), float(event->position().x()), float(event->position().y()));
}

void CanvasWidget::wheelEvent(QWheelEvent* event)
{
    const Qt::KeyboardModifiers keys = event->modifiers();
    // The angle deltas are in eighths of a degree, and Ctrl and Shift are passed as flags.
    // Accepting the event keeps it from reaching the parent.
    emit Wheel(event->angleDelta().x(), event->angleDelta().y(), keys & Qt::ControlModifier, keys & Qt::ShiftModifier,
               float(event->position().x()), float(event->position().y()));
    event->accept();
}

void CanvasWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // The old rectangle must be read while PointerInside is still true, since FootprintRect is
    // empty once the pointer is outside.
    const QRect old = FootprintRect();
    PointerInside = false;
    if (!old.isEmpty()) update(old);
    emit PointerLeft();
}
