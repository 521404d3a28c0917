/*
 * Supplies the small widgets from which the editor's screens are built: a numbered row of tool
 * buttons, a button with a wrapping caption, the selection frame with its grips, and a dashed
 * guide line. They hold no layout data of their own; the toolbar reports clicks by number, and the
 * selection frame only tells which edges a point would grab. Painting, hit testing and the
 * pointer's shape on the frame all rest on one list of grip rectangles, so what is drawn and what
 * can be grabbed stay in step.
 */
#include "editing/ui/editor_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vodash {

EditorToolbar::EditorToolbar(QWidget* parent, const QString& name, std::vector<int> order,
                             bool autoRepeat)
    : QFrame(parent), m_order(std::move(order)) {
    setObjectName(name);
    setAutoFillBackground(true);
    for (int number : m_order) {
        auto* b = new QToolButton(this);
        b->setObjectName(name + QString::number(number));
        b->setAutoRaise(false);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        if (autoRepeat) {
            b->setAutoRepeat(true);
            b->setAutoRepeatDelay(400);
            b->setAutoRepeatInterval(60);
        }
        // The number is captured by value, since the loop variable is gone by the time a click
        // arrives.
        connect(b, &QToolButton::clicked, this, [this, number] { emit clicked(number); });
        m_buttons.push_back(b);
    }
}

// The constructor adds one button per entry of m_order, so a position found there is also valid in
// m_buttons. A number that is not in the order gives nullptr.
QToolButton* EditorToolbar::button(int number) const {
    const auto it = std::find(m_order.begin(), m_order.end(), number);
    return it == m_order.end() ? nullptr : m_buttons[size_t(it - m_order.begin())];
}

void EditorToolbar::resizeEvent(QResizeEvent*) {
    constexpr int kMargin = 4;
    const int n = int(m_buttons.size());
    if (n == 0)
        return;
    // The division rounds down and the last cell takes the remainder. At width 100 with three
    // buttons the share is 33: the cells start at 67, 34 and 0, and the last is 34 wide.
    const int share = width() / n;
    int right = width();
    for (int i = 0; i < n; ++i) {
        const int left = i == n - 1 ? 0 : right - share;
        const QRect cell(left, 0, right - left, height());
        QToolButton* b = m_buttons[size_t(i)];
        b->setGeometry(cell.adjusted(kMargin, kMargin, -kMargin, -kMargin));
        const int side = std::max(8, std::min(b->width(), b->height()) - 6);
        b->setIconSize(QSize(side, side));
        right = left;
    }
}

WrapButton::WrapButton(QWidget* parent) : QToolButton(parent), m_label(new QLabel(this)) {
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    // The label covers the button; without this it would take the presses meant for the button.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 2, 4, 2);
    l->addWidget(m_label);
}

void WrapButton::setCaption(const QString& text) {
    m_label->setText(text);
    // The button's own text stays empty, so screen readers get the caption from here.
    setAccessibleName(text);
}

QString WrapButton::caption() const {
    return m_label->text();
}

SelectionFrame::SelectionFrame(QWidget* parent, int number) : QWidget(parent), m_number(number) {
    setObjectName(QStringLiteral("Selection_Frame"));
    // Without tracking, move events come only while a mouse button is held, and the pointer would
    // not change shape on hovering.
    setMouseTracking(true);
}

std::vector<QRect> SelectionFrame::grips() const {
    const int w = width();
    const int h = height();
    const int g = kGrip;
    std::vector<QRect> out;
    // Three columns by three rows without the centre give eight grips. With a width of 101 the
    // columns start at 0, 48 and 96.
    for (int x : {0, (w - g) / 2, w - g})
        for (int y : {0, (h - g) / 2, h - g})
            if (!(x == (w - g) / 2 && y == (h - g) / 2))
                out.emplace_back(x, y, g, g);
    return out;
}

int SelectionFrame::gripAt(QPoint at) const {
    // A grip is small to look at; the pointer may miss it by a few pixels.
    constexpr int kReach = 4;
    for (const QRect& g : grips()) {
        if (!g.adjusted(-kReach, -kReach, kReach, kReach).contains(at))
            continue;
        int edges = NoGrip;
        // The edges follow from where the grip touches the frame: a corner sets two, a middle grip
        // one. Where grips overlap in a small frame, the first in the order of grips() wins.
        if (g.left() == 0)
            edges |= Left;
        else if (g.right() == width() - 1)
            edges |= Right;
        if (g.top() == 0)
            edges |= Top;
        else if (g.bottom() == height() - 1)
            edges |= Bottom;
        return edges;
    }
    return NoGrip;
}

void SelectionFrame::setRed(bool red) {
    if (m_red == red)
        return;
    m_red = red;
    update();
}

void SelectionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor line = m_red ? QColor(Qt::red) : palette().color(QPalette::Highlight);
    QPen dash(line, m_red ? 2 : 1, Qt::DashLine);
    p.setPen(dash);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is reduced
    // to stay inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QPen(palette().color(QPalette::HighlightedText), 1));
    p.setBrush(line);
    for (const QRect& g : grips())
        p.drawRect(g.adjusted(0, 0, -1, -1));
}

void SelectionFrame::mouseMoveEvent(QMouseEvent* e) {
    const int g = gripAt(e->position().toPoint());
    Qt::CursorShape shape = Qt::SizeAllCursor;
    // Corners are compared whole before the single edges are tested, because a corner also
    // contains a left or right bit.
    if (g == (Left | Top) || g == (Right | Bottom))
        shape = Qt::SizeFDiagCursor;
    else if (g == (Right | Top) || g == (Left | Bottom))
        shape = Qt::SizeBDiagCursor;
    else if (g & (Left | Right))
        shape = Qt::SizeHorCursor;
    else if (g & (Top | Bottom))
        shape = Qt::SizeVerCursor;
    setCursor(shape);
    QWidget::mouseMoveEvent(e);
}

GuideLine::GuideLine(QWidget* parent, const QColor& color) : QWidget(parent), m_color(color) {
    setObjectName(QStringLiteral("Guide"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GuideLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(m_color, 1, Qt::DashLine));
    // The widget's shape gives the direction: a guide one pixel wide is drawn downwards, one pixel
    // high across.
    if (width() >= height())
        p.drawLine(0, 0, width(), 0);
    else
        p.drawLine(0, 0, 0, height());
}

} // namespace vodash
