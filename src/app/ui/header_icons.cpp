/*
 * Paints one icon per call with a round-capped pen on a transparent 48 x 48 pixmap. All
 * coordinates are in that square, whose centre is (24, 24), so changing the side means redrawing
 * the shapes.
 */
#include "app/ui/header_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vodash {

QIcon headerIcon(HeaderIcon which, const QColor& color) {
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
        // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock: the arc
        // runs from 60 to 350 degrees and leaves a 70 degree gap for the arrowhead.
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
    case HeaderIcon::ArrowDown:
        p.drawLine(QPointF(24, 10), QPointF(24, 36));
        p.drawLine(QPointF(14, 26), QPointF(24, 36));
        p.drawLine(QPointF(34, 26), QPointF(24, 36));
        break;
    case HeaderIcon::Add:
        p.drawLine(QPointF(24, 10), QPointF(24, 38));
        p.drawLine(QPointF(10, 24), QPointF(38, 24));
        break;
    case HeaderIcon::DeleteItem:
        p.drawLine(QPointF(10, 24), QPointF(38, 24));
        break;
    case HeaderIcon::Stop:
        p.drawLine(QPointF(13, 13), QPointF(35, 35));
        p.drawLine(QPointF(35, 13), QPointF(13, 35));
        break;
    }
    // Painting ends first, so the icon takes a finished pixmap.
    p.end();
    return QIcon(pm);
}

} // namespace vodash
