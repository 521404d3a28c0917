#pragma once

#include "alarms/alarm_definitions.h"

#include <QDateTime>
#include <QMetaType>
#include <QObject>

#include <deque>
#include <map>
#include <vector>

namespace vodash {

class Clock;
class Scheduler;

// The states of an alarm, as process-control alarm systems keep them.
enum class AlarmState : quint8 {
    Normal,
    ActiveUnacknowledged,
    ActiveAcknowledged,
    ReturnedUnacknowledged, // cleared before anyone acknowledged it
    NoData,                 // the data stopped while it was raised: neither normal nor active
};
// The state's name in the alarm log: "normal", "active unacknowledged", …, "no data".
QString alarmStateName(AlarmState s);

// One alarm: one limit of one channel.
struct AlarmId {
    int channel = 0;
    AlarmSide side = AlarmSide::High;
    auto operator<=>(const AlarmId&) const = default;
};

// A change of an alarm's state, with the value that made it, the limit it is about and when
// it happened (the moment of the sample, or of the acknowledgement).
struct AlarmChange {
    AlarmId alarm;
    AlarmState from = AlarmState::Normal;
    AlarmState to = AlarmState::Normal;
    qint32 value = 0; // raw units
    qint32 limit = 0; // raw units
    QDateTime time;
    bool replayed = false; // computed from a recording, not from the live link
};

// An alarm that is not normal, for the band and the alarm list.
struct AlarmStatus {
    AlarmId alarm;
    AlarmState state = AlarmState::Normal;
    qint32 value = 0;
    qint32 limit = 0;
    QDateTime since; // when it took this state
    bool replayed = false;
};

// Whether a data stream (the live link, or one replay) is what the monitor watches.
enum class AlarmOrigin { Live, Replayed };

// The alarm state machine of every defined alarm, fed one decoded sample at a time:
// normal → active unacknowledged → (acknowledged) active acknowledged → normal; one that
// clears before it is acknowledged stays "returned, unacknowledged" until acknowledged. The
// condition must hold for the alarm's delay, on the samples' own times, before it is raised:
// a stream that stops raises nothing. A raised alarm clears only once the value is back beyond
// its limit by the hysteresis. When the data stop, every raised alarm ends as "no data" and
// nothing is raised again until samples come. A replay's monitor marks everything replayed and
// never wants a sound.
class AlarmMonitor final : public QObject {
    Q_OBJECT
public:
    static constexpr int kHistorySize = 100;

    AlarmMonitor(const AlarmDefinitions& definitions, Scheduler& scheduler, Clock& clock,
                 AlarmOrigin origin = AlarmOrigin::Live);
    ~AlarmMonitor() override;

    // One live sample: the channel table as decoded from one general-data answer, timed by
    // the scheduler and the clock now.
    void feed(const GEN_Channels& channels, bool onGas);
    // One sample at a given time: a replay's sample at its place in the recording.
    void feed(const GEN_Channels& channels, bool onGas, qint64 timeMs, const QDateTime& wall);
    // The data stopped (the link is lost, a replay stops or jumps): every raised alarm ends
    // as "no data".
    void dataLost();
    // The definitions changed: an alarm whose definition changed, went or was turned off
    // starts again from normal (quietly: it is not a change of what was measured).
    void definitionsChanged();

    // Acknowledges one alarm (false when it has nothing to acknowledge), or all.
    bool acknowledge(const AlarmId& alarm);
    void acknowledgeAll();

    // Every alarm that is not normal, in channel order.
    std::vector<AlarmStatus> current() const;
    AlarmState state(const AlarmId& alarm) const;
    // The last kHistorySize changes, oldest first.
    const std::deque<AlarmChange>& history() const { return m_history; }
    // An alarm is active and unacknowledged, live, and the sound is not muted.
    bool soundWanted() const;
    void setMuted(bool muted);
    bool muted() const { return m_muted; }
    AlarmOrigin origin() const { return m_origin; }

signals:
    void stateChanged(const vodash::AlarmChange& change);
    // The list of current alarms changed (a state, or an alarm that went).
    void alarmsChanged();
    void soundWantedChanged(bool wanted);

private:
    struct Runtime {
        AlarmDefinition definition; // as it was when this alarm's state began
        AlarmState state = AlarmState::Normal;
        qint64 holdingSinceMs = -1; // the condition has held since; -1: it does not hold
        qint32 value = 0;
        QDateTime since;
    };
    void sync();
    void step(const AlarmId& id, Runtime& r, qint32 value, bool onGas, qint64 ms,
              const QDateTime& wall);
    void change(const AlarmId& id, Runtime& r, AlarmState to, const QDateTime& wall);
    void finish();
    QDateTime nowWall() const;

    const AlarmDefinitions& m_definitions;
    Scheduler& m_scheduler;
    Clock& m_clock;
    AlarmOrigin m_origin;
    std::map<AlarmId, Runtime> m_alarms;
    std::deque<AlarmChange> m_history;
    QDateTime m_lastSampleWall; // a replay's "now": the time of its last sample
    bool m_muted = false;
    bool m_soundWanted = false;
    bool m_changedInStep = false;
    bool m_stepping = false;    // inside a sample's steps: the alarms are not re-made
    bool m_syncPending = false; // definitions changed meanwhile
};

} // namespace vodash

Q_DECLARE_METATYPE(vodash::AlarmChange)
