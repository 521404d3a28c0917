#include "alarms/ui/replay_alarms.h"

#include "alarms/ui/alarm_service.h"
#include "display/replay.h"
#include "shell/program.h"

namespace vodash {

ReplayAlarms::ReplayAlarms(Program& program, Replay& replay, AlarmService& service, QObject* parent)
    : QObject(parent), m_program(program), m_replay(replay), m_service(service) {
    connect(&replay, &Replay::opened, this, &ReplayAlarms::begin);
    connect(&replay, &Replay::decoded, this, &ReplayAlarms::sample);
    connect(&replay, &Replay::closed, this, &ReplayAlarms::end);
}

ReplayAlarms::~ReplayAlarms() {
    end();
}

void ReplayAlarms::begin() {
    auto fresh = std::make_unique<AlarmMonitor>(m_program.Alarms, m_program.scheduler(),
                                                m_program.clock(), AlarmOrigin::Replayed);
    m_service.showReplay(fresh.get());
    m_monitor = std::move(fresh);
    m_last = -1;
}

void ReplayAlarms::sample() {
    if (!m_monitor)
        begin();
    const qint64 n = m_replay.position();
    if (n == m_last)
        return; // the same sample shown again (a pause, a redraw): nothing new happened
    if (m_last >= 0 && n != m_last + 1)
        begin();
    m_monitor->feed(m_program.Device.Channels, m_replay.onGas(), n * m_replay.periodMs(),
                    m_replay.sampleTime());
    m_last = n;
}

void ReplayAlarms::end() {
    if (!m_monitor)
        return;
    m_service.showReplay(nullptr);
    m_monitor.reset();
    m_last = -1;
}

} // namespace vodash
