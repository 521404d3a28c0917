#include "shell/ui/message_overlay.h"

#include "core/text_fit.h"
#include "settings/contrast.h"
#include "settings/ui/style.h"
#include "shell/message_layout.h"
#include "shell/program.h"
#include "shell/ui/step_bar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace vodash {

namespace {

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
    m_bar = new StepBar(m_inner);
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
            [this](int value) { m_bar->showValue(value); });
    hide();
}

void MessageOverlay::rebuild() {
    const MessageModel& m = m_program.messages();
    const STS_Record& sts = m_program.settings().sts();
    QFont font = m_font.font(sts);
    font.setPointSize(20);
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
        m_bar->takeBehind();
}

void MessageOverlay::place() {
    if (!parentWidget())
        return;
    const MessageModel& m = m_program.messages();
    QFont f = m_label->font();
    f.setPointSize(20);
    const Fit ask{parentWidget()->size(), m_label->text(), f, m.countdownMax() > 0,
                  int(m.buttons().size())};
    auto known = std::find_if(m_fits.begin(), m_fits.end(),
                              [&ask](const auto& f) { return f.first == ask; });
    if (known == m_fits.end()) {
        if (m_fits.size() >= kFitsKept)
            m_fits.pop_back();
        known = m_fits.insert(m_fits.begin(), {ask, fit(ask)});
    }
    const Fitted fitted = known->second;
    f.setPointSize(fitted.pointSize);
    m_label->setFont(f);
    const MessageLayout& l = fitted.layout;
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
        m_bar->takeBehind();
}

MessageOverlay::Fitted MessageOverlay::fit(const Fit& ask) {
    const QSize client = ask.client;
    const int width = 300 > client.width() ? client.width() * 8 / 10 : 300;
    auto heightAt = [&](int size) {
        QFont f = ask.font;
        f.setPointSize(size);
        return QFontMetrics(f)
            .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignCenter, ask.text)
            .height();
    };
    const int textHeight = heightAt(20);
    Fitted out;
    out.layout = messageLayout(client, textHeight, ask.countdown, ask.buttons);
    out.pointSize = 20;
    if (textHeight < 80 || textHeight > out.layout.label.height()) {
        // A short message is given the whole 80 pixels: its font grows to fill them. A text
        // taller than the room the window leaves shrinks until it fits above the buttons.
        const int room =
            textHeight < 80 ? std::min(80, out.layout.label.height()) : out.layout.label.height();
        out.pointSize = BestFontSize(20, room, heightAt);
    }
    return out;
}

} // namespace vodash
