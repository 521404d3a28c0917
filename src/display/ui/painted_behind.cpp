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

} // namespace

QImage paintedBehind(const QWidget& widget) {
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
                return {};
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
    return {};
}

} // namespace vodash
