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

void Program::logGone(const QString& name) const {
    qCWarning(lcApp) << "the" << name << "is gone; its step is skipped";
}

bool Program::editorOpen() const {
    const EditorLink* e = Links.editor.get();
    return e && e->Editor_IsOpen();
}

bool Program::oscRecording() const {
    const OscilloscopeLink* o = Links.oscilloscope.get();
    return o && o->OSC_Recording();
}

void Program::runStage(int stage) {
    switch (stage) {
    case 1:
        use(Links.window, [](WindowLink& w) { w.Startup_Finish(); });
        break;
    case 2:
        use(Links.window, [](WindowLink& w) { w.Relayout(); });
        break;
    case 3:
        m_messages.MSG_CloseQueued();
        break;
    case 4:
        MSG_Show(true, 21, QStringLiteral("MSG_Close_Program"), color(Msg_Action));
        break;
    case 5:
        use(Links.session, [](SessionLink& s) { s.Link_Start(); });
        break;
    case 6:
        use(Links.session, [](SessionLink& s) { s.Link_Connect(); });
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
        use(Links.session, [](SessionLink& s) { s.Discovery_Start(); });
        break;
    case 10:
        use(Links.window, [this](WindowLink& w) { w.Side_Form_Fit(m_events.tag()); });
        break;
    case 12:
        use(Links.editor, [](EditorLink& e) { e.Editor_Deferred(); });
        break;
    case 13:
        use(Links.window, [](WindowLink& w) { w.Selection_Close(); });
        break;
    case 14:
        use(Links.session, [](SessionLink& s) { s.RC_Queue_Add(7); });
        break;
    case 15:
        use(Links.layout, [](LayoutLink& l) { l.RC_FreeSplitter(); });
        break;
    case 16:
        use(Links.forms, [](FormsLink& f) { f.DLG_Close(); });
        break;
    case 17:
        use(Links.forms, [](FormsLink& f) { f.DLG_Open(4); });
        break;
    case 18:
        use(Links.forms, [](FormsLink& f) { f.OMR_Refresh(); });
        break;
    case 19:
        use(Links.oscilloscope, [](OscilloscopeLink& o) { o.OSC_SaveFile(); });
        break;
    default:
        break; // 11 and unknown stages run nothing
    }
}

} // namespace vodash
