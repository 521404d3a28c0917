#include "shell/message_model.h"

#include "shell/program.h"

#include <QLoggingCategory>

// Every message shown, for logs and end-to-end checks ("vodash.messages.info=true").
Q_LOGGING_CATEGORY(lcMessages, "vodash.messages", QtWarningMsg)

namespace vodash {

// The two switches are independent: kind 6 has both 10 ticks and an OK button, kind 9 waits for
// Yes or No without a countdown, and a kind in neither gets no timer and no button.
MessageKindInfo messageKindInfo(int kind) {
    MessageKindInfo info;
    switch (kind) {
    case 2:
    case 6:
    case 21:
    case 23:
    case 24:
        info.ticks = 10;
        break;
    case 3:
    case 7:
        info.ticks = 20;
        break;
    case 4:
    case 8:
    case 20:
        info.ticks = 30;
        break;
    case 22:
        info.ticks = 200;
        break;
    default:
        info.ticks = 0;
        break;
    }
    switch (kind) {
    case 5:
    case 6:
    case 7:
    case 8:
        info.buttons = {MsgOK};
        break;
    case 9:
    case 25:
    case 26:
    case 27:
    case 29:
    case 30:
    case 31:
        info.buttons = {MsgYes, MsgNo};
        break;
    case 22:
        info.buttons = {MsgCancel};
        break;
    default:
        break;
    }
    return info;
}

MessageModel::MessageModel(Program& program) : m_program(program) {}
MessageModel::~MessageModel() = default;

void MessageModel::MSG_Show(bool isKey, MsgKind kind, const QString& text, Argb color) {
    // Once the program is closing, only the closing message, a failed save's report and the
    // question about unsaved recordings may take the screen: nothing may undo the close.
    if (m_program.flags().Program_Closing && kind != MsgKind::ProgramCloses &&
        kind != MsgKind::Error && kind != MsgKind::OscilloscopeSave) {
        qCInfo(lcMessages).noquote() << "closing: not shown: kind" << int(kind) << text;
        return;
    }
    // Closing first stops the old countdown and emits closed() before shown(). The new serial then
    // makes a removal still queued for the old message miss this one.
    MSG_Close();
    ++m_serial;
    m_kind = kind;
    m_text = isKey ? m_program.lang().Lang_Text(text) : text;
    m_color = color;
    qCInfo(lcMessages).noquote() << "kind" << int(kind) << m_text;
    const MessageKindInfo info = messageKindInfo(int(kind));
    m_buttons = info.buttons;
    m_max = m_value = info.ticks;
    if (info.ticks > 0) {
        m_timer = m_program.scheduler().createTimer([this] { MSG_Tick(); });
        m_timer->start(100);
    }
    emit shown();
}

void MessageModel::MSG_Close() {
    if (m_timer)
        m_timer->stop();
    m_timer.reset();
    const bool wasVisible = m_kind != MsgKind::None;
    m_kind = MsgKind::None;
    m_buttons.clear();
    m_max = m_value = 0;
    if (wasVisible)
        emit closed();
}

// If message 4 ends, m_removeSerial becomes 4. Should message 5 be showing when the stage runs,
// the serials differ and it stays. The event queue holds a stage only once, so a later call points
// the waiting entry at the newer serial.
void MessageModel::queueRemoval() {
    m_removeSerial = m_serial;
    m_program.Event_Add(Stage::MessageClose, 100);
}

void MessageModel::MSG_CloseQueued() {
    if (m_kind != MsgKind::None && m_serial == m_removeSerial)
        MSG_Close();
}

void MessageModel::MSG_Tick() {
    // Zero stands for one full tick before the message ends: 10 ticks reach 0 at the tenth call
    // and expire at the eleventh, about 1.1 s after showing.
    if (m_value != 0) {
        --m_value;
        emit countdownChanged(m_value);
        return;
    }
    expired();
}

void MessageModel::expired() {
    if (m_timer)
        m_timer->stop();
    queueRemoval();
    switch (m_kind) {
    case MsgKind::OldVersion:
        m_program.Event_Add(Stage::ProgramCloses, 100);
        break;
    case MsgKind::ProgramCloses:
        m_program.use(m_program.Roles.window, [](WindowRole& w) { w.CloseMainWindow(); });
        break;
    case MsgKind::Connecting:
    case MsgKind::Interrupted:
        m_program.use(m_program.Roles.session, [](SessionRole& s) { s.Link_Lost(); });
        break;
    case MsgKind::ConnectFailed:
        if (m_program.settings().sts().CON_Auto)
            m_program.Event_Add(Stage::LinkStart, 1000);
        break;
    default:
        break;
    }
}

void MessageModel::MSG_Button(int button) {
    // Copied because an action below may replace or close the message, while the later steps and
    // answered() still need the kind that was pressed.
    const MsgKind kind = m_kind;
    if (kind == MsgKind::None)
        return; // a late click on a message already gone answers nothing
    // An answered message no longer counts down: its time-out action must not follow the answer.
    if (m_timer)
        m_timer->stop();
    if (button == MsgYes) {
        switch (kind) {
        case MsgKind::FitScreen:
            m_program.use(m_program.Roles.layout, [](LayoutRole& l) { l.Align_FitBoth(); });
            break;
        case MsgKind::ClearLayout:
            m_program.use(m_program.Roles.layout, [](LayoutRole& l) { l.ClearLayoutFile(); });
            break;
        case MsgKind::SaveBeforeDefault:
            m_program.use(m_program.Roles.forms,
                          [](FormsRole& f) { f.DLG_Open(DialogMode::SaveThenDefault); });
            break;
        case MsgKind::SaveBeforeLoad:
            m_program.use(m_program.Roles.forms,
                          [](FormsRole& f) { f.DLG_Open(DialogMode::SaveThenLoad); });
            break;
        case MsgKind::EditorQuestion:
            m_program.use(m_program.Roles.editor, [](EditorRole& e) { e.Editor_Answer(); });
            break;
        default:
            break;
        }
    } else if (button == MsgNo) {
        switch (kind) {
        // No refuses only the saving: the reset or the load still goes ahead.
        case MsgKind::SaveBeforeDefault:
            m_program.use(m_program.Roles.layout, [](LayoutRole& l) { l.ResetToDefault(); });
            break;
        case MsgKind::SaveBeforeLoad:
            m_program.use(m_program.Roles.forms,
                          [](FormsRole& f) { f.DLG_Open(DialogMode::LoadLayout); });
            break;
        case MsgKind::OscilloscopeSave:
            m_program.use(m_program.Roles.oscilloscope,
                          [](OscilloscopeRole& o) { o.OSC_DeleteFile(); });
            break;
        default:
            break;
        }
    } else if (button == MsgCancel && kind == MsgKind::Connecting) {
        m_program.use(m_program.Roles.session, [](SessionRole& s) { s.Link_Stop(); });
    }
    queueRemoval();
    // Added after queueRemoval(), so in an otherwise empty queue the save or the closing message
    // follows the removal. No adds the closing stage only when Program_Running is false.
    if (kind == MsgKind::OscilloscopeSave) {
        if (button == MsgYes)
            m_program.Event_Add(Stage::OscilloscopeSave, 100);
        else if (button == MsgNo && !m_program.flags().Program_Running)
            m_program.Event_Add(Stage::ProgramCloses, 100);
        m_program.use(m_program.Roles.oscilloscope,
                      [](OscilloscopeRole& o) { o.OSC_EnableButtons(); });
    }
    emit answered(kind, button);
}

bool MessageModel::MSG_Escape() {
    if (m_kind == MsgKind::None)
        return false;
    if (m_kind == MsgKind::OscilloscopeSave)
        return true; // the recording is kept or not by the answer alone
    if (m_buttons == std::vector<int>{MsgOK}) {
        MSG_Button(MsgOK);
        // Takes the message off at once; the removal that MSG_Button queued then finds no message,
        // or one with another serial, and does nothing.
        MSG_Close();
        return true;
    }
    if (m_buttons == std::vector<int>{MsgYes, MsgNo}) {
        // Bypasses MSG_Button, so no action runs and answered() is not emitted.
        MSG_Close();
        return true;
    }
    return false; // a notice that ends by itself, or the connecting message with its Cancel
}

QString MessageModel::buttonText(int button) const {
    switch (button) {
    case MsgOK:
        return QStringLiteral("OK");
    case MsgYes:
        return m_program.lang().cached(QStringLiteral("Yes"));
    case MsgNo:
        return m_program.lang().cached(QStringLiteral("No"));
    case MsgCancel:
        return m_program.lang().cached(QStringLiteral("Cancel"));
    case MsgSet:
        return m_program.lang().cached(QStringLiteral("Set"));
    default:
        return {};
    }
}

} // namespace vodash
