#include "shell/program.h"

#include "settings/ini_file.h"

#include <QDir>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcApp, "vodash.app", QtWarningMsg)

namespace vodash {

Program::Program(Scheduler& scheduler, Clock& clock, Paths paths,
                 std::function<QString()> systemLanguageCode)
    : m_scheduler(scheduler), m_clock(clock), m_paths(std::move(paths)),
      m_language(m_settings, m_paths, std::move(systemLanguageCode)),
      m_events(scheduler, [this](int stage) { runStage(stage); }), m_messages(*this) {
    m_settings.Settings_AssignDefaults(m_paths, QRect(0, 0, 800, 600));
    // A language chosen while the program runs: every text on screen takes it. The language
    // the loader itself settles on (the first run's, or English for a missing file) is part of
    // a load already under way.
    connect(&m_settings, &SettingsStore::languageChanged, this, [this] {
        if (!m_language.loading())
            Lang_CacheTexts();
    });
}

Program::~Program() = default;

void Program::Settings_Default(const QRect& workArea) {
    m_settings.Settings_Default(m_paths, workArea,
                                [this](const IniFile& ini) { Alarms.read(ini); });
}

void Program::overridePort(const QString& port) {
    const STS_Record& s = m_settings.sts();
    m_portInFile = s.CON_Port;
    m_typeInFile = s.CON_Type;
    m_autoInFile = s.CON_Auto;
    m_portOverride = port;
    auto e = m_settings.edit();
    e->CON_Port = port;
    e->CON_Type = false; // serial
    e->CON_Auto = true;
}

bool Program::Settings_Write(const WindowPlace& place, QString* why) {
    QString error;
    const STS_Record& s = m_settings.sts();
    STS_Record stored = s;
    if (m_portOverride && s.CON_Port == *m_portOverride && !s.CON_Type) {
        stored.CON_Port = m_portInFile;
        stored.CON_Type = m_typeInFile;
        if (s.CON_Auto)
            stored.CON_Auto = m_autoInFile;
    }
    if (vodash::Settings_Write(stored, m_settings.colors(), m_paths, place, &error,
                               [this](IniFile& ini) { Alarms.write(ini); }))
        return true;
    MSG_Show(true, MsgKind::Error, QStringLiteral("MSG_Cannot_Save_File"), color(Msg_Error));
    if (why)
        *why = QDir::toNativeSeparators(m_paths.settingsFile) + QStringLiteral(": ") + error;
    return false;
}

void Program::Lang_CacheTexts() {
    m_language.Lang_CacheTexts();
    emit textsChanged();
}

void Program::Wait_Show() {
    // A plain flag, not a count: one Wait_Hide ends any number of Wait_Show calls.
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
    // A missing role counts as not open, without the warning use() would log.
    const EditorRole* e = Roles.editor.get();
    return e && e->Editor_IsOpen();
}

bool Program::oscBusy() const {
    const OscilloscopeRole* o = Roles.oscilloscope.get();
    return o && o->OSC_Busy();
}

bool Program::oscRecording() const {
    const OscilloscopeRole* o = Roles.oscilloscope.get();
    return o && o->OSC_Recording();
}

bool Program::oscUnsaved() const {
    const OscilloscopeRole* o = Roles.oscilloscope.get();
    return o && o->OSC_Unsaved();
}

void Program::runStage(int stage) {
    switch (Stage(stage)) {
    case Stage::StartupFinish:
        use(Roles.window, [](WindowRole& w) { w.Startup_Finish(); });
        break;
    case Stage::Relayout:
        use(Roles.window, [](WindowRole& w) { w.Relayout(); });
        break;
    case Stage::MessageClose:
        m_messages.MSG_CloseQueued();
        break;
    // Only announces the end; MessageModel::expired calls CloseMainWindow when this message runs
    // out.
    case Stage::ProgramCloses:
        MSG_Show(true, MsgKind::ProgramCloses, QStringLiteral("MSG_Close_Program"),
                 color(Msg_Action));
        break;
    case Stage::LinkStart:
        use(Roles.session, [](SessionRole& s) { s.Link_Start(); });
        break;
    case Stage::LinkConnect:
        use(Roles.session, [](SessionRole& s) { s.Link_Connect(); });
        break;
    case Stage::ConnectFailed:
        Wait_Hide();
        MSG_Show(true, MsgKind::ConnectFailed, QStringLiteral("MSG_Connect_Failed"),
                 color(Msg_Warning));
        break;
    case Stage::ConnectSucceeded:
        Wait_Hide();
        MSG_Show(true, MsgKind::Connected, QStringLiteral("MSG_Connect_Successful"),
                 color(Msg_Complite));
        break;
    case Stage::DiscoveryStart:
        use(Roles.session, [](SessionRole& s) { s.Discovery_Start(); });
        break;
    case Stage::SideFormFit:
        // The tag is read when the stage runs, not when it was added; a repeated stage shares one
        // entry, so the latest tag set counts.
        use(Roles.window, [this](WindowRole& w) { w.Side_Form_Fit(m_events.tag()); });
        break;
    case Stage::EditorDeferred:
        use(Roles.editor, [](EditorRole& e) { e.Editor_Deferred(); });
        break;
    case Stage::SelectionClose:
        use(Roles.window, [](WindowRole& w) { w.Selection_Close(); });
        break;
    case Stage::ReadConfiguration:
        use(Roles.session, [](SessionRole& s) { s.RC_Queue_Add(RcCommand::ReadConfiguration); });
        break;
    case Stage::FreeSplitter:
        use(Roles.layout, [](LayoutRole& l) { l.RC_FreeSplitter(); });
        break;
    case Stage::DialogClose:
        use(Roles.forms, [](FormsRole& f) { f.DLG_Close(); });
        break;
    case Stage::DialogOpenLoad:
        use(Roles.forms, [](FormsRole& f) { f.DLG_Open(DialogMode::LoadLayout); });
        break;
    case Stage::OptimalModeRefresh:
        use(Roles.forms, [](FormsRole& f) { f.OMR_Refresh(); });
        break;
    case Stage::OscilloscopeSave:
        use(Roles.oscilloscope, [](OscilloscopeRole& o) { o.OSC_SaveFile(); });
        break;
    default:
        break; // Stage::Nothing and unknown stages run nothing
    }
}

} // namespace vodash
