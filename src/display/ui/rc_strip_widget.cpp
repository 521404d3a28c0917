/*
 * Draws the switch unit and the handle beside it, and passes mouse actions on through optional
 * callbacks. A lamp signal is compared with what was last drawn and only the differing lamps are
 * invalidated; the paint then redraws what the exposed area touches and records the new lamp
 * states. Changes of colour or recording state repaint the whole widget. Positions come from the
 * current width each time, so invalidating and painting agree without stored geometry.
 */
#include "display/ui/rc_strip_widget.h"

#include <QMouseEvent>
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
    const LampPattern& now = m_lamps.lamps();
    const RcGeometry g = RC_Geometry(width());
    QRegion dirty;
    // m_drawn is not updated here but when the lamp is painted, so changes arriving before the
    // paint are still measured against what is on the screen. The 2-pixel margin takes in the
    // outline and its smoothed edge, and toAlignedRect rounds outwards.
    for (size_t k = 0; k < now.size(); ++k)
        if (now[k] != m_drawn[k])
            dirty += g.lights[k].adjusted(-2, -2, 2, 2).toAlignedRect();
    if (!dirty.isEmpty())
        update(dirty);
}

void RcStripWidget::setColours(Argb fill, Argb line) {
    m_fill = QColor::fromRgba(fill);
    m_line = QColor::fromRgba(line);
    update();
}

void RcStripWidget::setLampColours(Argb diesel, Argb gas, Argb lowLevel, Argb off) {
    m_diesel = QColor::fromRgba(diesel);
    m_gas = QColor::fromRgba(gas);
    m_low = QColor::fromRgba(lowLevel);
    m_off = QColor::fromRgba(off);
    update();
}

void RcStripWidget::setRecording(bool on) {
    m_recording = on;
    update();
}

void RcStripWidget::paintEvent(QPaintEvent* e) {
    const RcGeometry g = RC_Geometry(width());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // This is the bounding rectangle of the exposed region: two changed lamps far apart also bring
    // in those between them.
    const QRectF exposed = QRectF(e->rect()).adjusted(-2, -2, 2, 2);

    // Bar under the gas lamps.
    p.setPen(QPen(m_line, 1));
    p.setBrush(m_fill);
    // The bar lies behind the lamps, so it is drawn first and on every paint; otherwise a redrawn
    // lamp would lose its background.
    p.drawRoundedRect(g.bar, g.bar.height() / 2, g.bar.height() / 2);
    // A lamp's change repaints the lamps alone.
    const QRectF unit(g.lights[5].left(), g.button.top(), g.lights[1].right() - g.lights[5].left(),
                      height() - g.button.top()); // button, emblem and the recorder's marks
    if (exposed.intersects(unit))
        drawUnit(p, g);
    drawLamps(p, g, exposed);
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

void RcStripWidget::drawLamps(QPainter& p, const RcGeometry& g, const QRectF& exposed) {
    const LampPattern& on = m_lamps.lamps();
    p.setPen(QPen(m_line, 1));
    for (size_t k = 0; k < on.size(); ++k) {
        if (!exposed.intersects(g.lights[k]))
            continue;
        QColor c = m_off;
        if (on[k])
            c = k == 0 ? m_diesel : k == 6 ? m_low : m_gas;
        p.setBrush(c);
        p.drawEllipse(g.lights[k]);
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
