#pragma once

#include "alarms/alarm_monitor.h"

#include <QObject>

#include <memory>

namespace vodash {

class AlarmService;
class Program;
class Replay;

// The alarms a replayed drive raises: a monitor of its own, fed each replayed sample at its
// place in the recording and shown beside the live alarms while the replay lasts. Its alarms
// are marked replayed, never logged and never sound. A jump in the recording (a seek, a step
// back, the start or the end) begins the alarms afresh where it lands: the delay is timed on
// the samples as they follow each other from there.
class ReplayAlarms final : public QObject {
    Q_OBJECT
public:
    ReplayAlarms(Program& program, Replay& replay, AlarmService& service,
                 QObject* parent = nullptr);
    ~ReplayAlarms() override;

    // The replay's monitor, while a replay is open.
    const AlarmMonitor* monitor() const { return m_monitor.get(); }

private:
    void begin();
    void sample();
    void end();

    Program& m_program;
    Replay& m_replay;
    AlarmService& m_service;
    std::unique_ptr<AlarmMonitor> m_monitor;
    qint64 m_last = -1; // the sample fed last
};

} // namespace vodash
