#include "display/ui/element_paint.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>

namespace vodash {

namespace {

// A pen 2 wide covers 1 on either side of its path, so the inset of 1 keeps the whole frame
// inside: at 100 by 40 the path runs from 1 to 99 and 1 to 39. The mitre join keeps the corners
// square.
void frame(QPainter& p, QSize size, Argb accent) {
    QPen pen(QColor::fromRgba(accent), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
}

} // namespace

// RectHorizontal fills from the left, other types from the bottom: a length of 40 in a height of
// 100 fills from y 60 down to 100. Lengths are not clamped here, so they must already be in pixels
// of this size.
void paintPeakBar(QPainter& p, QSize size, int type, Argb fill, const PeakBar& bar,
                  Argb markerColor, Argb accent) {
    const double w = size.width();
    const double h = size.height();
    const QColor f = QColor::fromRgba(fill);
    if (isType(type, ElementType::RectHorizontal))
        p.fillRect(QRectF(0, 0, bar.length, h), f);
    else
        p.fillRect(QRectF(0, h - bar.length, w, bar.length), f);
    // The marker is a band 6 thick centred on its position: at 30 in a height of 100 it covers y
    // 67 to 73. It is drawn over the fill and under the frame.
    if (bar.marker) {
        const double m = *bar.marker;
        const QRectF band = isType(type, ElementType::RectHorizontal) ? QRectF(m - 3, 0, 6, h)
                                                                      : QRectF(0, h - m - 3, w, 6);
        p.fillRect(band, QColor::fromRgba(markerColor));
    }
    frame(p, size, accent);
}

// The history may be null, and fewer than two points make no line; the frame, if asked for, is
// drawn in either case. Save and restore keep the smoothing and the line's pen from reaching later
// drawing.
void paintTrend(QPainter& p, QSize size, const TrendHistory* history, Argb line, bool withFrame,
                Argb accent) {
    if (history) {
        const std::vector<QPointF> points = Trend_Points(*history, size);
        if (points.size() >= 2) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor::fromRgba(line), 2));
            p.drawPolyline(points.data(), int(points.size()));
            p.restore();
        }
    }
    if (withFrame)
        frame(p, size, accent);
}

// Without a bar nothing is painted, not even the frame. Otherwise the over colour covers the whole
// area first, the optimal range goes on top of it, and the marker last, coloured by whether it
// lies inside the range.
void paintRangeBar(QPainter& p, QSize size, const std::optional<RangeBar>& bar,
                   const RangeColours& c, Argb accent) {
    if (!bar)
        return;
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), QColor::fromRgba(c.over));
    p.fillRect(bar->range, QColor::fromRgba(c.optimal));
    p.fillRect(bar->marker, QColor::fromRgba(bar->inside ? c.currentOptimal : c.currentOver));
    frame(p, size, accent);
}

// A column with no width or height is skipped, but the frame is drawn even when both are empty.
void paintFuelMix(QPainter& p, QSize size, const FuelColumns& columns, Argb diesel, Argb gas,
                  Argb accent) {
    if (!columns.diesel.isEmpty())
        p.fillRect(columns.diesel, QColor::fromRgba(diesel));
    if (!columns.gas.isEmpty())
        p.fillRect(columns.gas, QColor::fromRgba(gas));
    frame(p, size, accent);
}

// A scene holds one alternative at a time, so at most one branch runs; an alternative not listed
// here paints nothing.
void paintScene(QPainter& p, QSize size, const Scene& scene) {
    if (const auto* peak = std::get_if<PeakScene>(&scene)) {
        paintPeakBar(p, size, peak->type, peak->fill, peak->bar, peak->marker, peak->accent);
    } else if (const auto* trend = std::get_if<TrendScene>(&scene)) {
        // The optional history becomes a pointer into the scene itself, valid for this call. The
        // trend is drawn without its frame here.
        paintTrend(p, size, trend->history ? &*trend->history : nullptr, trend->line, false,
                   trend->accent);
    } else if (const auto* range = std::get_if<RangeScene>(&scene)) {
        paintRangeBar(
            p, size, range->bar,
            RangeColours{range->optimal, range->over, range->currentOptimal, range->currentOver},
            range->accent);
    } else if (const auto* fuel = std::get_if<FuelScene>(&scene)) {
        paintFuelMix(p, size, fuel->columns, fuel->diesel, fuel->gas, fuel->accent);
    } else if (const auto* osc = std::get_if<OscDiagramScene>(&scene)) {
        paintOscDiagram(p, size, *osc);
    } else if (const auto* scale = std::get_if<OscScaleScene>(&scene)) {
        paintOscScale(p, size, *scale);
    } else if (const auto* pointer = std::get_if<OscPointerScene>(&scene)) {
        paintOscPointer(p, size, *pointer);
    }
}

void paintOscDiagram(QPainter& p, QSize size, const OscDiagramScene& s) {
    const double W = size.width();
    const double H = size.height();
    p.save();
    // A pixel on a trace has exactly its channel's colour: no smoothing.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor::fromRgba(s.lineColor | 0xFF000000u), 2);
    if (s.meter >= 1) {
        p.setPen(pen);
        p.drawLine(QPointF(s.meter, 0), QPointF(s.meter, H));
    }
    // The yardstick's lines.
    p.setPen(pen);
    for (int x : {s.line1, s.line2})
        if (x >= 0)
            p.drawLine(QPointF(x, 0), QPointF(x, H));
    if (s.grid) {
        QPen dots(QColor::fromRgba(s.gridColor | 0xFF000000u), 2, Qt::DotLine);
        p.setPen(dots);
        for (int i = 1; i <= 9; ++i)
            p.drawLine(QPointF(0, i * H / 10), QPointF(W, i * H / 10));
    }
    // The recording's markers: dashed lines in the text colour, under the traces.
    if (!s.markers.empty()) {
        p.setPen(QPen(QColor::fromRgba(s.textColor | 0xFF000000u), 2, Qt::DashLine));
        for (const OscMarkerLine& m : s.markers)
            p.drawLine(QPointF(m.x, 0), QPointF(m.x, H));
    }
    const double px = W / std::max(1, s.samplesAcross);
    for (const OscTrace& t : s.traces) {
        if (t.values.size() < 2)
            continue;
        pen.setColor(QColor::fromRgba(t.color | 0xFF000000u));
        p.setPen(pen);
        auto y = [&](qint16 v) { return H - H * t.perUnit * std::max<qint16>(0, v); };
        QPointF previous(0, y(t.values.front()));
        for (size_t k = 1; k < t.values.size(); ++k) {
            const QPointF next(double(k + 1) * px, y(t.values[k]));
            p.drawLine(previous, next);
            previous = next;
        }
    }
    paintOscTexts(p, size, s);
    p.restore();
}

void paintOscTexts(QPainter& p, QSize size, const OscDiagramScene& s) {
    const QFontMetricsF fm(p.font());
    const double W = size.width();
    const double H = size.height();
    p.setPen(QColor::fromRgba(s.textColor | 0xFF000000u));
    auto place = [&](const QString& text, double x, double y) {
        p.drawText(QRectF(x, y, fm.horizontalAdvance(text) + 1, fm.height()), Qt::AlignLeft, text);
    };
    // Each marker's note beside its line, at the top (clear of a scroll bar laid over it, as
    // the time is), cut to the room up to the next line.
    for (const OscMarkerLine& m : s.markers) {
        const QString note = fm.elidedText(m.note, Qt::ElideRight, m.room);
        if (!note.isEmpty())
            place(note, m.x + 3, s.timeY);
    }
    // The time at the window's right edge stands at the top right, the yardstick's reading at
    // the bottom right.
    if (!s.timeText.isEmpty())
        place(s.timeText, W - fm.horizontalAdvance(s.timeText), s.timeY);
    if (!s.lineText.isEmpty())
        place(s.lineText, W - fm.horizontalAdvance(s.lineText), H - fm.height());
    // The readout beside the pointer, kept inside the diagram: too far right it moves left,
    // too low it goes above the pointer.
    if (!s.hoverName.isEmpty()) {
        const double w =
            std::max(fm.horizontalAdvance(s.hoverName), fm.horizontalAdvance(s.hoverValue));
        const double h = 2 * fm.height();
        double x = s.hoverAt.x() + 10;
        double y = s.hoverAt.y() + 15;
        if (x + w > W)
            x = W - w;
        if (y + h > H)
            y = s.hoverAt.y() - h;
        place(s.hoverName, x, y);
        place(s.hoverValue, x, y + fm.height());
    }
}

void paintOscScale(QPainter& p, QSize size, const OscScaleScene& s) {
    if (s.texts.empty() || size.isEmpty())
        return;
    const double H = size.height();
    const double g = H / 10;
    // The largest size at which the widest number fits the scale's width and a division's
    // height.
    QFont font = p.font();
    // Starts a little below the division's height, 18 for a height of 200, and shrinks until the
    // widest number fits with 6 to spare across. Size 6 is the floor and is used even if it does
    // not fit.
    int px = std::max(6, int(g) - 2);
    for (; px > 6; --px) {
        font.setPixelSize(px);
        const QFontMetrics fm(font);
        int widest = 0;
        for (const QString& t : s.texts)
            widest = std::max(widest, fm.horizontalAdvance(t));
        if (widest <= size.width() - 6 && fm.height() <= int(g))
            break;
    }
    font.setPixelSize(px);
    p.setFont(font);
    p.setPen(QColor::fromRgba(s.color | 0xFF000000u));
    for (size_t i = 0; i < s.texts.size(); ++i) {
        // Text i is centred on division line i + 1 from the bottom: at height 200 the first is
        // centred on y 180 and fills 170 to 190.
        const double y = H - double(i + 1) * g;
        p.drawText(QRectF(0, y - g / 2, size.width(), g), Qt::AlignCenter, s.texts[i]);
    }
}

void paintOscPointer(QPainter& p, QSize size, const OscPointerScene& s) {
    const double W = size.width();
    const double H = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor::fromRgba(s.color | 0xFF000000u), 2));
    p.drawLine(QPointF(W / 2, 0), QPointF(W / 2, H));
    // A line at the top and the bottom edge, and one at each tenth between.
    p.drawLine(QPointF(0, 1), QPointF(W, 1));
    for (int i = 1; i <= 9; ++i)
        p.drawLine(QPointF(0, i * H / 10), QPointF(W, i * H / 10));
    p.drawLine(QPointF(0, H - 1), QPointF(W, H - 1));
    p.restore();
}

QPixmap loadPicture(QSize size, const QString& path, QString* key) {
    if (key)
        key->clear();
    if (path.isEmpty() || size.isEmpty())
        return QPixmap();
    const QFileInfo file(path);
    if (!file.isFile())
        return QPixmap();
    const QSize decoded(std::min(size.width(), kMaxPictureSide),
                        std::min(size.height(), kMaxPictureSide));
    const QString name =
        QStringLiteral("vodash-picture:%1x%2:").arg(decoded.width()).arg(decoded.height()) +
        file.absoluteFilePath() + u':' + QString::number(file.size()) + u':' +
        QString::number(file.lastModified().toMSecsSinceEpoch());
    QPixmap picture;
    if (!QPixmapCache::find(name, &picture)) {
        // Decoded straight at the element's size: a photo of megapixels is never held whole.
        QImageReader reader(path);
        reader.setScaledSize(decoded);
        const QImage image = reader.read();
        if (image.isNull())
            return QPixmap();
        picture = QPixmap::fromImage(image);
        QPixmapCache::insert(name, picture);
    }
    if (key)
        *key = name;
    return picture;
}

void forgetPicture(const QString& key) {
    if (!key.isEmpty())
        QPixmapCache::remove(key);
}

} // namespace vodash
