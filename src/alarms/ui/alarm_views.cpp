#include "alarms/ui/alarm_views.h"

#include "alarms/ui/alarm_service.h"
#include "display/ui/dashboard.h"
#include "display/ui/elements.h"
#include "shell/program.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace vodash {

AlarmFrame::AlarmFrame(GenBox* box) : QWidget(box) {
    setObjectName(QStringLiteral("AlarmFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(box->rect());
}

int AlarmFrame::channel() const {
    const auto* box = qobject_cast<const GenBox*>(parentWidget());
    return box ? box->channel() : 0;
}

void AlarmFrame::setLook(AlarmFrameLook look, Argb colour) {
    if (look == m_look && colour == m_colour)
        return;
    m_look = look;
    m_colour = colour;
    update();
}

void AlarmFrame::paintEvent(QPaintEvent*) {
    if (m_look == AlarmFrameLook::None)
        return;
    QPainter p(this);
    QPen pen{QColor::fromRgba(m_colour)};
    pen.setWidth(kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    if (m_look == AlarmFrameLook::NoData)
        pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const int half = kWidth / 2;
    p.drawRect(rect().adjusted(half, half, -half, -half));
}

AlarmViews::AlarmViews(Program& program, AlarmService& alarms, Dashboard& dashboard,
                       QWidget& window, std::function<bool()> keysTaken)
    : m_program(program), m_alarms(alarms), m_dashboard(dashboard), m_window(window),
      m_keysTaken(std::move(keysTaken)) {
    m_blink = program.scheduler().createTimer([this] { tick(); });
    connect(&alarms, &AlarmService::alarmsChanged, this, &AlarmViews::update);
    // New boxes come without frames; the texts and colours follow the settings.
    connect(&dashboard.pages(), &DisplayPages::layoutChanged, this, &AlarmViews::update);
    connect(&program, &Program::textsChanged, this, &AlarmViews::update);
    connect(&program.settings(), &SettingsStore::changed, this, [this](SettingsGroups what) {
        if (what & (SettingsGroup::Colors | SettingsGroup::Style))
            update();
    });
    connect(&dashboard, &Dashboard::bandClicked, this, [this] { acknowledgeShown(); });
    window.installEventFilter(this);
}

AlarmViews::~AlarmViews() {
    m_window.removeEventFilter(this);
}

std::vector<AlarmFrame*> AlarmViews::frames() const {
    std::vector<AlarmFrame*> out;
    for (const auto& f : m_frames)
        if (f)
            out.push_back(f);
    return out;
}

bool AlarmViews::blinking() const {
    return m_blink->isActive();
}

void AlarmViews::update() {
    updateFrames();
    updateBand();
}

void AlarmViews::updateFrames() {
    const std::vector<AlarmStatus> current = m_alarms.current();
    const Argb colour = m_program.color(Msg_Error);
    std::vector<QPointer<AlarmFrame>> next;
    for (GenBox* box : m_dashboard.pages().GEN_Boxes) {
        if (!box)
            continue;
        AlarmFrame* frame = box->findChild<AlarmFrame*>(QString(), Qt::FindDirectChildrenOnly);
        const AlarmFrameLook look = alarmFrameLook(current, box->channel());
        if (look == AlarmFrameLook::None) {
            delete frame;
            continue;
        }
        if (!frame) {
            frame = new AlarmFrame(box);
            box->installEventFilter(this); // the frame follows the box's size
        }
        frame->setGeometry(box->rect());
        frame->setLook(look,
                       look == AlarmFrameLook::NoData ? m_program.color(Msg_Warning) : colour);
        frame->raise();
        frame->setVisible(look != AlarmFrameLook::Blinking || m_lit);
        next.push_back(frame);
    }
    m_frames = std::move(next);
    // The timer wakes the program only while something blinks.
    if (anyAlarmBlinks(current)) {
        if (!m_blink->isActive()) {
            m_lit = true;
            m_blink->start(kBlinkMs);
        }
    } else {
        m_blink->stop();
        m_lit = true;
    }
}

void AlarmViews::tick() {
    m_lit = !m_lit;
    for (const auto& f : m_frames)
        if (f && f->look() == AlarmFrameLook::Blinking)
            f->setVisible(m_lit);
}

void AlarmViews::updateBand() {
    const std::vector<AlarmStatus> current = m_alarms.current();
    const std::optional<AlarmStatus> shown = bandAlarm(current);
    if (!shown) {
        m_bandText.clear();
        m_dashboard.setAlarmNotice({}, 0);
        return;
    }
    const ChannelTextContext ctx{m_program.lang(), m_program.flags().Link_Active,
                                 m_program.Device.Config.Cut_Off_Flags};
    m_bandText = alarmText(*shown, ctx);
    if (const int more = alarmsWaitingBesides(current, *shown); more > 0)
        m_bandText += QStringLiteral(" (+%1)").arg(more);
    m_dashboard.setAlarmNotice(
        m_bandText, m_program.color(shown->state == AlarmState::NoData ? Msg_Warning : Msg_Error));
}

bool AlarmViews::acknowledgeShown() {
    const std::optional<AlarmStatus> shown = bandAlarm(m_alarms.current());
    return shown && m_alarms.acknowledge(*shown);
}

bool AlarmViews::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Resize) {
        if (auto* box = qobject_cast<GenBox*>(watched))
            if (auto* f = box->findChild<AlarmFrame*>(QString(), Qt::FindDirectChildrenOnly))
                f->setGeometry(box->rect());
        return false;
    }
    if (watched == &m_window && e->type() == QEvent::KeyPress) {
        // Enter reaches the window only when nothing in it took the key; the editor, a question
        // and the file dialog have their own use for it.
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !m_program.editorOpen() &&
            !m_program.messages().visible() && !(m_keysTaken && m_keysTaken()) &&
            !qobject_cast<QLineEdit*>(QApplication::focusWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget()) && acknowledgeShown())
            return true;
    }
    return false;
}

} // namespace vodash
