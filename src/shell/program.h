#pragma once

#include "alarms/alarm_definitions.h"
#include "core/clock.h"
#include "core/program_flags.h"
#include "core/scheduler.h"
#include "features/device_state.h"
#include "settings/language.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "shell/event_queue.h"
#include "shell/message_model.h"
#include "shell/roles.h"

#include <QObject>

#include <functional>
#include <optional>

namespace vodash {

class LinkLifecycle;
class MainWindow;
class Dashboard;
struct TestFlags;

// Each group of program flags has one writer, and only that writer can make the key the
// group's setters ask for; everyone else reads the flags through Program::flags() and follows
// the owner's signals.
// The link's flags: the link lifecycle's.
class LinkFlagsKey {
    friend class LinkLifecycle;
    LinkFlagsKey() = default;
};
// Running and closing: the main window's, which starts and ends the program.
class RunFlagsKey {
    friend class MainWindow;
    RunFlagsKey() = default;
};
// Whether the switch unit is built (the gas level is smoothed then): the boxes' view's.
class StripFlagKey {
    friend class Dashboard;
    StripFlagKey() = default;
};

// The one context of a run: settings, texts, flags, the event stages and the message overlay's
// state. main() builds one; tests build their own.
class Program : public QObject {
    Q_OBJECT
public:
    Program(Scheduler& scheduler, Clock& clock, Paths paths,
            std::function<QString()> systemLanguageCode = Language::defaultSystemLanguageCode);
    ~Program() override;

    Scheduler& scheduler() { return m_scheduler; }
    Clock& clock() { return m_clock; }
    const Paths& paths() const { return m_paths; }

    // The settings: read through settings().sts() and settings().colors(); changed through the
    // store's setters and edits, which say what changed.
    const SettingsStore& settings() const { return m_settings; }
    SettingsStore& settings() { return m_settings; }

    AlarmDefinitions Alarms; // the settings' [ALM]

    DeviceState Device;
    ProgramRoles Roles;

    const ProgramFlags& flags() const { return m_flags; }
    void setLinkActive(LinkFlagsKey, bool active) { m_flags.Link_Active = active; }
    void setLinkInterrupted(LinkFlagsKey, bool interrupted) {
        m_flags.Link_Interrupted = interrupted;
    }
    void setLinkBehind(LinkFlagsKey, bool behind) { m_flags.Link_Behind = behind; }
    // The link stops at its next answer and connects anew, or starts a Bluetooth discovery.
    void setRestartPending(LinkFlagsKey, bool reconnect, bool discovery) {
        m_flags.Reconnect_Pending = reconnect;
        m_flags.Discovery_Pending = discovery;
    }
    void setRunning(RunFlagsKey, bool running, bool closing) {
        m_flags.Program_Running = running;
        m_flags.Program_Closing = closing;
    }
    void setStripBuilt(StripFlagKey, bool built) { m_flags.RC_Strip_Built = built; }

    Language& lang() { return m_language; }
    EventQueue& events() { return m_events; }
    MessageModel& messages() { return m_messages; }

    void Event_Add(Stage stage, qint32 delayMs) { m_events.Event_Add(int(stage), delayMs); }
    void MSG_Show(bool isKey, MsgKind kind, const QString& text, Argb color) {
        m_messages.MSG_Show(isKey, kind, text, color);
    }
    Argb color(ColItem item) const { return m_settings.color(item); }

    // Loads the defaults and the settings file (with the window centred in workArea).
    void Settings_Default(const QRect& workArea);
    // Writes the settings file; a failure shows "Cannot save file !", gives the file and the
    // reason in `why` and returns false.
    bool Settings_Write(const WindowPlace& place, QString* why = nullptr);
    // A port for this run only (the command line's --port): a serial connection through it,
    // started at start-up. The settings file keeps the connection it had (port, type and
    // automatic connection), unless the user changes them while the program runs.
    void overridePort(const QString& port);

    // Reloads the cached language texts and has everything on screen take its texts again
    // (textsChanged). A language chosen in the settings does this by itself.
    void Lang_CacheTexts();

    void Wait_Show();
    void Wait_Hide();
    bool busy() const { return m_busy; }

    // Runs one stage's action (the event timer calls it for the head of the queue).
    void runStage(int stage);

    // Runs f on a capability. Every one is there from start-up on (see `ProgramRoles::missing`);
    // one that has gone while the program closes is skipped with a warning.
    template <typename Interface, typename F> void use(RoleSlot<Interface>& slot, F&& f) {
        if (Interface* impl = slot.get())
            f(*impl);
        else
            logGone(slot.name());
    }
    // The layout editor is open (box edges do not resize, the strip does not take presses).
    bool editorOpen() const;
    // The oscilloscope is recording.
    bool oscRecording() const;
    // A recording is not yet kept or dropped (running, or its save question open).
    bool oscUnsaved() const;
    bool oscBusy() const;

signals:
    void busyChanged(bool busy);
    void textsChanged();

private:
    friend struct TestFlags; // tests set up a state without its owner
    ProgramFlags m_flags;
    void logGone(const QString& name) const;

    Scheduler& m_scheduler;
    Clock& m_clock;
    Paths m_paths;
    SettingsStore m_settings; // before the language, which writes the language it settles on
    Language m_language;
    EventQueue m_events;
    MessageModel m_messages;
    bool m_busy = false;
    std::optional<QString> m_portOverride; // the port of this run only
    QString m_portInFile;                  // the port the settings file had
    bool m_typeInFile = false;             // ... its connection type
    bool m_autoInFile = false;             // ... and its automatic connection
};

} // namespace vodash
