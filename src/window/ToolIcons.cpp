/*
 * Paints the toolbox artwork in code, each tool's picture on a 32 by 32 transparent, antialiased
 * pixmap. Every Draw function assumes that pixel grid and sets its own pen and brush before each
 * part. The part painted last covers what is under it. ToolIcon picks the function by tool number,
 * and every number outside 0 to 19 gets the pointer arrow. SwapIcon goes through the same pixmap
 * steps for the colour-swap arrows.
 */
#include "window/ToolIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <utility>

namespace {

void DrawMagnifier(QPainter& p, bool plus)
{
    // A thick dark rim around a pale lens, then a rounded brown handle running down to the lower
    // right.
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(13, 13), 8, 8);
    p.setPen(QPen(QColor(90, 60, 30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(27, 27));
    p.setPen(QPen(QColor(40, 40, 40), 2));
    // The horizontal bar alone reads as minus; zoom in adds the vertical bar to make a plus.
    p.drawLine(QPointF(9, 13), QPointF(17, 13));
    if (plus) p.drawLine(QPointF(13, 9), QPointF(13, 17));
}

void DrawMove(QPainter& p)
{
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.drawLine(QPointF(16, 4), QPointF(16, 28));
    p.drawLine(QPointF(4, 16), QPointF(28, 16));
    p.setBrush(QColor(40, 40, 40));
    // One arrowhead for each end of the cross, with the tip beyond the line's end so each head
    // points outward.
    const QPointF heads[4][3] = {{{16, 2}, {12, 8}, {20, 8}},
                                 {{16, 30}, {12, 24}, {20, 24}},
                                 {{2, 16}, {8, 12}, {8, 20}},
                                 {{30, 16}, {24, 12}, {24, 20}}};
    for (const auto& head : heads) p.drawPolygon(head, 3);
}

void DrawSpray(QPainter& p)
{
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(220, 60, 60));
    p.drawRoundedRect(QRectF(14, 12, 10, 17), 2, 2);
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(16, 8, 6, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 60, 60));
    const QPointF dots[] = {{10, 8}, {7, 5}, {6, 10}, {3, 7}, {9, 3}, {4, 13}, {11, 12}};
    for (const QPointF& d : dots) p.drawEllipse(d, 1.2, 1.2);
}

void DrawEraser(QPainter& p)
{
    QPainterPath body;
    body.moveTo(6, 20);
    body.lineTo(18, 8);
    body.lineTo(27, 17);
    body.lineTo(15, 29);
    body.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(250, 170, 190));
    p.drawPath(body);
    p.setBrush(QColor(80, 120, 220));
    // The band shares the body's corners at (6, 20) and (15, 29), so painting it second colours
    // that end of the eraser.
    QPainterPath band;
    band.moveTo(6, 20);
    band.lineTo(11, 15);
    band.lineTo(20, 24);
    band.lineTo(15, 29);
    band.closeSubpath();
    p.drawPath(band);
}

void DrawMarking(QPainter& p)
{
    p.setPen(QPen(QColor(40, 40, 40), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5, 6, 22, 20));
}

void DrawPointer(QPainter& p)
{
    QPainterPath arrow;
    arrow.moveTo(9, 4);
    arrow.lineTo(9, 25);
    arrow.lineTo(14, 20);
    arrow.lineTo(18, 28);
    arrow.lineTo(21, 27);
    arrow.lineTo(17, 19);
    arrow.lineTo(24, 19);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(20, 20, 20), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

// An eyedropper: a glass tube with a drop at its tip.
void DrawPicker(QPainter& p)
{
    // The grey cap goes first so the tube, drawn over it, seems to come out of it; the red dot at
    // the lower left is the drop.
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(20, 3, 9, 9), 3, 3);
    QPainterPath tube;
    tube.moveTo(21, 10);
    tube.lineTo(8, 23);
    tube.lineTo(6, 27);
    tube.lineTo(10, 25);
    tube.lineTo(23, 12);
    tube.closeSubpath();
    p.setBrush(QColor(200, 230, 255));
    p.drawPath(tube);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 60, 60));
    p.drawEllipse(QPointF(5, 29), 2, 2);
}

void DrawPencil(QPainter& p)
{
    QPainterPath body;
    body.moveTo(8, 28);
    body.lineTo(6, 26);
    body.lineTo(22, 6);
    body.lineTo(26, 10);
    body.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(240, 190, 60));
    p.drawPath(body);
    p.setBrush(QColor(40, 40, 40));
    // The dark tip is a triangle laid over the end of the yellow body.
    const QPointF tip[3] = {{4, 30}, {6, 25}, {9, 28}};
    p.drawPolygon(tip, 3);
}

void DrawBrush(QPainter& p)
{
    p.setPen(QPen(QColor(140, 90, 40), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, 4), QPointF(15, 17));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(60, 90, 200));
    QPainterPath tuft;
    tuft.moveTo(13, 15);
    // Two cubic curves make the bristle tuft: one down the outside to the point at (3, 29), one
    // back up to the handle's end.
    tuft.cubicTo(QPointF(8, 18), QPointF(9, 24), QPointF(3, 29));
    tuft.cubicTo(QPointF(12, 29), QPointF(18, 24), QPointF(17, 19));
    tuft.closeSubpath();
    p.drawPath(tuft);
}

void DrawLine(QPainter& p)
{
    p.setPen(QPen(QColor(40, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 27), QPointF(27, 5));
}

void DrawRectangle(QPainter& p)
{
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(200, 230, 255));
    p.drawRect(QRectF(5, 8, 22, 16));
}

void DrawEllipse(QPainter& p)
{
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QRectF(4, 8, 24, 16));
}

// A tipped paint bucket pouring.
void DrawFill(QPainter& p)
{
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(180, 180, 190));
    QPainterPath bucket;
    bucket.moveTo(6, 14);
    bucket.lineTo(16, 4);
    bucket.lineTo(26, 14);
    bucket.lineTo(16, 24);
    bucket.closeSubpath();
    p.drawPath(bucket);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 60, 60));
    QPainterPath drop;
    drop.moveTo(26, 14);
    drop.cubicTo(QPointF(30, 20), QPointF(30, 26), QPointF(27, 27));
    drop.cubicTo(QPointF(24, 26), QPointF(25, 20), QPointF(26, 14));
    p.drawPath(drop);
}

void DrawGradient(QPainter& p)
{
    // The ramp runs from x 4 to x 28, the same span as the rectangle, so the fill goes from near
    // black at its left edge to white at its right.
    QLinearGradient ramp(QPointF(4, 0), QPointF(28, 0));
    ramp.setColorAt(0, QColor(20, 20, 20));
    ramp.setColorAt(1, QColor(255, 255, 255));
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(ramp);
    p.drawRect(QRectF(4, 7, 24, 18));
}

void DrawText(QPainter& p)
{
    // A family missing on the system is replaced by Qt with another font, so the letter's shape
    // can differ between machines.
    QFont font("DejaVu Serif");
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, "T");
}

QPen DashedPen()
{
    QPen pen(QColor(30, 30, 30), 2);
    // Dash lengths count in pen widths, so at width 2 this gives 4-pixel dashes with 4-pixel gaps.
    pen.setDashPattern({2, 2});
    return pen;
}

void DrawSelectRectangle(QPainter& p)
{
    p.setPen(DashedPen());
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5, 7, 22, 18));
}

void DrawSelectEllipse(QPainter& p)
{
    p.setPen(DashedPen());
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4, 7, 24, 18));
}

void DrawLasso(QPainter& p)
{
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath loop;
    loop.moveTo(10, 22);
    // Two curves close the loop, and the third trails down to (12, 29) as the rope's loose end;
    // with no brush, only the outline shows.
    loop.cubicTo(0, 16, 6, 4, 18, 5);
    loop.cubicTo(30, 6, 30, 18, 18, 20);
    loop.cubicTo(12, 21, 10, 24, 12, 29);
    p.drawPath(loop);
}

void DrawWand(QPainter& p)
{
    p.setPen(QPen(QColor(60, 40, 20), 3));
    p.drawLine(QPointF(6, 28), QPointF(20, 12));
    p.setPen(QPen(QColor(230, 180, 0), 2));
    // Four short strokes cross at (24, 7): one upright, one level, two diagonal, making the star
    // at the wand's tip.
    for (const auto& [a, b] : {std::pair{QPointF(24, 3), QPointF(24, 11)}, std::pair{QPointF(20, 7), QPointF(28, 7)},
                               std::pair{QPointF(21, 4), QPointF(27, 10)}, std::pair{QPointF(27, 4), QPointF(21, 10)}})
        p.drawLine(a, b);
}

void DrawMoveSelected(QPainter& p)
{
    p.setPen(DashedPen());
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 3, 16, 16));
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.drawLine(QPointF(14, 14), QPointF(28, 28));
    p.setBrush(QColor(30, 30, 30));
    const QPointF head[3] = {{29, 29}, {20, 27}, {27, 20}};
    p.drawPolygon(head, 3);
}

void DrawSwap(QPainter& p)
{
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(Qt::NoBrush);
    // Qt's arc angles count in sixteenths of a degree from three o'clock, turning anticlockwise,
    // so 90 * 16 draws the upper-right quarter of the circle.
    p.drawArc(QRectF(6, 6, 20, 20), 0, 90 * 16);
    p.setBrush(QColor(30, 30, 30));
    // The two heads sit at the arc's ends: its top at (16, 6) and its right end at (26, 16).
    const QPointF a[3] = {{16, 2}, {16, 10}, {11, 6}};
    const QPointF b[3] = {{30, 16}, {22, 16}, {26, 21}};
    p.drawPolygon(a, 3);
    p.drawPolygon(b, 3);
}

}  // namespace

QIcon ToolIcon(int tool)
{
    QPixmap pixmap(32, 32);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before anything is
    // painted on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The numbers match the toolbox buttons' tool numbers; -1, and any number not listed, falls to
    // the pointer.
    switch (tool) {
    case 0: DrawMagnifier(p, true); break;
    case 1: DrawMagnifier(p, false); break;
    case 2: DrawMove(p); break;
    case 3: DrawSpray(p); break;
    case 4: DrawEraser(p); break;
    case 5: DrawMarking(p); break;
    case 6: DrawPicker(p); break;
    case 7: DrawPencil(p); break;
    case 8: DrawBrush(p); break;
    case 9: DrawLine(p); break;
    case 10: DrawRectangle(p); break;
    case 11: DrawEllipse(p); break;
    case 12: DrawFill(p); break;
    case 13: DrawGradient(p); break;
    case 14: DrawText(p); break;
    case 15: DrawSelectRectangle(p); break;
    case 16: DrawSelectEllipse(p); break;
    case 17: DrawLasso(p); break;
    case 18: DrawWand(p); break;
    case 19: DrawMoveSelected(p); break;
    default: DrawPointer(p); break;
    }
    return QIcon(pixmap);
}

QIcon SwapIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawSwap(p);
    return QIcon(pixmap);
}
