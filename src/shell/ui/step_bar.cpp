#include "shell/ui/step_bar.h"

#include "display/ui/bar_value.h"
#include "display/ui/painted_behind.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionProgressBar>

#include <algorithm>

namespace vodash {

// The patch over the panels' rounded corners: see-through, it draws the bar's own drawing
// there and nothing of the panels.
class StepBar::Corners final : public QWidget {
public:
    Corners(const StepBar& bar, QWidget* parent) : QWidget(parent), m_bar(bar) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    bool event(QEvent* e) override {
        const bool done = QWidget::event(e);
        // A style's rule for every widget would give the patch a background of its own.
        if (e->type() == QEvent::Polish || e->type() == QEvent::StyleChange)
            setAttribute(Qt::WA_StyledBackground, false);
        return done;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        m_bar.drawBar(p);
    }

private:
    const StepBar& m_bar;
};

StepBar::StepBar(QWidget* parent) : QProgressBar(parent), m_corners(new Corners(*this, parent)) {
    m_corners->hide();
}

StepBar::~StepBar() = default;

StepBar::Place StepBar::placeNow() const {
    Place p;
    for (const QWidget* w = this; w && !w->isWindow(); w = w->parentWidget())
        p.geometries.append(w->geometry());
    p.ratio = devicePixelRatioF();
    return p;
}

void StepBar::takeBehind() {
    if (!isVisible())
        return; // taken when shown
    const Place here = placeNow();
    if (m_inUse && m_inUse->place == here) {
        if (m_inUse->cornersUsed)
            m_corners->show();
        updateCorners(); // the value may have been set while the message was away
        return;
    }
    auto known =
        std::find_if(m_pictures.begin(), m_pictures.end(),
                     [&here](const std::shared_ptr<Behind>& b) { return b->place == here; });
    if (known == m_pictures.end()) {
        dropBehind();
        auto made = std::make_shared<Behind>();
        Behind& b = *made;
        b.place = here;
        const QImage picture = paintedBehindPartly(*this);
        b.covered = coveredPixels(picture);
        if (b.covered.isEmpty())
            return; // nothing under the bar is known: it lets the panels show through
        b.picture = QPixmap::fromImage(picture);
        b.open = QRegion(rect()) - b.covered;
        b.cornersUsed = !b.open.isEmpty();
        // The chunk grows from one end: what it never reaches when full or empty, it never
        // reaches. Mostly the patch shows the bar's border alone and never needs a repaint.
        b.cornersFollowValue =
            b.cornersUsed && cornerPixels(b.open, minimum()) != cornerPixels(b.open, maximum());
        if (m_pictures.size() >= kPicturesKept)
            m_pictures.pop_back();
        known = m_pictures.insert(m_pictures.begin(), std::move(made));
    }
    use(*known);
}

void StepBar::use(const std::shared_ptr<Behind>& in) {
    m_inUse = in;
    const Behind& behind = *in;
    setMask(behind.covered);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    m_cornersDrawn.clear();
    if (!behind.cornersUsed) {
        m_corners->hide();
        return;
    }
    m_corners->setGeometry(geometry());
    m_corners->setMask(behind.open);
    m_corners->stackUnder(this);
    stackUnder(m_corners); // the patch lies above the bar
    if (behind.cornersFollowValue)
        m_cornersDrawn = cornerPixels(behind.open, value());
    m_corners->update();
    m_corners->show();
}

void StepBar::dropBehind() {
    if (!m_inUse)
        return;
    m_inUse.reset();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    clearMask();
    m_corners->hide();
    m_cornersDrawn.clear();
}

void StepBar::showValue(int value) {
    if (value == this->value())
        return;
    if (m_inUse && isVisible()) {
        setValue(value); // paints the bar, and only the bar, now
        // A bar painted from its stored pictures leaves the progress bar's own record of what
        // it painted behind, which may then find a repaint needless.
        if (m_paintedValue != value && storesValues())
            repaint();
    } else {
        setBarValue(*this, value);
    }
    updateCorners();
}

void StepBar::showValueLater(int value) {
    setBarValue(*this, value);
    updateCorners();
}

void StepBar::updateCorners() {
    if (!m_inUse || !m_inUse->cornersFollowValue || !m_corners->isVisible())
        return;
    const QList<QRgb> now = cornerPixels(m_inUse->open, value());
    if (now != m_cornersDrawn) {
        m_cornersDrawn = now;
        m_corners->update();
    }
}

bool StepBar::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        dropBehind(); // shown again from the picture of the new place
        break;
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        // The panels and the bar look different now: every picture is out of date.
        dropBehind();
        m_pictures.clear();
        break;
    case QEvent::Hide:
        m_corners->hide(); // shown again with the bar
        break;
    default:
        break;
    }
    const bool done = QProgressBar::event(e);
    // A style sheet's polish sets the attribute anew.
    if (e->type() == QEvent::Polish)
        setAttribute(Qt::WA_OpaquePaintEvent, m_inUse != nullptr);
    return done;
}

void StepBar::paintEvent(QPaintEvent* e) {
    if (!m_inUse) {
        QProgressBar::paintEvent(e);
        return;
    }
    m_paintedValue = value();
    QPainter p(this);
    if (const QPixmap* bar = barAtValue()) {
        p.drawPixmap(0, 0, *bar);
        return;
    }
    p.drawPixmap(0, 0, m_inUse->picture);
    p.end();
    QProgressBar::paintEvent(e);
}

const QPixmap* StepBar::barAtValue() {
    Behind& b = *m_inUse;
    if (!storesValues() || value() < minimum())
        return nullptr;
    if (b.from != minimum() || b.to != maximum()) {
        b.from = minimum();
        b.to = maximum();
        b.atValue.assign(size_t(b.to - b.from + 1), QPixmap());
    }
    QPixmap& bar = b.atValue[size_t(value() - b.from)];
    if (bar.isNull()) {
        bar = b.picture; // the panels under it, at the screen's ratio
        bar.detach();
        QPainter p(&bar);
        drawBar(p, value());
    }
    return &bar;
}

void StepBar::drawBar(QPainter& p, int value) const {
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    option.progress = value;
    style()->drawControl(QStyle::CE_ProgressBar, &option, &p, this);
}

QList<QRgb> StepBar::cornerPixels(const QRegion& corners, int value) const {
    QImage drawn(size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter p(&drawn);
        drawBar(p, value);
    }
    QList<QRgb> pixels;
    for (const QRect& r : corners)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                pixels.append(drawn.pixel(x, y));
    return pixels;
}

} // namespace vodash
