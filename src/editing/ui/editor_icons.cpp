/*
 * Supplies the editor's icons by name from three sources, tried in order: a PNG in the pictures
 * folder, the desktop theme, and a line drawing made here. The drawings are functions in a table
 * keyed by name, each painting in 24 x 24 units on a painter that editorIconImage has already
 * scaled and given its pen. The same name serves as the file's base name, the key of the theme
 * table and the key of the drawing, so renaming a picture means changing it in all three. The
 * tables are built on first use and kept.
 */
#include "editing/ui/editor_icons.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>
#include <map>

namespace vodash {

namespace {

// Drawings on a 24 x 24 grid, scaled to the picture's size.
using Drawing = std::function<void(QPainter&)>;

// The head belongs to the second point, so swapping the points turns the arrow round. For (3, 12)
// to (21, 12) the direction u is (1, 0) and the normal n is (0, 1); the barbs start 4.5 back from
// the tip and 4 to each side, at (16.5, 16) and (16.5, 8).
void arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // Two equal points have no direction, and the division below would be by zero.
    if (len <= 0)
        return;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const QPointF back = to - u * 4.5;
    p.drawPolyline(QPolygonF{back + n * 4, to, back - n * 4});
}

const std::map<QString, Drawing>& drawings() {
    // A drawing sets neither scale nor colour and relies on the caller for both; coordinates
    // outside 0 to 24 would fall off the image.
    static const std::map<QString, Drawing> table{
        {"Center",
         [](QPainter& p) {
             p.drawRect(QRectF(7, 7, 10, 10));
             p.drawLine(QPointF(12, 2), QPointF(12, 5));
             p.drawLine(QPointF(12, 19), QPointF(12, 22));
             p.drawLine(QPointF(2, 12), QPointF(5, 12));
             p.drawLine(QPointF(19, 12), QPointF(22, 12));
         }},
        {"LineUp",
         [](QPainter& p) {
             p.drawRect(QRectF(6, 3, 12, 4));
             p.drawRect(QRectF(4, 10, 16, 4));
             p.drawRect(QRectF(8, 17, 8, 4));
         }},
        {"Del",
         [](QPainter& p) {
             p.drawLine(QPointF(4, 6), QPointF(20, 6));
             p.drawLine(QPointF(9, 6), QPointF(10, 3));
             p.drawLine(QPointF(10, 3), QPointF(14, 3));
             p.drawLine(QPointF(14, 3), QPointF(15, 6));
             p.drawPolyline(QPolygonF{{6, 6}, {7.5, 21}, {16.5, 21}, {18, 6}});
             p.drawLine(QPointF(10, 10), QPointF(10, 17));
             p.drawLine(QPointF(14, 10), QPointF(14, 17));
         }},
        {"Add",
         [](QPainter& p) {
             p.drawLine(QPointF(12, 4), QPointF(12, 20));
             p.drawLine(QPointF(4, 12), QPointF(20, 12));
         }},
        {"Guide",
         [](QPainter& p) {
             QPen pen = p.pen();
             // Dash lengths count in pen widths, not grid units: with the 1.8 pen of
             // editorIconImage, a 2 is 3.6 units. The altered pen needs no restoring, since each
             // image gets a painter of its own.
             pen.setDashPattern({2, 2});
             p.setPen(pen);
             p.drawLine(QPointF(7, 2), QPointF(7, 22));
             p.drawLine(QPointF(17, 2), QPointF(17, 22));
             p.drawLine(QPointF(2, 7), QPointF(22, 7));
             p.drawLine(QPointF(2, 17), QPointF(22, 17));
         }},
        {"Snap",
         [](QPainter& p) {
             p.drawRect(QRectF(3, 5, 8, 14));
             p.drawRect(QRectF(13, 5, 8, 14));
             arrow(p, QPointF(1, 12), QPointF(8, 12));
             arrow(p, QPointF(23, 12), QPointF(16, 12));
         }},
        {"Edit",
         [](QPainter& p) {
             p.drawPolygon(QPolygonF{{5, 19}, {6, 15}, {17, 4}, {20, 7}, {9, 18}});
             p.drawLine(QPointF(15, 6), QPointF(18, 9));
         }},
        {"Exit",
         [](QPainter& p) {
             // The frame's right side is left open between y 7 and y 17, and the arrow at y 12
             // leaves through that gap.
             p.drawPolyline(QPolygonF{{14, 7}, {14, 3}, {4, 3}, {4, 21}, {14, 21}, {14, 17}});
             arrow(p, QPointF(9, 12), QPointF(21, 12));
         }},
        {"Clear",
         [](QPainter& p) {
             p.drawRect(QRectF(4, 4, 16, 16));
             p.drawLine(QPointF(8, 8), QPointF(16, 16));
             p.drawLine(QPointF(16, 8), QPointF(8, 16));
         }},
        {"Color",
         [](QPainter& p) {
             p.drawEllipse(QRectF(3, 3, 18, 18));
             p.drawEllipse(QRectF(7, 7, 3, 3));
             p.drawEllipse(QRectF(13, 6, 3, 3));
             p.drawEllipse(QRectF(15, 12, 3, 3));
             p.drawEllipse(QRectF(8, 14, 4, 4));
         }},
        {"Save",
         [](QPainter& p) {
             p.drawPolygon(QPolygonF{{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}});
             p.drawRect(QRectF(7, 3, 9, 6));
             p.drawRect(QRectF(6, 13, 12, 8));
         }},
        {"Inc_H",
         [](QPainter& p) {
             p.drawLine(QPointF(12, 5), QPointF(12, 19));
             arrow(p, QPointF(10, 12), QPointF(2, 12));
             arrow(p, QPointF(14, 12), QPointF(22, 12));
         }},
        {"Dec_H",
         [](QPainter& p) {
             p.drawLine(QPointF(12, 5), QPointF(12, 19));
             // The same lines as Inc_H with the ends of each arrow swapped, so the heads point at
             // the bar.
             arrow(p, QPointF(2, 12), QPointF(10, 12));
             arrow(p, QPointF(22, 12), QPointF(14, 12));
         }},
        {"Inc_W",
         [](QPainter& p) {
             p.drawLine(QPointF(5, 12), QPointF(19, 12));
             arrow(p, QPointF(12, 10), QPointF(12, 2));
             arrow(p, QPointF(12, 14), QPointF(12, 22));
         }},
        {"Dec_W",
         [](QPainter& p) {
             p.drawLine(QPointF(5, 12), QPointF(19, 12));
             arrow(p, QPointF(12, 2), QPointF(12, 10));
             arrow(p, QPointF(12, 22), QPointF(12, 14));
         }},
        {"Up", [](QPainter& p) { arrow(p, QPointF(12, 21), QPointF(12, 3)); }},
        {"Down", [](QPainter& p) { arrow(p, QPointF(12, 3), QPointF(12, 21)); }},
        {"Left", [](QPainter& p) { arrow(p, QPointF(21, 12), QPointF(3, 12)); }},
        {"Right", [](QPainter& p) { arrow(p, QPointF(3, 12), QPointF(21, 12)); }},
        {"Undo",
         [](QPainter& p) {
             QPainterPath path(QPointF(7, 9));
             path.cubicTo(QPointF(15, 5), QPointF(22, 10), QPointF(19, 18));
             p.drawPath(path);
             p.drawPolyline(QPolygonF{{10, 4}, {6, 9}, {11, 13}});
         }},
        {"Redo",
         [](QPainter& p) {
             // Undo mirrored about the middle, each x becoming 24 - x: 7 gives 17 and 22 gives 2.
             // A change to one of the two has to be made in the other to keep them a pair.
             QPainterPath path(QPointF(17, 9));
             path.cubicTo(QPointF(9, 5), QPointF(2, 10), QPointF(5, 18));
             p.drawPath(path);
             p.drawPolyline(QPolygonF{{14, 4}, {18, 9}, {13, 13}});
         }},
        {"Arrangement",
         [](QPainter& p) {
             p.drawRect(QRectF(3, 3, 8, 8));
             p.drawRect(QRectF(13, 3, 8, 8));
             p.drawRect(QRectF(3, 13, 8, 8));
             p.drawRect(QRectF(13, 13, 8, 8));
         }},
    };
    return table;
}

// The desktop theme's names for the pictures that have one.
QString themeName(const QString& name) {
    static const std::map<QString, QString> names{
        {"Center", "format-justify-center"},
        {"LineUp", "format-justify-fill"},
        {"Del", "edit-delete"},
        {"Add", "list-add"},
        {"Edit", "document-properties"},
        {"Exit", "application-exit"},
        {"Clear", "edit-clear"},
        {"Color", "preferences-desktop-color"},
        {"Save", "document-save"},
        {"Up", "go-up"},
        {"Down", "go-down"},
        {"Left", "go-previous"},
        {"Right", "go-next"},
        {"Undo", "edit-undo"},
        {"Redo", "edit-redo"},
        {"Inc_H", "zoom-in"},
        {"Dec_H", "zoom-out"},
        {"Inc_W", "zoom-in"},
        {"Dec_W", "zoom-out"},
    };
    // Guide, Snap and Arrangement have no entry; the empty string makes editorIcon go on to the
    // drawing.
    const auto it = names.find(name);
    return it == names.end() ? QString() : it->second;
}

} // namespace

const QStringList& editorIconNames() {
    // Taken from the drawing table itself, so a new drawing is listed without a second entry. The
    // order is the map's sorted one, Add before Arrangement before Center, not the order written
    // above.
    static const QStringList names = [] {
        QStringList out;
        for (const auto& [name, draw] : drawings())
            out << name;
        return out;
    }();
    return names;
}

QImage editorIconImage(const QString& name, int size, const QColor& color) {
    const auto it = drawings().find(name);
    // An unknown name or a size of zero or less gives a null image.
    if (it == drawings().end() || size <= 0)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill they would show through around the
    // lines.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is scaled along with the grid: its 1.8 units are 1.8 pixels at size 24 and 3.6 at
    // size 48, so the lines keep their weight relative to the picture.
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    it->second(p);
    // The painter has to let go of the image before it is handed out.
    p.end();
    return image;
}

// The colour reaches only the drawn icon; a picture file or a theme icon keeps its own colours.
QIcon editorIcon(const QString& picturesFolder, const QString& name, const QColor& color) {
    const QString file = picturesFolder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (QFileInfo(file).isFile()) {
        QIcon icon(file);
        // A QIcon made from a file that cannot be decoded is not null by itself, so a pixmap is
        // asked for; if none comes, the search goes on with the theme.
        if (!icon.pixmap(16, 16).isNull())
            return icon;
    }
    const QString theme = themeName(name);
    if (!theme.isEmpty() && QIcon::hasThemeIcon(theme))
        return QIcon::fromTheme(theme);
    QIcon drawn;
    // QIcon scales a pixmap down but not up, so 96 is the largest size drawn sharp and the smaller
    // ones spare it strong reductions. For a name without a drawing the pixmaps are null, nothing
    // is added, and the icon returned is empty.
    for (int size : {24, 48, 96})
        drawn.addPixmap(QPixmap::fromImage(editorIconImage(name, size, color)));
    return drawn;
}

} // namespace vodash
