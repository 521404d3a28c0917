#include "display/ui/painted_behind.h"

#include <QPainter>
#include <QWidget>

namespace vodash {

namespace {

bool opaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

QImage paintedBehind(const QWidget& widget, bool partly) {
    if (!widget.parentWidget() || !widget.isVisible() || widget.width() <= 0 ||
        widget.height() <= 0)
        return {};
    const qreal ratio = widget.devicePixelRatioF();
    auto blank = [&] {
        QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        return image;
    };
    // From the parent up: each panel's own painting goes under what the panels above it
    // painted, until nothing under the widget's place is see-through any more.
    QImage behind = blank();
    const QWidget* above = &widget;
    for (QWidget* panel = widget.parentWidget(); panel;
         panel = panel->isWindow() ? nullptr : panel->parentWidget()) {
        const QRect place(widget.mapTo(panel, QPoint()), widget.size());
        // A child of this panel below the one on the way to the widget would show through.
        for (QObject* o : panel->children()) {
            if (o == above)
                break; // the rest lie above it
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && w->isVisible() && w->geometry().intersects(place))
                return partly ? behind : QImage();
        }
        QImage layer = blank();
        {
            QPainter p(&layer);
            panel->render(&p, QPoint(), QRegion(place),
                          panel->isWindow() ? QWidget::DrawWindowBackground
                                            : QWidget::RenderFlags());
            p.drawImage(QPoint(), behind);
        }
        behind = layer;
        if (opaque(behind))
            return behind;
        above = panel;
    }
    return partly ? behind : QImage();
}

} // namespace

QImage paintedBehind(const QWidget& widget) {
    return paintedBehind(widget, false);
}

QImage paintedBehindPartly(const QWidget& widget) {
    return paintedBehind(widget, true);
}

QRegion coveredPixels(const QImage& behind) {
    QRegion covered;
    // A region is in whole logical pixels: on a scaled screen, nothing is sure to be covered.
    if (behind.devicePixelRatio() != 1.0)
        return covered;
    for (int y = 0; y < behind.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(behind.constScanLine(y));
        int from = -1;
        for (int x = 0; x <= behind.width(); ++x) {
            const bool solid = x < behind.width() && qAlpha(line[x]) == 255;
            if (solid && from < 0)
                from = x;
            if (!solid && from >= 0) {
                covered += QRect(from, y, x - from, 1);
                from = -1;
            }
        }
    }
    return covered;
}

} // namespace vodash
