#pragma once

#include "core/clock.h"
#include "core/program_flags.h"
#include "core/scheduler.h"
#include "features/device_state.h"
#include "settings/language.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "shell/event_queue.h"
#include "shell/message_model.h"

#include <QObject>

#include <functional>
#include <type_traits>

namespace vodash {

// What the shell's stages and message answers call on other capabilities. The window and the
// later subsystems fill these in; an empty hook is a capability not built yet, and calling it
// only leaves a line in the debug log.
struct ProgramHooks {
    std::function<void()> Startup_Finish;   // stage 1
    std::function<void()> Relayout;         // stage 2
    std::function<void()> Link_Start;       // stage 5, header Connect button
    std::function<void()> Link_Connect;     // stage 6
    std::function<void()> Link_Stop;        // Cancel on the connecting message
    std::function<void()> Link_Lost;        // end of the connecting/interrupted messages
    std::function<void()> Discovery_Start;  // stage 9
    std::function<void(int)> Side_Form_Fit; // stage 10, side-form number
    std::function<void()> Editor_Deferred;  // stage 12
    std::function<void()> Selection_Close;  // stage 13
    std::function<void(int)> RC_Queue_Add;  // stage 14 (command 7)
    std::function<void()> RC_FreeSplitter;  // stage 15
    std::function<void()> DLG_Close;        // stage 16
    std::function<void(int)> DLG_Open;      // stage 17 and message answers
    std::function<void()> OMR_Refresh;      // stage 18
    std::function<void()> OSC_SaveFile;     // stage 19
    std::function<void()> Align_FitBoth;
    std::function<void()> ClearLayoutFile;
    std::function<void()> ResetToDefault;
    std::function<void()> Editor_Answer;
    std::function<void()> OSC_DeleteFile;
    std::function<void()> OSC_EnableButtons;
    std::function<void()> CloseMainWindow; // end of "The program closes"

    // Start-up, window and closing steps of capabilities built on the shell.
    std::function<void()> Link_Reset;        // main window shown
    std::function<void()> RC_Build;          // stage 1
    std::function<void()> Layout_Startup;    // stage 1: default layout, load, one-time fit
    std::function<void()> Align_Rescale;     // size check
    std::function<void()> Align_FitAll;      // stage 2
    std::function<void()> SideForms_Follow;  // size check
    std::function<bool()> Editor_IsOpen;     // edges do not resize while the editor is open
    std::function<bool()> OSC_Recording;     // Close asks to save a recording first
    std::function<double()> RC_CurrentWidth; // the strip's width, saved with the settings
    std::function<void()> SaveLayout;        // closing: the layout is written with the settings

    // Follow-ups of the device conversation, filled in by the display and its indicators.
    std::function<void()> RC_Update;          // the strip's lamps after general data
    std::function<void()> RefreshValues;      // the boxes after general data
    std::function<void(int)> IND_Status;      // status indicators, with the status byte
    std::function<void()> OSC_Sample;         // a recording oscilloscope takes a sample
    std::function<void()> IND_Identity;       // the controller's identity line
    std::function<void()> IND_LinkReset;      // the status line shows "No connect"
    std::function<void()> RC_Idle;            // the strip's idle pattern
    std::function<void()> Config_Changed;     // captions that follow the configuration
    std::function<void()> FuelMix_Reset;      // link up: fuel-mix pictures start afresh
    std::function<void()> SideForms_CloseAll; // link up: the side forms close
    std::function<void()> Connection_Dialog_Close;
    std::function<bool()> RC_Strip_Exists; // the strip is built (gas level smoothing runs)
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

    STS_Record STS;
    ColorTables Colors;
    DeviceState Device;
    ProgramFlags Flags;
    ProgramHooks Hooks;

    Language& lang() { return m_language; }
    EventQueue& events() { return m_events; }
    MessageModel& messages() { return m_messages; }

    void Event_Add(int stage, qint32 delayMs) { m_events.Event_Add(stage, delayMs); }
    void MSG_Show(bool isKey, int kind, const QString& text, Argb color) {
        m_messages.MSG_Show(isKey, kind, text, color);
    }
    Argb color(ColItem item) const { return Colors.COL_Colors[item]; }

    // Loads the defaults and the settings file (with the window centred in workArea).
    void Settings_Default(const QRect& workArea);
    // Writes the settings file; a failure shows "Cannot save file !" and returns false.
    bool Settings_Write(const WindowPlace& place);

    // Reloads the cached language texts and has everything on screen take its texts again.
    void Lang_CacheTexts();

    void Wait_Show();
    void Wait_Hide();
    bool busy() const { return m_busy; }

    // Runs one stage's action (the event timer calls it for the head of the queue).
    void runStage(int stage);

    // Calls a hook, or logs that nothing is behind it yet.
    template <typename... Args>
    void call(const char* name, const std::function<void(Args...)>& hook,
              std::type_identity_t<Args>... args) {
        if (hook)
            hook(args...);
        else
            logMissing(name);
    }

signals:
    void busyChanged(bool busy);
    void textsChanged();

private:
    void logMissing(const char* name) const;

    Scheduler& m_scheduler;
    Clock& m_clock;
    Paths m_paths;
    Language m_language;
    EventQueue m_events;
    MessageModel m_messages;
    bool m_busy = false;
};

} // namespace vodash
