#include "display/ui/elements.h"

#include "core/text_fit.h"
#include "display/ui/bar_value.h"
#include "settings/ui/style.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWheelEvent>

namespace vodash {

namespace {

QColor toColor(Argb c) {
    return QColor::fromRgba(c);
}

// Boxes and elements keep their own look: the program's font sheets must not reach them.
void ownFont(QWidget* w) {
    w->setProperty("vodashOwnFont", true);
}

} // namespace

int fitFontSize(QFont font, const QString& text, QSize box, int startSize) {
    return FitFont(text.isEmpty(), startSize, box.width(), box.height(), [&](int size) {
        font.setPointSize(size);
        return QFontMetrics(font).size(Qt::TextSingleLine, text);
    });
}

int bestFontSize(QFont font, const QString& text, QSize box, int startSize) {
    const int width = box.width();
    return BestFontSize(startSize, box.height(), [&](int size) {
        font.setPointSize(size);
        const QFontMetrics fm(font);
        const QSize one = fm.size(Qt::TextSingleLine, text);
        if (one.width() <= width)
            return one.height();
        const QRect wrapped = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
        return wrapped.width() > width ? 1 << 20 : wrapped.height();
    });
}

GenBox::GenBox(int number, int channel, QWidget* container)
    : QFrame(container), m_number(number), m_channel(channel) {
    setObjectName(QStringLiteral("BoxP_%1").arg(number));
    setContentsMargins(4, 4, 4, 4);
    setFrameShape(QFrame::StyledPanel);
    setMouseTracking(true);
    ownFont(this);
}

GenText::GenText(GenBox* b, int t, int n, const QFont& base) : QWidget(b) {
    box = b;
    type = t;
    number = n;
    channel = b->channel();
    setObjectName(QStringLiteral("Name_%1").arg(n));
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    ownFont(this);
    m_font = base;
}

void GenText::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void GenText::setWordWrap(bool wrap) {
    if (wrap == m_wrap)
        return;
    m_wrap = wrap;
    update();
}

void GenText::setPointSize(int size) {
    if (size > 0 && size != m_font.pointSize()) {
        m_font.setPointSize(size);
        update();
    }
}

int GenText::fittedPointSize(int startSize) {
    if (!m_fit.valid || m_fit.text != m_text || m_fit.size != size() ||
        m_fit.startSize != startSize) {
        m_fit = {m_text, size(), startSize, fitFontSize(m_font, m_text, size(), startSize), true};
    }
    return m_fit.result;
}

void GenText::setBaseFont(const QFont& base) {
    m_fit.valid = false; // measured in another font
    const int size = m_font.pointSize();
    m_font = base;
    m_font.setPointSize(size);
    update();
}

void GenText::setTextColor(Argb c) {
    m_color = toColor(c);
    update();
}

void GenText::setMuted(bool muted, Argb mutedColor) {
    if (muted == m_muted && m_mutedColor == toColor(mutedColor))
        return;
    m_muted = muted;
    m_mutedColor = toColor(mutedColor);
    update();
}

void GenText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A number cut at the edges reads as another number: a text wider than the element is
    // drawn smaller until it fits.
    QFont font = m_font;
    if (!m_wrap && !m_text.isEmpty())
        while (font.pointSize() > 3 && QFontMetrics(font).horizontalAdvance(m_text) > width())
            font.setPointSize(font.pointSize() - 1);
    p.setFont(font);
    p.setPen(m_muted ? m_mutedColor : m_color);
    int flags = Qt::AlignCenter;
    if (m_wrap)
        flags |= Qt::TextWordWrap;
    p.drawText(rect(), flags, m_text);
}

GenBar::GenBar(GenBox* b, int t, int n, qint32 max) : QProgressBar(b) {
    box = b;
    type = t;
    number = n;
    channel = b->channel();
    setObjectName(QStringLiteral("BarP_%1").arg(n));
    setTextVisible(false);
    setOrientation(t == 8 ? Qt::Vertical : Qt::Horizontal);
    setRange(0, max > 0 ? max : 1);
    setMouseTracking(true);
}

void GenBar::setPosition(qint32 v) {
    setBarValue(*this, std::clamp(v, minimum(), maximum()));
}

GenImage::GenImage(GenBox* b, int t, int n) : QWidget(b) {
    box = b;
    type = t;
    number = n;
    channel = b->channel();
    setObjectName(QStringLiteral("Imag_%1").arg(n));
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

void GenImage::setDrawing(Drawing drawing, bool idle) {
    setDrawing(std::move(drawing), idle, QByteArray());
}

void GenImage::setDrawing(Drawing drawing, bool idle, QByteArray picture) {
    const bool same = m_drawing && !picture.isEmpty() && picture == m_picture && idle == m_idle;
    m_drawing = std::move(drawing);
    m_idle = idle;
    m_picture = std::move(picture);
    if (!same)
        update();
}

void GenImage::setPicture(QPixmap picture) {
    if (picture.isNull()) {
        setDrawing(nullptr);
        return;
    }
    setDrawing(
        [picture](QPainter& p, QSize size) { p.drawPixmap(QRect(QPoint(0, 0), size), picture); });
}

void GenImage::setMuted(bool muted) {
    if (muted == m_muted)
        return;
    m_muted = muted;
    update();
}

void GenImage::paintEvent(QPaintEvent*) {
    if (!m_drawing)
        return;
    QPainter p(this);
    if (m_muted)
        p.setOpacity(0.35);
    m_drawing(p, size());
}

void GenImage::wheelEvent(QWheelEvent* e) {
    // The page must not scroll under a drawn element.
    e->accept();
}

void GenBar::setMuted(bool muted, Argb mutedColor) {
    if (muted == m_muted)
        return;
    m_muted = muted;
    setStyleSheet(muted ? QStringLiteral("QProgressBar::chunk { background-color: %1; }")
                              .arg(toColor(mutedColor).name())
                        : QString());
}

GenButton::GenButton(GenBox* b, int t, int n, const QFont& base) : QToolButton(b) {
    box = b;
    type = t;
    number = n;
    channel = b->channel();
    setObjectName(QStringLiteral("Butt_%1").arg(n));
    ownFont(this);
    m_font = base;
    const bool push = channel == 25 && (t == 33 || t == 34 || t == 35 || t == 38 || t == 39);
    setCheckable(!push);
    setAutoRepeat(channel == 25 && t >= 33 && t <= 35);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    applySheet();
}

void GenButton::setTextColor(Argb c) {
    m_color = toColor(c);
    applySheet();
}

void GenButton::setPointSize(int size) {
    if (size > 0)
        m_font.setPointSize(size);
    applySheet();
}

void GenButton::applySheet() {
    // A sheet of its own: the style's button sheet would otherwise decide font and colour.
    QString sheet = QStringLiteral("QToolButton { font-family: \"%1\"; font-size: %2pt;")
                        .arg(m_font.family())
                        .arg(m_font.pointSize());
    if (m_font.bold())
        sheet += QStringLiteral(" font-weight: bold;");
    if (m_font.italic())
        sheet += QStringLiteral(" font-style: italic;");
    if (m_color.isValid())
        sheet += QStringLiteral(" color: %1;").arg(m_color.name(QColor::HexArgb));
    sheet += QStringLiteral(" border: 1px solid palette(mid); border-radius: 3px; }"
                            " QToolButton:checked { background-color: palette(highlight); }");
    setStyleSheet(sheet);
}

GenTrack::GenTrack(GenBox* b, int t, int n) : QSlider(Qt::Horizontal, b) {
    box = b;
    type = t;
    number = n;
    channel = b->channel();
    setObjectName(QStringLiteral("BarT_%1").arg(n));
    hide();
}

GenTimer::GenTimer(GenBox* b, int n, Scheduler& scheduler) : QObject(b) {
    box = b;
    type = 13;
    number = n;
    channel = b->channel();
    setObjectName(QStringLiteral("Timr_%1").arg(n));
    m_timer = scheduler.createTimer([this] { ++tag; });
}

} // namespace vodash
