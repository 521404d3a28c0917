/*
 * Draws a ring of twelve strokes of rising opacity and turns it by one stroke at each timer tick.
 * The timer starts in the constructor and only moves m_step on; painting works out every stroke's
 * opacity from it.
 */
#include "shell/ui/busy_indicator.h"

#include "shell/message_layout.h"

#include <QPainter>

namespace vodash {

BusyIndicator::BusyIndicator(Scheduler& scheduler, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BusyIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer = scheduler.createTimer([this] {
        m_step = (m_step + 1) % 12;
        update();
    });
    m_timer->start(80);
    place();
}

BusyIndicator::~BusyIndicator() = default;

void BusyIndicator::place() {
    if (parentWidget())
        setGeometry(busyIndicatorRect(parentWidget()->size()));
    raise();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    const QColor base = palette().color(QPalette::Highlight);
    for (int i = 0; i < 12; ++i) {
        QColor c = base;
        // Adding 12 keeps the remainder from going negative. With m_step 3, stroke 3 is faintest
        // (0.15) and stroke 2 is opaque.
        c.setAlphaF(0.15 + 0.85 * (((i - m_step + 12) % 12) / 11.0));
        p.setPen(QPen(c, side / 14.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -side * 0.25), QPointF(0, -side * 0.45));
        p.rotate(30);
    }
}

} // namespace vodash
