#include "shell/ui/message_overlay.h"

#include "core/text_fit.h"
#include "display/ui/bar_value.h"
#include "display/ui/painted_behind.h"
#include "settings/contrast.h"
#include "settings/ui/style.h"
#include "shell/message_layout.h"
#include "shell/program.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionProgressBar>

#include <algorithm>

namespace vodash {

namespace {

// The countdown steps ten times a second. A bar that lets the panels show through it makes
// every step repaint the whole column under it (window, pages, boxes, message panel); this one
// keeps a picture of what the panels paint under it and paints that itself, so that a step
// repaints the bar alone. Where the panels' rounded corners let the pages show through, the
// bar leaves its few pixels to a see-through patch above it, which draws the bar's own
// drawing there and is repainted only when that changes.
class CountdownBar final : public QProgressBar {
public:
    explicit CountdownBar(QWidget* parent)
        : QProgressBar(parent), m_corners(new Corners(*this, parent)) {
        m_corners->hide();
    }
    // After the bar is placed and shown.
    void takeBehind() {
        const QImage behind = paintedBehindPartly(*this);
        const QRegion covered = coveredPixels(behind);
        if (covered.isEmpty()) {
            dropBehind();
            return;
        }
        m_behind = QPixmap::fromImage(behind);
        setMask(covered);
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        const QRegion open = QRegion(rect()) - covered;
        if (open.isEmpty()) {
            m_corners->hide();
            return;
        }
        m_corners->setGeometry(geometry());
        m_corners->setMask(open);
        m_corners->stackUnder(this);
        stackUnder(m_corners); // the patch lies above the bar
        // The chunk grows from one end: what it never reaches when full or empty, it never
        // reaches. Mostly the patch shows the bar's border alone and never needs a repaint.
        m_cornersFollowValue = cornerPixels(minimum()) != cornerPixels(maximum());
        m_cornersDrawn = cornerPixels(value());
        m_corners->show();
    }
    void showValue(int value) {
        setBarValue(*this, value);
        if (!m_corners->isVisible() || !m_cornersFollowValue)
            return;
        const QList<QRgb> now = cornerPixels(value);
        if (now != m_cornersDrawn) {
            m_cornersDrawn = now;
            m_corners->update();
        }
    }
    // What the bar draws of itself (not what lies behind it).
    void drawBar(QPainter& p) const { drawBar(p, value()); }

protected:
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
            dropBehind();
            break;
        default:
            break;
        }
        const bool done = QProgressBar::event(e);
        // A style sheet's polish sets the attribute anew.
        if (e->type() == QEvent::Polish)
            setAttribute(Qt::WA_OpaquePaintEvent, !m_behind.isNull());
        return done;
    }
    void paintEvent(QPaintEvent* e) override {
        if (!m_behind.isNull()) {
            QPainter p(this);
            p.drawPixmap(0, 0, m_behind);
        }
        QProgressBar::paintEvent(e);
    }

private:
    class Corners final : public QWidget {
    public:
        Corners(const CountdownBar& bar, QWidget* parent) : QWidget(parent), m_bar(bar) {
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
        const CountdownBar& m_bar;
    };

    void dropBehind() {
        if (m_behind.isNull())
            return;
        m_behind = QPixmap();
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        clearMask();
        m_corners->hide();
    }
    void drawBar(QPainter& p, int value) const {
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        option.progress = value;
        style()->drawControl(QStyle::CE_ProgressBar, &option, &p, this);
    }
    QList<QRgb> cornerPixels(int value) const {
        QImage drawn(size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter p(&drawn);
            drawBar(p, value);
        }
        QList<QRgb> pixels;
        for (const QRect& r : m_corners->mask())
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    pixels.append(drawn.pixel(x, y));
        return pixels;
    }

    Corners* m_corners;
    QPixmap m_behind;
    QList<QRgb> m_cornersDrawn;
    bool m_cornersFollowValue = false;
};

// Setting a style sheet polishes the widget again even when the sheet is the same, and every
// message of a retried connection sets the same sheets.
void setSheet(QWidget* w, const QString& sheet) {
    if (w->styleSheet() != sheet)
        w->setStyleSheet(sheet);
}

} // namespace

MessageOverlay::MessageOverlay(Program& program, QWidget* parent)
    : QFrame(parent), m_program(program) {
    setObjectName(QStringLiteral("MessagePanel"));
    m_inner = new QFrame(this);
    m_inner->setObjectName(QStringLiteral("MessageInner"));
    m_label = new QLabel(m_inner);
    m_label->setObjectName(QStringLiteral("MessageText"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setProperty("vodashOwnFont", true);
    m_bar = new CountdownBar(m_inner);
    m_bar->setObjectName(QStringLiteral("MessageCountdown"));
    m_bar->setTextVisible(false);
    m_button1 = new QPushButton(m_inner);
    m_button2 = new QPushButton(m_inner);
    for (QPushButton* b : {m_button1, m_button2}) {
        b->setProperty("vodashOwnFont", true);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this,
                [this, b] { m_program.messages().MSG_Button(b->property("msgButton").toInt()); });
    }
    MessageModel& model = program.messages();
    connect(&model, &MessageModel::shown, this, &MessageOverlay::rebuild);
    connect(&model, &MessageModel::closed, this, &QWidget::hide);
    connect(&model, &MessageModel::countdownChanged, m_bar,
            [this](int value) { static_cast<CountdownBar*>(m_bar)->showValue(value); });
    hide();
}

void MessageOverlay::rebuild() {
    const MessageModel& m = m_program.messages();
    const STS_Record& sts = m_program.settings().sts();
    QFont font(Font_FamilyInUse(sts.FNT_Family));
    font.setPointSize(20);
    font.setBold(sts.FNT_Style & FontBold);
    font.setItalic(sts.FNT_Style & FontItalic);
    font.setUnderline(sts.FNT_Style & FontUnderline);
    font.setStrikeOut(sts.FNT_Style & FontStrikeOut);
    m_label->setFont(font);
    // The panel is opaque in every style (nothing shows through its text), and its texts keep
    // their colour's hue but always read on it.
    const Argb background = Style_Background(sts.Style);
    setSheet(m_inner, QStringLiteral("QFrame#MessageInner { background-color: %1; "
                                     "border: 2px solid %2; border-radius: 6px; }")
                          .arg(cssColor(background), cssColor(Style_Accent(sts.Style))));
    setSheet(m_label, QStringLiteral("color: %1; background: transparent;")
                          .arg(cssColor(readableOn(m.color(), background))));
    m_label->setText(m.text());

    const std::vector<int>& buttons = m.buttons();
    QPushButton* bs[] = {m_button1, m_button2};
    for (int i = 0; i < 2; ++i) {
        if (i < int(buttons.size())) {
            bs[i]->setText(m.buttonText(buttons[i]));
            bs[i]->setProperty("msgButton", buttons[i]);
            bs[i]->setFont(font);
            setSheet(
                bs[i],
                QStringLiteral("color: %1;").arg(cssColor(readableOn(sts.FNT_Color, background))));
            bs[i]->show();
        } else {
            bs[i]->hide();
        }
    }
    m_bar->setVisible(m.countdownMax() > 0);
    m_bar->setRange(0, qMax(1, m.countdownMax()));
    m_bar->setValue(m.countdownValue());
    place();
    show();
    raise();
    if (m_bar->isVisible())
        static_cast<CountdownBar*>(m_bar)->takeBehind();
}

void MessageOverlay::place() {
    if (!parentWidget())
        return;
    const MessageModel& m = m_program.messages();
    const QSize client = parentWidget()->size();
    int width = 300 > client.width() ? client.width() * 8 / 10 : 300;
    const QString text = m_label->text();
    auto heightAt = [&](int size) {
        QFont f = m_label->font();
        f.setPointSize(size);
        return QFontMetrics(f)
            .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignCenter, text)
            .height();
    };
    QFont f = m_label->font();
    f.setPointSize(20);
    m_label->setFont(f);
    const int textHeight = heightAt(20);
    const MessageLayout l =
        messageLayout(client, textHeight, m.countdownMax() > 0, int(m.buttons().size()));
    if (textHeight < 80 || textHeight > l.label.height()) {
        // A short message is given the whole 80 pixels: its font grows to fill them. A text
        // taller than the room the window leaves shrinks until it fits above the buttons.
        const int room = textHeight < 80 ? std::min(80, l.label.height()) : l.label.height();
        f.setPointSize(BestFontSize(20, room, heightAt));
        m_label->setFont(f);
    }
    setGeometry(l.outer);
    m_inner->setGeometry(rect());
    m_label->setGeometry(l.label);
    if (!l.bar.isEmpty())
        m_bar->setGeometry(l.bar);
    if (!l.button1.isEmpty())
        m_button1->setGeometry(l.button1);
    if (!l.button2.isEmpty())
        m_button2->setGeometry(l.button2);
    if (m_bar->isVisible())
        static_cast<CountdownBar*>(m_bar)->takeBehind();
}

} // namespace vodash
