#include "display/ui/rc_strip_widget.h"

#include "display/ui/painted_behind.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace vodash {

// The lamps are kept by reference and must outlive the widget.
RcStripWidget::RcStripWidget(const RcLamps& lamps, Argb fill, Argb line, QWidget* parent)
    : QWidget(parent), m_lamps(lamps) {
    setObjectName(QStringLiteral("RC_Strip"));
    setColours(fill, line);
    connect(&lamps, &RcLamps::lampsChanged, this, &RcStripWidget::lampsChanged);
}

void RcStripWidget::lampsChanged() {
    // Only the lamps that changed are drawn again: the idle chase changes two lamps ten times
    // a second, and the rest of the unit (button, emblem, bar) would cost far more to redraw.
    if (!drawnFromPictures() && !m_noPictures)
        makePictures();
    const LampPattern& now = m_lamps.lamps();
    const RcGeometry g = RC_Geometry(width());
    QRegion dirty;
    for (size_t k = 0; k < now.size(); ++k)
        if (now[k] != m_drawn[k])
            dirty += lampSquare(g, k);
    if (dirty.isEmpty())
        return;
    // Drawn from the pictures, the squares are painted at once: asking for a later paint
    // would wake the event loop a second time for every step of the chase.
    if (drawnFromPictures() && isVisible())
        repaint(dirty);
    else
        update(dirty);
}

void RcStripWidget::setColours(Argb fill, Argb line) {
    m_fill = QColor::fromRgba(fill);
    m_line = QColor::fromRgba(line);
    dropPictures();
    update();
}

void RcStripWidget::setLampColours(Argb diesel, Argb gas, Argb lowLevel, Argb off) {
    m_diesel = QColor::fromRgba(diesel);
    m_gas = QColor::fromRgba(gas);
    m_low = QColor::fromRgba(lowLevel);
    m_off = QColor::fromRgba(off);
    dropPictures();
    update();
}

void RcStripWidget::setRecording(bool on) {
    m_recording = on;
    dropPictures();
    update();
}

void RcStripWidget::paintEvent(QPaintEvent* e) {
    const RcGeometry g = RC_Geometry(width());
    QPainter p(this);
    const LampPattern& on = m_lamps.lamps();
    if (drawnFromPictures()) {
        // The painter is clipped to what needs drawing: the picture with every lamp off, then
        // the lamps that are on from the other picture.
        const qreal ratio = m_lampsOff.devicePixelRatio();
        auto pixels = [ratio](const QRect& r) {
            return QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
        };
        p.drawPixmap(QRectF(rect()), m_lampsOff, pixels(rect()));
        for (size_t k = 0; k < on.size(); ++k) {
            const QRect square = lampSquare(g, k);
            if (!e->region().intersects(square))
                continue;
            if (on[k])
                p.drawPixmap(QRectF(square), m_lampsOn, pixels(square));
            m_drawn[k] = on[k];
        }
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    drawWhole(p, g, QRectF(e->rect()).adjusted(-2, -2, 2, 2), on);
}

QRect RcStripWidget::lampSquare(const RcGeometry& g, size_t lamp) {
    return g.lights[lamp].adjusted(-2, -2, 2, 2).toAlignedRect();
}

void RcStripWidget::drawWhole(QPainter& p, const RcGeometry& g, const QRectF& exposed,
                              const LampPattern& on) {
    // Bar under the gas lamps.
    p.setPen(QPen(m_line, 1));
    p.setBrush(m_fill);
    p.drawRoundedRect(g.bar, g.bar.height() / 2, g.bar.height() / 2);
    // A lamp's change repaints the lamps alone.
    const QRectF unit(g.lights[5].left(), g.button.top(), g.lights[1].right() - g.lights[5].left(),
                      height() - g.button.top()); // button, emblem and the recorder's marks
    if (exposed.intersects(unit))
        drawUnit(p, g);
    drawLamps(p, g, exposed, on);
}

void RcStripWidget::makePictures() {
    const QImage back = paintedBehind(*this);
    if (back.isNull()) {
        m_noPictures = isVisible(); // drawn piece by piece until the look changes
        return;
    }
    const RcGeometry g = RC_Geometry(width());
    auto picture = [&](bool lit) {
        QImage image = back.copy();
        image.setDevicePixelRatio(back.devicePixelRatio());
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        LampPattern on;
        on.fill(lit);
        drawWhole(p, g, QRectF(rect()), on);
        p.end();
        return QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
    };
    m_lampsOff = picture(false);
    m_lampsOn = picture(true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void RcStripWidget::dropPictures() {
    m_lampsOff = QPixmap();
    m_lampsOn = QPixmap();
    m_noPictures = false;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void RcStripWidget::resizeEvent(QResizeEvent* e) {
    dropPictures();
    QWidget::resizeEvent(e);
}

void RcStripWidget::moveEvent(QMoveEvent* e) {
    dropPictures();
    QWidget::moveEvent(e);
}

void RcStripWidget::hideEvent(QHideEvent* e) {
    dropPictures();
    QWidget::hideEvent(e);
}

void RcStripWidget::changeEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::ParentChange:
    case QEvent::EnabledChange:
        dropPictures();
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}

void RcStripWidget::drawUnit(QPainter& p, const RcGeometry& g) {

    // The push button: an outlined disc, an inner circle and a rounded key.
    const QRectF b = g.button;
    // A pen is centred on its path, so each circle is inset by half its outline to stay inside its
    // rectangle. For a button 100 wide the outline is 7 and the inset 3.5, and the inner circle
    // starts 7 in, 86 wide.
    const double outline = b.width() * 0.07;
    p.setPen(QPen(m_line, outline));
    p.setBrush(m_line);
    p.drawEllipse(b.adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2));
    const QRectF inner = b.adjusted(outline, outline, -outline, -outline);
    const double innerOutline = inner.width() * 0.14;
    p.setPen(QPen(m_line, innerOutline));
    p.setBrush(m_fill);
    p.drawEllipse(
        inner.adjusted(innerOutline / 2, innerOutline / 2, -innerOutline / 2, -innerOutline / 2));
    // Truncated to whole pixels: a button 45 wide gives a key 13 wide and 27 high. The key is
    // filled with the brush left from the inner circle.
    const double keyW = std::trunc(b.width() * 30 / 100);
    const double keyH = std::trunc(b.height() * 60 / 100);
    const QRectF key(b.center().x() - keyW / 2, inner.top(), keyW, keyH);
    p.setPen(QPen(m_line, b.width() * 0.08));
    p.drawRoundedRect(key, keyW / 4, keyW / 4);

    // The emblem under the button: a small flame in two leaves.
    const double ey = b.bottom() + g.margin / 2;
    const double es = std::max(4.0, g.diameter * 0.8);
    const QPointF ec(width() / 2.0, ey + es / 2);
    p.setPen(QPen(m_line, 1));
    p.setBrush(m_fill);
    // Each leaf is turned about the emblem's centre, and save and restore keep the second from
    // inheriting the first one's turn. With es at 12 and before turning, the leaves span -5 to -1
    // and 1 to 5 across.
    for (int side : {-1, 1}) {
        p.save();
        p.translate(ec);
        p.rotate(-15 * side);
        p.drawEllipse(QRectF(side * es / 4 - es / 6, -es / 2, es / 3, es));
        p.restore();
    }
    p.drawRect(QRectF(ec.x() - es / 2, ec.y() + es / 2, es, std::max(1.0, es / 6)));

    if (m_recording) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 0, 0));
        // Despite its letter, r is the full width of a dot: a lamp diameter of 12 gives dots 4
        // wide and a mark 8 by 2 below the emblem.
        const double r = std::max(3.0, g.diameter / 3);
        p.drawEllipse(QRectF(g.lights[5].left(), ey, r, r));
        p.drawEllipse(QRectF(g.lights[1].right() - r, ey, r, r));
        p.drawRect(QRectF(ec.x() - r, ey + es + 2, 2 * r, r / 2));
    }
}

void RcStripWidget::drawLamps(QPainter& p, const RcGeometry& g, const QRectF& exposed,
                              const LampPattern& on) {
    p.setPen(QPen(m_line, 1));
    for (size_t k = 0; k < on.size(); ++k) {
        if (!exposed.intersects(g.lights[k]))
            continue;
        QColor c = m_off;
        if (on[k])
            c = k == 0 ? m_diesel : k == 6 ? m_low : m_gas;
        p.setBrush(c);
        p.drawEllipse(g.lights[k]);
        if (p.device() == this) // not when the unit's pictures are made
            m_drawn[k] = on[k];
    }
}

// Every button's press is accepted, so none reaches the parent, but only the left one calls
// onPress.
void RcStripWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && onPress)
        onPress();
    e->accept();
}

RcSplitter::RcSplitter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RC_Splitter"));
    setCursor(Qt::SplitHCursor);
}

void RcSplitter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().mid());
    p.setPen(palette().highlight().color());
    const int x = width() / 2;
    p.drawLine(x, height() / 4, x, height() * 3 / 4);
}

void RcSplitter::mousePressEvent(QMouseEvent* e) {
    // Qt sends the following moves here even outside the handle, until the button is released.
    m_dragging = true;
    if (onDown)
        onDown();
    e->accept();
}

void RcSplitter::mouseMoveEvent(QMouseEvent* e) {
    if (m_dragging && onMove)
        onMove(e->position().x() > 0);
}

void RcSplitter::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_dragging)
        return;
    // Cleared before the callback, so dragging() is already false inside onUp.
    m_dragging = false;
    if (onUp)
        onUp(e->position().x() > 0);
}

} // namespace vodash
