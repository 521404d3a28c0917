#pragma once

#include "alarms/alarm_log.h"
#include "alarms/alarm_monitor.h"
#include "alarms/ui/alarm_sound.h"

#include <QObject>

#include <memory>
#include <vector>

namespace vodash {

class Program;

// The one owner of the live alarms: the state machine fed by every decoded general-data answer,
// the vehicle's alarm log that records each of its changes, and the sound that follows it. What
// shows alarms (the boxes' frames, the band, the alarms form) reads them here.
//
// A replay of a recording brings a monitor of its own (AlarmOrigin::Replayed): `showReplay`
// lists it beside the live one, so that its alarms are shown and acknowledged the same way; it
// is never logged and never sounds (the monitor says so itself).
class AlarmService final : public QObject {
    Q_OBJECT
public:
    // soundModuleFolder: where the module that plays the sound is (the program's own folder).
    AlarmService(Program& program, const QString& soundFile, const QString& soundModuleFolder,
                 QObject* parent = nullptr);
    ~AlarmService() override;

    AlarmMonitor& live() { return *m_live; }
    AlarmLog& log() { return *m_log; }
    AlarmSound& sound() { return *m_sound; }

    // One general-data answer was decoded (after the level sensors): the live monitor takes
    // the channels while the link is up.
    void General_Decoded();
    // The link is down: its raised alarms end as "no data".
    void Link_Lost();
    // The definitions were changed (the alarms form): every monitor follows.
    void definitionsChanged();

    // A replay's monitor shown beside the live one (nullptr: none). It must outlive its showing.
    void showReplay(AlarmMonitor* replay);
    std::vector<AlarmMonitor*> monitors() const;
    // The alarms that are not normal, the live ones first.
    std::vector<AlarmStatus> current() const;
    // Acknowledges the alarm on the monitor it came from (live or replayed).
    bool acknowledge(const AlarmStatus& alarm);
    void acknowledgeAll();
    void setMuted(bool muted);
    bool muted() const;

signals:
    // The alarms shown changed (a state, an alarm that went, a replay shown or gone).
    void alarmsChanged();
    // The log could not be written (said once until it writes again).
    void problem(const QString& text);

private:
    void watch(AlarmMonitor& monitor);

    Program& m_program;
    std::unique_ptr<AlarmMonitor> m_live;
    std::unique_ptr<AlarmLog> m_log;
    std::unique_ptr<AlarmSound> m_sound;
    AlarmMonitor* m_replay = nullptr;
};

} // namespace vodash
