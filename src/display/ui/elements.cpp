#include "display/ui/elements.h"

#include "core/text_fit.h"
#include "data/channels.h"
#include "display/ui/bar_value.h"
#include "display/ui/element_paint.h"
#include "settings/ui/style.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWheelEvent>

namespace vodash {

namespace {

// fromRgba keeps the alpha byte, which QColor's plain QRgb constructor would drop.
QColor toColor(Argb c) {
    return QColor::fromRgba(c);
}

// Boxes and elements keep their own look: the program's font sheets must not reach them.
void ownFont(QWidget* w) {
    w->setProperty("vodashOwnFont", true);
}

} // namespace

// The font is taken by value, so the trial sizes set in the callback never reach the caller's
// font.
int fitFontSize(QFont font, const QString& text, QSize box, int startSize) {
    return FitFont(text.isEmpty(), startSize, box.width(), box.height(), [&](int size) {
        font.setPointSize(size);
        return QFontMetrics(font).size(Qt::TextSingleLine, text);
    });
}

// Measures the text on one line first and wraps it only if that is too wide. In a box 100 wide, a
// text 250 wide made of short words reports its wrapped height; with a single word 120 wide the
// wrapped rectangle is still wider than the box, and 1 << 20 is reported so that this size counts
// as too tall.
int bestFontSize(QFont font, const QString& text, QSize box, int startSize) {
    const int width = box.width();
    return BestFontSize(startSize, box.height(), [&](int size) {
        font.setPointSize(size);
        const QFontMetrics fm(font);
        const QSize one = fm.size(Qt::TextSingleLine, text);
        if (one.width() <= width)
            return one.height();
        // The huge height leaves the rectangle open downwards, so only the width limits the
        // wrapping.
        const QRect wrapped = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
        return wrapped.width() > width ? 1 << 20 : wrapped.height();
    });
}

// props and elements refer into the item, so the item must outlive the box. They are set from the
// parameter because m_item is declared after them and is not yet bound at that point.
GenBox::GenBox(BoxItem& item, QWidget* container)
    : QFrame(container), props(item.props), elements(item.elements), m_item(item) {
    setObjectName(QStringLiteral("BoxP_%1").arg(item.number));
    setContentsMargins(4, 4, 4, 4);
    setFrameShape(QFrame::StyledPanel);
    setMouseTracking(true);
    ownFont(this);
}

GenText::GenText(GenBox* b, ElementItem& item, const QFont& base)
    : QWidget(b), GenElement(b, item) {
    setObjectName(QStringLiteral("Name_%1").arg(number));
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

// A size of zero or less is ignored and the old one stays. The cached fit survives a change of
// size, since fitting sets its own sizes on a copy of the font.
void GenText::setPointSize(int size) {
    if (size > 0 && size != m_font.pointSize()) {
        m_font.setPointSize(size);
        update();
    }
}

int GenText::fittedPointSize(int startSize) {
    // The font is not part of this key, so a setter that changes the family or style has to clear
    // valid itself.
    if (!m_fit.valid || m_fit.text != m_text || m_fit.size != size() ||
        m_fit.startSize != startSize) {
        m_fit = {m_text, size(), startSize, fitFontSize(m_font, m_text, size(), startSize), true};
    }
    return m_fit.result;
}

void GenText::setBaseFont(const QFont& base) {
    m_fit.valid = false; // measured in another font
    // The new base font brings its own size; the element's size is put back over it.
    const int size = m_font.pointSize();
    m_font = base;
    m_font.setPointSize(size);
    update();
}

void GenText::setTextColor(Argb c) {
    const QColor color = toColor(c);
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void GenText::setMuted(bool muted, Argb mutedColor) {
    // The muted colour is compared too, so a new one shows even while the muted state stays the
    // same.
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
    // Steps down one point at a time on a copy, so pointSize() still reports the size that was
    // set. It stops at 3 points even if the text is still too wide. Wrapped text is left out
    // because it may use more lines instead.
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

GenBar::GenBar(GenBox* b, ElementItem& item) : QProgressBar(b), GenElement(b, item) {
    setObjectName(QStringLiteral("BarP_%1").arg(number));
    setTextVisible(false);
    setOrientation(isType(type, ElementType::BarVertical) ? Qt::Vertical : Qt::Horizontal);
    // A range of 0 to 0 would turn a QProgressBar into a busy indicator, so a missing maximum
    // becomes 1.
    setRange(0, item.barMax > 0 ? item.barMax : 1);
    setMouseTracking(true);
}

void GenBar::setPosition(qint32 v) {
    // With a maximum of 100, a value of 130 is shown as 100 and one of -5 as 0.
    setBarValue(*this, std::clamp(v, minimum(), maximum()));
}

GenImage::GenImage(GenBox* b, ElementItem& item) : QWidget(b), GenElement(b, item) {
    setObjectName(QStringLiteral("Imag_%1").arg(number));
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

GenImage::~GenImage() {
    forgetPicture(m_pictureKey);
}

// Must be called after the item's scene is replaced: the scene is read in place, but the pixmap is
// held here and nothing else asks for the repaint.
void GenImage::sceneChanged() {
    if (std::holds_alternative<PictureScene>(item().scene))
        loadPicture();
    update();
}

void GenImage::loadPicture() {
    const auto* picture = std::get_if<PictureScene>(&item().scene);
    const QString previous = m_pictureKey;
    m_picture = picture ? vodash::loadPicture(size(), picture->path, &m_pictureKey) : QPixmap();
    if (previous != m_pictureKey)
        forgetPicture(previous);
}

void GenImage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (std::holds_alternative<PictureScene>(item().scene))
        loadPicture(); // the picture file is stretched to the element
}

// A picture scene counts only once its file has given a pixmap; other scenes count unless the
// variant is empty. paintEvent draws nothing when this is false.
bool GenImage::hasDrawing() const {
    if (std::holds_alternative<PictureScene>(item().scene))
        return !m_picture.isNull();
    return !std::holds_alternative<std::monostate>(item().scene);
}

void GenImage::setMuted(bool muted) {
    if (muted == m_muted)
        return;
    m_muted = muted;
    update();
}

void GenImage::paintEvent(QPaintEvent*) {
    if (!hasDrawing())
        return;
    QPainter p(this);
    if (m_muted)
        p.setOpacity(0.35);
    if (std::holds_alternative<PictureScene>(item().scene)) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), m_picture); // stretched to the element
    } else {
        paintScene(p, size(), item().scene);
    }
}

void GenImage::wheelEvent(QWheelEvent* e) {
    // The page must not scroll under a drawn element.
    e->accept();
    // A purely sideways turn has a vertical delta of 0 and is accepted without a signal.
    if (const int d = e->angleDelta().y(); d != 0)
        emit wheeled(d > 0);
}

bool GenImage::oscilloscopePart() const {
    return channel == kOscilloscopeChannel;
}

void GenImage::mousePressEvent(QMouseEvent* e) {
    if (!oscilloscopePart() || e->button() != Qt::LeftButton) {
        // QWidget's handler ignores the event, which lets it travel on to the box.
        QWidget::mousePressEvent(e);
        return;
    }
    setCursor(Qt::PointingHandCursor);
    emit pointerPressed(e->position());
}

void GenImage::mouseMoveEvent(QMouseEvent* e) {
    if (!oscilloscopePart()) {
        QWidget::mouseMoveEvent(e);
        return;
    }
    // In a move event button() is always empty; only buttons() tells what is held down. The cursor
    // is left alone during a drag, so the hand set at the press stays.
    const bool held = e->buttons() & Qt::LeftButton;
    if (!held) {
        // The diagram reads values under the pointer; a scale is dragged up and down.
        if (isType(type, ElementType::OscDiagram))
            unsetCursor();
        else
            setCursor(Qt::SizeVerCursor);
    }
    emit pointerMoved(e->position(), held);
}

void GenImage::mouseReleaseEvent(QMouseEvent* e) {
    if (!oscilloscopePart() || e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    unsetCursor();
    emit pointerReleased();
}

void GenImage::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (oscilloscopePart()) {
        unsetCursor();
        // Sent when plain hovering ends as well, so a listener can get a release without a press
        // before it.
        emit pointerReleased();
    }
}

void GenBar::setMuted(bool muted, Argb mutedColor) {
    if (muted == m_muted)
        return;
    m_muted = muted;
    // The empty sheet removes the override and gives the chunk back to the inherited style. name()
    // writes #rrggbb, so the muted colour's alpha is not used.
    setStyleSheet(muted ? QStringLiteral("QProgressBar::chunk { background-color: %1; }")
                              .arg(toColor(mutedColor).name())
                        : QString());
}

GenButton::GenButton(GenBox* b, ElementItem& item, const QFont& base)
    : QToolButton(b), GenElement(b, item) {
    setObjectName(QStringLiteral("Butt_%1").arg(number));
    ownFont(this);
    m_font = base;
    const ElementKind& kind = elementKind(type);
    const bool oscilloscope = channel == kOscilloscopeChannel;
    // A button toggles unless it is a push button of the oscilloscope; repeating while held is
    // likewise kept to that channel.
    setCheckable(!(oscilloscope && kind.pushButton));
    setAutoRepeat(oscilloscope && kind.repeats);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    applySheet();
}

void GenButton::setTextColor(Argb c) {
    m_color = toColor(c);
    applySheet();
}

void GenButton::setBaseFont(const QFont& base) {
    const int size = m_font.pointSize();
    m_font = base;
    m_font.setPointSize(size);
    applySheet();
}

void GenButton::setPointSize(int size) {
    if (size > 0)
        m_font.setPointSize(size);
    applySheet();
}

// Rebuilds the whole sheet from m_font and m_color, because setStyleSheet replaces the previous
// one; each setter therefore ends here.
void GenButton::applySheet() {
    // A sheet of its own: the style's button sheet would otherwise decide font and colour.
    QString sheet = QStringLiteral("QToolButton { font-family: \"%1\"; font-size: %2pt;")
                        .arg(m_font.family())
                        .arg(m_font.pointSize());
    if (m_font.bold())
        sheet += QStringLiteral(" font-weight: bold;");
    if (m_font.italic())
        sheet += QStringLiteral(" font-style: italic;");
    // Both lines share one property, since a second text-decoration would override the first: a
    // font with both gives "text-decoration: underline line-through;".
    if (m_font.underline() || m_font.strikeOut())
        sheet += QStringLiteral(" text-decoration:%1%2;")
                     .arg(m_font.underline() ? QStringLiteral(" underline") : QString(),
                          m_font.strikeOut() ? QStringLiteral(" line-through") : QString());
    // Until setTextColor is called the colour is invalid and no colour rule is written. HexArgb
    // keeps the alpha.
    if (m_color.isValid())
        sheet += QStringLiteral(" color: %1;").arg(m_color.name(QColor::HexArgb));
    sheet += QStringLiteral(" border: 1px solid palette(mid); border-radius: 3px; }"
                            " QToolButton:checked { background-color: palette(highlight); }");
    setStyleSheet(sheet);
}

GenTrack::GenTrack(GenBox* b, ElementItem& item) : QSlider(Qt::Horizontal, b), GenElement(b, item) {
    setObjectName(QStringLiteral("BarT_%1").arg(number));
    // An explicit hide keeps the slider hidden when its box is shown; it needs a show of its own.
    hide();
}

} // namespace vodash
