/*
 * CanvasWidget composes each frame into an off-screen RGB32 image and repaints from it, then draws
 * the filter preview layer, the blender's region lines, the marching selection outline and the
 * tool footprint over it at paint time. ComposeFrame fills FrameColumns and FrameRows, which map
 * each canvas pixel to a picture pixel. LayPreviewOverFrame reuses those tables, so a preview
 * follows whatever view the last frame used. While a profile conversion exists, ShownSource and
 * ShownConverted remember per canvas pixel what was last shown, so each frame converts only the
 * changed stretch of each row. Mouse, wheel and leave events go out as signals, with buttons
 * packed by ButtonValue.
 */
#include "window/CanvasWidget.h"

#include "state/View.h"
#include "window/Theme.h"
#include "imageio/ProfileConversion.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Diagonal stripes, dark and light, both half see-through: they show on any colour.
const QImage& VeilPattern()
{
    // Built once, on first use. The sum (x + y) picks the band, so stripes run diagonally, four
    // pixels dark then four light: (1, 2) sums to 3 and is dark, (3, 2) sums to 5 and is light.
    // The period of 8 lets the tile repeat without a seam.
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
    // paintEvent fills every pixel it is asked for, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // A click on the canvas takes the keys back from a strip's field, for the tools' letters.
    setFocusPolicy(Qt::ClickFocus);
    // The phase runs 0 to 7, one full dash plus gap (4 + 4), so the pattern loops.
    // SetSelectionOutline starts the timer; it is not started here.
    Marching.setInterval(120);
    connect(&Marching, &QTimer::timeout, this, [this] {
        DashPhase = (DashPhase + 1) % 8;
        update();
    });
}

void CanvasWidget::SetSelectionOutline(const std::vector<OutlineEdge>& edges, const std::vector<ShapePoint>& dragged)
{
    // An unchanged outline returns early, leaving the timer and the repaint alone. Dragged points
    // are compared by X and Y only.
    if (edges == OutlineEdges && dragged.size() == DraggedShape.size() &&
        std::equal(dragged.begin(), dragged.end(), DraggedShape.begin(),
                   [](const ShapePoint& a, const ShapePoint& b) { return a.X == b.X && a.Y == b.Y; }))
        return;
    OutlineEdges = edges;
    DraggedShape = dragged;
    // The timer runs only while something is outlined, and a running timer is not restarted.
    if (SelectionOutlineShown() && !Marching.isActive()) Marching.start();
    if (!SelectionOutlineShown()) Marching.stop();
    update();
}

void CanvasWidget::DrawSelectionOutline(QPainter& painter) const
{
    if (!SelectionOutlineShown() || PictureOnCanvas.isEmpty() || PicturePixels.isEmpty()) return;
    // Canvas pixels per picture pixel: 400 canvas pixels showing 100 picture columns give sx = 4.
    const double sx = PictureOnCanvas.width() / PicturePixels.width(), sy = PictureOnCanvas.height() / PicturePixels.height();
    const auto place = [&](double x, double y) {
        // Picture y counts from the bottom, so y = height lands on the picture's top edge.
        return QPointF(PictureOnCanvas.left() + x * sx, PictureOnCanvas.top() + (PicturePixels.height() - y) * sy);
    };
    QVector<QLineF> lines;
    lines.reserve(int(OutlineEdges.size() + DraggedShape.size()));
    // Edges wholly off the canvas, with a 2-pixel margin, are dropped, so a large selection at
    // high zoom draws only what shows. The dragged shape is always drawn whole.
    const QRectF seen = QRectF(rect()).adjusted(-2, -2, 2, 2);
    for (const OutlineEdge& e : OutlineEdges) {
        const QLineF line(place(e.X0, e.Y0), place(e.X1, e.Y1));
        if (seen.intersects(QRectF(line.p1(), line.p2()).normalized().adjusted(-1, -1, 1, 1))) lines.push_back(line);
    }
    for (size_t i = 0; i < DraggedShape.size(); ++i) {
        // The shape is closed by joining the last point to the first; a single point gives a
        // zero-length line.
        const ShapePoint a = DraggedShape[i], b = DraggedShape[(i + 1) % DraggedShape.size()];
        lines.push_back(QLineF(place(a.X, a.Y), place(b.X, b.Y)));
    }
    // White under black dashes that march: it shows on any colour.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLines(lines);
    QPen dashes(Qt::black, 1);
    dashes.setDashPattern({4, 4});
    dashes.setDashOffset(DashPhase);
    painter.setPen(dashes);
    painter.drawLines(lines);
}

void CanvasWidget::ComposeFrame(const PixelGrid& grid, const BitmapHeader& header, const FramePlacement& where)
{
    // The image is reallocated only when the size changes. A new size makes the per-pixel colour
    // caches meaningless, because they are indexed by canvas position.
    if (FrameImage.size() != size()) {
        FrameImage = QImage(size(), QImage::Format_RGB32);
        ForgetShownColours();
    }
    FrameImage.fill(CanvasGrey);
    // -1 marks canvas pixels that show no picture pixel; they stay grey.
    FrameColumns.assign(static_cast<size_t>(width()), -1);
    FrameRows.assign(static_cast<size_t>(height()), -1);
    // resizeEvent already resizes FrameImage, so the check above misses a resize; this catches
    // caches left at the old size.
    if (Conversion && ShownSource.size() != FrameColumns.size() * FrameRows.size()) ForgetShownColours();
    // The grid may hold more rows than the header; only the first biHeight rows are read. If any
    // check fails, PictureOnCanvas becomes empty and no selection outline is drawn.
    if (!grid.Empty() && header.biWidth > 0 && header.biHeight > 0 && where.Width > 0 && where.Height > 0 &&
        grid.Columns == header.biWidth && grid.Rows >= header.biHeight) {
        // Straight from the grid's memory, bottom-up rows flipped upright; one rule picks
        // the pixel each canvas pixel shows, the same rule the previews use.
        const int64_t x0 = std::max<int64_t>(0, where.Left), x1 = std::min<int64_t>(width(), int64_t{where.Left} + where.Width);
        const int64_t y0 = std::max<int64_t>(0, where.Top), y1 = std::min<int64_t>(height(), int64_t{where.Top} + where.Height);
        // The offset is taken from where.Left, so a picture partly off the canvas still maps each
        // visible column correctly.
        for (int64_t cx = x0; cx < x1; ++cx) FrameColumns[cx] = DrawnPixelIndex(cx - where.Left, header.biWidth, where.Width);
        for (int64_t cy = y0; cy < y1; ++cy)
            FrameRows[cy] = header.biHeight - 1 - DrawnPixelIndex(cy - where.Top, header.biHeight, where.Height);
        const auto* pixels = reinterpret_cast<const uint32_t*>(grid.Data());
        for (int64_t cy = y0; cy < y1; ++cy) {
            // Grid rows are biWidth 32-bit pixels with no padding, as the Columns == biWidth check
            // requires.
            const uint32_t* row = pixels + static_cast<size_t>(FrameRows[cy]) * static_cast<size_t>(header.biWidth);
            auto* out = reinterpret_cast<uint32_t*>(FrameImage.scanLine(static_cast<int>(cy)));
            // Each pixel is made opaque, as RGB32 expects 0xFF in the top byte.
            if (Conversion)
                GatherConvertedRow(row, out, cy, x0, x1);
            else
                for (int64_t cx = x0; cx < x1; ++cx) out[cx] = row[FrameColumns[cx]] | 0xFF000000u;
        }
        PictureOnCanvas = QRectF(where.Left, where.Top, where.Width, where.Height);
        PicturePixels = QSizeF(header.biWidth, header.biHeight);
        // The overlay is drawn only when it matches the grid's size.
        if (Overlay && !Overlay->Empty() && Overlay->Size() == grid.Size()) DrawOverlay(header, where);
    } else {
        PictureOnCanvas = QRectF();
    }
    // The preview is laid again on every frame, so it follows the new view.
    if (!PreviewSamples.isNull()) LayPreviewOverFrame();
    update();
    // Emitted after every compose, even when no picture was drawn.
    emit FrameComposed();
}

void CanvasWidget::UsePictureProfile(const std::vector<uint8_t>& picture)
{
    // Identical profile bytes keep the conversion and the cached colours.
    if (picture == PictureProfile) return;
    PictureProfile = picture;
    // While Conversion is empty, frames copy the grid's pixels straight.
    Conversion = ProfileConversion::Make(PictureProfile, DisplayProfile);
    ForgetShownColours();
}

void CanvasWidget::UseDisplayProfile(const std::vector<uint8_t>& display)
{
    if (display == DisplayProfile) return;
    DisplayProfile = display;
    Conversion = ProfileConversion::Make(PictureProfile, DisplayProfile);
    ForgetShownColours();
}

void CanvasWidget::ForgetShownColours()
{
    ShownSource.clear();
    ShownConverted.clear();
    // No gathered pixel is ever 0: each is made opaque before it is compared.
    if (Conversion) ShownSource.assign(static_cast<size_t>(width()) * static_cast<size_t>(height()), 0);
    ShownConverted.resize(ShownSource.size());
}

// Most frames show what the last one showed at most canvas pixels (a stroke changes a few,
// a redraw none): those are taken from the last frame, and only the stretch of the row from
// the first changed pixel to the last goes through the conversion.
void CanvasWidget::GatherConvertedRow(const uint32_t* row, uint32_t* out, int64_t cy, int64_t x0, int64_t x1)
{
    // Start of canvas row cy in the width × height caches; FrameColumns holds one entry per canvas
    // column.
    const size_t at = static_cast<size_t>(cy) * FrameColumns.size();
    uint32_t* source = ShownSource.data() + at;
    const uint32_t* converted = ShownConverted.data() + at;
    // first and last start crossed, so a row with no change leaves first > last.
    int64_t first = x1, last = x0 - 1;
    for (int64_t cx = x0; cx < x1; ++cx) {
        const uint32_t shown = row[FrameColumns[cx]] | 0xFF000000u;
        if (shown != source[cx]) {
            first = std::min(first, cx);
            last = cx;
            source[cx] = shown;
        }
        // Each pixel first gets its last converted value; the changed span is overwritten below.
        // Unchanged pixels inside the span are converted again: changes at 10 and 500 convert 491
        // pixels.
        out[cx] = converted[cx];
    }
    if (first > last) return;
    const size_t count = static_cast<size_t>(last + 1 - first);
    // The span is copied from the new source values, converted in place, then stored for the next
    // frame.
    std::memcpy(out + first, source + first, count * sizeof(uint32_t));
    Conversion->Apply(out + first, count);
    std::memcpy(ShownConverted.data() + at + first, out + first, count * sizeof(uint32_t));
}

void CanvasWidget::ShowPreview(const QImage& samples, std::vector<int32_t> columns, std::vector<int32_t> rows)
{
    PreviewSamples = samples;
    PreviewColumns = std::move(columns);
    PreviewRows = std::move(rows);
    LayPreviewOverFrame();
    update();
}

void CanvasWidget::ClearPreview()
{
    PreviewSamples = QImage();
    // PreviewFrame is dropped too, so paintEvent stops drawing it.
    PreviewFrame = QImage();
    update();
}

void CanvasWidget::LayPreviewOverFrame()
{
    // A fresh transparent layer; if the samples do not match the lists, it stays empty and nothing
    // shows.
    PreviewFrame = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    PreviewFrame.fill(Qt::transparent);
    if (PreviewSamples.width() != int(PreviewColumns.size()) || PreviewSamples.height() != int(PreviewRows.size())) return;
    const auto indexIn = [](const std::vector<int32_t>& list, int32_t value) {
        // Binary search over the ascending list; -1 when the picture pixel has no sample.
        const auto at = std::lower_bound(list.begin(), list.end(), value);
        return at != list.end() && *at == value ? int(at - list.begin()) : -1;
    };
    // The tables are those of the last frame, which a resize may have left smaller or larger.
    std::vector<int> sampleColumn(std::min<size_t>(FrameColumns.size(), size_t(PreviewFrame.width())), -1);
    for (size_t cx = 0; cx < sampleColumn.size(); ++cx)
        if (FrameColumns[cx] >= 0) sampleColumn[cx] = indexIn(PreviewColumns, FrameColumns[cx]);
    for (size_t cy = 0; cy < std::min<size_t>(FrameRows.size(), size_t(PreviewFrame.height())); ++cy) {
        const int j = FrameRows[cy] >= 0 ? indexIn(PreviewRows, FrameRows[cy]) : -1;
        if (j < 0) continue;
        // Both FrameRows and sample rows count from the bottom, so the found index names the
        // sample row directly.
        const auto* samples = reinterpret_cast<const uint32_t*>(PreviewSamples.constScanLine(j));
        auto* out = reinterpret_cast<uint32_t*>(PreviewFrame.scanLine(int(cy)));
        for (size_t cx = 0; cx < sampleColumn.size(); ++cx)
            if (sampleColumn[cx] >= 0) out[cx] = samples[sampleColumn[cx]] | 0xFF000000u;
    }
}

void CanvasWidget::DrawOverlay(const BitmapHeader& header, const FramePlacement& where)
{
    // The overlay's opacity, scaled onto a canvas-sized veil, cuts the stripes out; only the
    // part of the picture on the canvas is worked on.
    const QRect target = QRect(where.Left, where.Top, where.Width, where.Height).intersected(FrameImage.rect());
    if (target.isEmpty()) return;
    QImage veil(target.size(), QImage::Format_ARGB32_Premultiplied);
    veil.fill(Qt::transparent);
    // Wraps the overlay's memory in place; the wrapper lives only during this call.
    const QImage view(reinterpret_cast<const uchar*>(Overlay->Data()), header.biWidth, header.biHeight,
                      header.biWidth * 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&veil);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.save();
    // The origin moves to the picture's bottom edge, and the negative y scale flips the bottom-up
    // rows. With Top 10, Height 200 and target top 10, the origin sits at veil y 200.
    painter.translate(where.Left - target.left(), double(where.Top - target.top()) + where.Height);
    painter.scale(double(where.Width) / header.biWidth, -double(where.Height) / header.biHeight);
    painter.drawImage(QPointF(0, 0), view);
    painter.restore();
    // SourceIn keeps the stripes only where the overlay left alpha, scaled by it.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The brush origin is in canvas coordinates, so the stripes stay fixed on the canvas wherever
    // the target lies.
    painter.setBrushOrigin(-target.left(), -target.top());
    painter.fillRect(veil.rect(), QBrush(VeilPattern()));
    painter.end();
    QPainter(&FrameImage).drawImage(target.topLeft(), veil);
}

void CanvasWidget::SetFootprint(FootprintShape shape, double side)
{
    // The old rectangle is taken before the change, so both the old and new areas repaint.
    const QRect old = FootprintRect();
    Footprint = shape;
    FootprintAcross = side;
    update(old.united(FootprintRect()));
}

QRect CanvasWidget::FootprintRect() const
{
    if (!PointerInside || FootprintAcross <= 0) return {};
    // Half the side, rounded up, plus 2 for the outer ring. Side 9 gives half 7 and a 16 × 16
    // rectangle from the pointer minus 7.
    const int half = static_cast<int>(std::ceil(FootprintAcross / 2)) + 2;
    return QRect(QPoint(int(Pointer.x()) - half, int(Pointer.y()) - half), QSize(2 * half + 2, 2 * half + 2));
}

// This only schedules a repaint: the preview, region lines and outline are redrawn from their own
// kept state.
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
        // Only the exposed rectangle is copied from the frame.
        painter.drawImage(event->rect(), FrameImage, event->rect());
    }
    if (!PreviewFrame.isNull()) painter.drawImage(event->rect(), PreviewFrame, event->rect());
    if (OutlineVisible) {
        const QPoint a = OutlineA, b = OutlineB;
        painter.setPen(QPen(QColor(0, 255, 0), 1));
        // The lines join a and b, whichever corner each one is.
        painter.drawLine(a.x(), a.y(), b.x(), a.y());  // SelTop
        painter.drawLine(a.x(), b.y(), b.x(), b.y());  // SelBot
        painter.drawLine(b.x(), a.y(), b.x(), b.y());  // SelRig
        painter.drawLine(a.x(), a.y(), a.x(), b.y());  // SelLef
    }
    DrawSelectionOutline(painter);
    if (PointerInside && FootprintAcross > 0) {
        // Two outlines, dark inside light, so the footprint shows on any colour.
        const QRectF box(Pointer.x() + 0.5 - FootprintAcross / 2, Pointer.y() + 0.5 - FootprintAcross / 2,
                         FootprintAcross, FootprintAcross);
        // Antialiasing is on for the circle only, so the square's edges stay sharp.
        painter.setRenderHint(QPainter::Antialiasing, Footprint == FootprintShape::Circle);
        painter.setBrush(Qt::NoBrush);
        // The white ring is grown one pixel outside the black one.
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
    // The old content is kept at the top left, with grey filling the rest, until the next compose.
    // The tables and caches are left to ComposeFrame.
    if (!FrameImage.isNull() && FrameImage.size() != size()) {
        QImage resized(size(), QImage::Format_RGB32);
        resized.fill(CanvasGrey);
        QPainter(&resized).drawImage(0, 0, FrameImage);
        FrameImage = resized;
    }
}

// Left plus middle gives 5.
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
    Shift = event->modifiers().testFlag(Qt::ShiftModifier);
    // A press reports only the button that changed; a move reports every button held.
    emit MouseDown(ButtonValue(event->button()), float(event->position().x()), float(event->position().y()),
                   event->modifiers().testFlag(Qt::ControlModifier), event->modifiers().testFlag(Qt::ShiftModifier));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    Shift = event->modifiers().testFlag(Qt::ShiftModifier);
    // The footprint area repaints only when a footprint is shown.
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
    Shift = event->modifiers().testFlag(Qt::ShiftModifier);
    emit MouseUp(ButtonValue(event->button()), float(event->position().x()), float(event->position().y()));
}

void CanvasWidget::wheelEvent(QWheelEvent* event)
{
    const Qt::KeyboardModifiers keys = event->modifiers();
    emit Wheel(event->angleDelta().x(), event->angleDelta().y(), keys & Qt::ControlModifier, keys & Qt::ShiftModifier,
               float(event->position().x()), float(event->position().y()));
    // Accepted, so the wheel event does not propagate to the parent.
    event->accept();
}

void CanvasWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Taken before PointerInside is cleared, since FootprintRect returns empty once the pointer is
    // outside.
    const QRect old = FootprintRect();
    PointerInside = false;
    if (!old.isEmpty()) update(old);
    emit PointerLeft();
}
