#include "shell/program.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcApp, "vodash.app", QtWarningMsg)

namespace vodash {

Program::Program(Scheduler& scheduler, Clock& clock, Paths paths,
                 std::function<QString()> systemLanguageCode)
    : m_scheduler(scheduler), m_clock(clock), m_paths(std::move(paths)),
      m_language(STS, m_paths, std::move(systemLanguageCode)),
      m_events(scheduler, [this](int stage) { runStage(stage); }), m_messages(*this) {
    Settings_AssignDefaults(STS, Colors, m_paths, QRect(0, 0, 800, 600));
}

Program::~Program() = default;

void Program::Settings_Default(const QRect& workArea) {
    vodash::Settings_Default(STS, Colors, m_paths, workArea);
}

bool Program::Settings_Write(const WindowPlace& place) {
    QString error;
    if (vodash::Settings_Write(STS, Colors, m_paths, place, &error))
        return true;
    MSG_Show(true, 5, QStringLiteral("MSG_Cannot_Save_File"), color(Msg_Error));
    return false;
}

void Program::Lang_CacheTexts() {
    m_language.Lang_CacheTexts();
    emit textsChanged();
}

void Program::Wait_Show() {
    if (m_busy)
        return;
    m_busy = true;
    emit busyChanged(true);
}

void Program::Wait_Hide() {
    if (!m_busy)
        return;
    m_busy = false;
    emit busyChanged(false);
}

void Program::logMissing(const char* name) const {
    qCDebug(lcApp) << name << "has nothing behind it yet";
}

void Program::runStage(int stage) {
    ProgramHooks& h = Hooks;
    switch (stage) {
    case 1:
        call("Startup_Finish", h.Startup_Finish);
        break;
    case 2:
        call("Relayout", h.Relayout);
        break;
    case 3:
        m_messages.MSG_CloseQueued();
        break;
    case 4:
        MSG_Show(true, 21, QStringLiteral("MSG_Close_Program"), color(Msg_Action));
        break;
    case 5:
        call("Link_Start", h.Link_Start);
        break;
    case 6:
        call("Link_Connect", h.Link_Connect);
        break;
    case 7:
        Wait_Hide();
        MSG_Show(true, 24, QStringLiteral("MSG_Connect_Failed"), color(Msg_Warning));
        break;
    case 8:
        Wait_Hide();
        MSG_Show(true, 2, QStringLiteral("MSG_Connect_Successful"), color(Msg_Complite));
        break;
    case 9:
        call("Discovery_Start", h.Discovery_Start);
        break;
    case 10:
        call("Side_Form_Fit", h.Side_Form_Fit, m_events.tag());
        break;
    case 12:
        call("Editor_Deferred", h.Editor_Deferred);
        break;
    case 13:
        call("Selection_Close", h.Selection_Close);
        break;
    case 14:
        call("RC_Queue_Add", h.RC_Queue_Add, 7);
        break;
    case 15:
        call("RC_FreeSplitter", h.RC_FreeSplitter);
        break;
    case 16:
        call("DLG_Close", h.DLG_Close);
        break;
    case 17:
        call("DLG_Open", h.DLG_Open, 4);
        break;
    case 18:
        call("OMR_Refresh", h.OMR_Refresh);
        break;
    case 19:
        call("OSC_SaveFile", h.OSC_SaveFile);
        break;
    default:
        break; // 11 and unknown stages run nothing
    }
}

} // namespace vodash
