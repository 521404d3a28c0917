/*
 * Draws a header button's picture in the given colour and packs two versions into one icon, the
 * plain one and a fainter one for the disabled state. The strokes use fixed coordinates on a
 * transparent square, so the coordinates, the pen width and the square's side must change
 * together.
 */
#include "shell/ui/header_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace vodash {

namespace {

QPixmap drawIcon(HeaderIcon which, const QColor& color) {
    constexpr int side = 48; // drawn large, shown at 24 for crisp edges on dense screens
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const QRectF box(10, 10, 28, 28);
    switch (which) {
    case HeaderIcon::Refresh: {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at 60 degrees, near (31, 12) where the arrow head sits, and runs 290, leaving
        // a gap of 70.
        p.drawArc(box, 60 * 16, 290 * 16);
        QPainterPath head;
        head.moveTo(33, 6);
        head.lineTo(35, 16);
        head.lineTo(25, 16);
        p.drawPath(head);
        break;
    }
    case HeaderIcon::Details:
        for (int y : {14, 24, 34})
            p.drawLine(QPointF(12, y), QPointF(36, y));
        break;
    case HeaderIcon::Minimise:
        p.drawLine(QPointF(12, 34), QPointF(36, 34));
        break;
    case HeaderIcon::Maximise:
        p.drawRect(QRectF(12, 12, 24, 24));
        break;
    case HeaderIcon::Restore:
        // Two windows, one behind the other.
        p.drawRect(QRectF(10, 18, 20, 20));
        p.drawPolyline(QPolygonF(
            {QPointF(18, 18), QPointF(18, 10), QPointF(38, 10), QPointF(38, 30), QPointF(30, 30)}));
        break;
    case HeaderIcon::Close:
        p.drawLine(QPointF(13, 13), QPointF(35, 35));
        p.drawLine(QPointF(35, 13), QPointF(13, 35));
        break;
    case HeaderIcon::Up:
        p.drawLine(QPointF(24, 37), QPointF(24, 11));
        p.drawPolyline(QPolygonF({QPointF(13, 22), QPointF(24, 11), QPointF(35, 22)}));
        break;
    }
    // The painter would otherwise stay active on the pixmap until the function ends, after the
    // return value is made.
    p.end();
    return pm;
}

} // namespace

QIcon headerIcon(HeaderIcon which, const QColor& color) {
    QIcon icon(drawIcon(which, color));
    QColor faded = color;
    // This replaces the colour's own alpha rather than scaling it.
    faded.setAlphaF(0.25);
    icon.addPixmap(drawIcon(which, faded), QIcon::Disabled);
    return icon;
}

} // namespace vodash
