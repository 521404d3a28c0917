#include "alarms/alarm_monitor.h"

#include "core/clock.h"
#include "core/scheduler.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAlarms)

namespace vodash {

namespace {

bool raised(AlarmState s) {
    return s == AlarmState::ActiveUnacknowledged || s == AlarmState::ActiveAcknowledged;
}

} // namespace

QString alarmStateName(AlarmState s) {
    switch (s) {
    case AlarmState::Normal:
        return QStringLiteral("normal");
    case AlarmState::ActiveUnacknowledged:
        return QStringLiteral("active unacknowledged");
    case AlarmState::ActiveAcknowledged:
        return QStringLiteral("active acknowledged");
    case AlarmState::ReturnedUnacknowledged:
        return QStringLiteral("returned unacknowledged");
    case AlarmState::NoData:
        return QStringLiteral("no data");
    }
    return {};
}

AlarmMonitor::AlarmMonitor(const AlarmDefinitions& definitions, Scheduler& scheduler, Clock& clock,
                           AlarmOrigin origin)
    : m_definitions(definitions), m_scheduler(scheduler), m_clock(clock), m_origin(origin) {
    sync();
}

AlarmMonitor::~AlarmMonitor() = default;

QDateTime AlarmMonitor::nowWall() const {
    return m_origin == AlarmOrigin::Live ? m_clock.now() : m_lastSampleWall;
}

void AlarmMonitor::sync() {
    std::map<AlarmId, Runtime> next;
    for (const AlarmDefinition& d : m_definitions.all()) {
        if (!d.enabled)
            continue;
        for (const AlarmSide side : {AlarmSide::Low, AlarmSide::High}) {
            if (!d.limit(side))
                continue;
            const AlarmId id{d.channel, side};
            const auto old = m_alarms.find(id);
            if (old != m_alarms.end() && old->second.definition == d)
                next.emplace(id, old->second);
            else
                next.emplace(id, Runtime{d, AlarmState::Normal, -1, 0, {}});
        }
    }
    // An alarm that went, or started again, leaves the list quietly.
    for (const auto& [id, r] : m_alarms) {
        const auto now = next.find(id);
        if (r.state != AlarmState::Normal &&
            (now == next.end() || now->second.state == AlarmState::Normal))
            m_changedInStep = true;
    }
    m_alarms = std::move(next);
}

void AlarmMonitor::definitionsChanged() {
    // A handler of a change may edit the definitions: the alarms being stepped stay until the
    // sample is done.
    if (m_stepping) {
        m_syncPending = true;
        return;
    }
    sync();
    finish();
}

void AlarmMonitor::feed(const GEN_Channels& channels, bool onGas) {
    feed(channels, onGas, m_scheduler.nowMs(), m_clock.now());
}

void AlarmMonitor::feed(const GEN_Channels& channels, bool onGas, qint64 timeMs,
                        const QDateTime& wall) {
    m_lastSampleWall = wall;
    sync();
    m_stepping = true;
    for (auto& [id, r] : m_alarms)
        step(id, r, channels[id.channel].Value, onGas, timeMs, wall);
    m_stepping = false;
    if (m_syncPending) {
        m_syncPending = false;
        sync();
    }
    finish();
}

void AlarmMonitor::step(const AlarmId& id, Runtime& r, qint32 value, bool onGas, qint64 ms,
                        const QDateTime& wall) {
    r.value = value;
    const AlarmDefinition& d = r.definition;
    const qint32 limit = *d.limit(id.side);
    const bool applies = !d.onlyOnGas || onGas;
    const bool high = id.side == AlarmSide::High;
    // Past the limit: the condition that raises. Back beyond the limit by the hysteresis: the
    // condition that clears. Between the two a raised alarm stays raised.
    const bool crossing = applies && (high ? value > limit : value < limit);
    const bool cleared = !applies || (high ? qint64(value) < qint64(limit) - d.hysteresis
                                           : qint64(value) > qint64(limit) + d.hysteresis);

    switch (r.state) {
    case AlarmState::ActiveUnacknowledged:
        if (cleared)
            change(id, r, AlarmState::ReturnedUnacknowledged, wall);
        return;
    case AlarmState::ActiveAcknowledged:
        if (cleared)
            change(id, r, AlarmState::Normal, wall);
        return;
    case AlarmState::Normal:
    case AlarmState::ReturnedUnacknowledged:
    case AlarmState::NoData:
        break;
    }
    if (!crossing) {
        r.holdingSinceMs = -1;
        // Values flow again and the limit is not passed: back to normal.
        if (r.state == AlarmState::NoData)
            change(id, r, AlarmState::Normal, wall);
        return;
    }
    // A replay that jumps back starts the delay again where it lands.
    if (r.holdingSinceMs < 0 || ms < r.holdingSinceMs)
        r.holdingSinceMs = ms;
    if (ms - r.holdingSinceMs >= d.delayMs) {
        r.holdingSinceMs = -1;
        change(id, r, AlarmState::ActiveUnacknowledged, wall);
    }
}

void AlarmMonitor::change(const AlarmId& id, Runtime& r, AlarmState to, const QDateTime& wall) {
    AlarmChange c;
    c.alarm = id;
    c.from = r.state;
    c.to = to;
    c.value = r.value;
    c.limit = *r.definition.limit(id.side);
    c.time = wall;
    c.replayed = m_origin == AlarmOrigin::Replayed;
    r.state = to;
    r.since = wall;
    m_history.push_back(c);
    while (m_history.size() > size_t(kHistorySize))
        m_history.pop_front();
    m_changedInStep = true;
    qCDebug(lcAlarms).noquote() << "alarm of channel" << id.channel
                                << (id.side == AlarmSide::High ? "high:" : "low:")
                                << alarmStateName(c.from) << "->" << alarmStateName(to) << "at"
                                << c.value;
    emit stateChanged(c);
}

void AlarmMonitor::finish() {
    if (m_changedInStep) {
        m_changedInStep = false;
        emit alarmsChanged();
    }
    const bool wanted = soundWanted();
    if (wanted != m_soundWanted) {
        m_soundWanted = wanted;
        emit soundWantedChanged(wanted);
    }
}

void AlarmMonitor::dataLost() {
    const QDateTime wall = nowWall();
    for (auto& [id, r] : m_alarms) {
        r.holdingSinceMs = -1;
        // A returned alarm still waits for its acknowledgement: it says nothing of the value
        // now, so it stays as it is.
        if (raised(r.state))
            change(id, r, AlarmState::NoData, wall);
    }
    finish();
}

bool AlarmMonitor::acknowledge(const AlarmId& alarm) {
    const auto it = m_alarms.find(alarm);
    if (it == m_alarms.end())
        return false;
    Runtime& r = it->second;
    if (r.state == AlarmState::ActiveUnacknowledged)
        change(alarm, r, AlarmState::ActiveAcknowledged, nowWall());
    else if (r.state == AlarmState::ReturnedUnacknowledged)
        change(alarm, r, AlarmState::Normal, nowWall());
    else
        return false;
    finish();
    return true;
}

void AlarmMonitor::acknowledgeAll() {
    const QDateTime wall = nowWall();
    for (auto& [id, r] : m_alarms) {
        if (r.state == AlarmState::ActiveUnacknowledged)
            change(id, r, AlarmState::ActiveAcknowledged, wall);
        else if (r.state == AlarmState::ReturnedUnacknowledged)
            change(id, r, AlarmState::Normal, wall);
    }
    finish();
}

std::vector<AlarmStatus> AlarmMonitor::current() const {
    std::vector<AlarmStatus> out;
    for (const auto& [id, r] : m_alarms)
        if (r.state != AlarmState::Normal)
            out.push_back({id, r.state, r.value, *r.definition.limit(id.side), r.since,
                           m_origin == AlarmOrigin::Replayed});
    return out;
}

AlarmState AlarmMonitor::state(const AlarmId& alarm) const {
    const auto it = m_alarms.find(alarm);
    return it == m_alarms.end() ? AlarmState::Normal : it->second.state;
}

bool AlarmMonitor::soundWanted() const {
    if (m_origin != AlarmOrigin::Live || m_muted)
        return false;
    for (const auto& [id, r] : m_alarms)
        if (r.state == AlarmState::ActiveUnacknowledged)
            return true;
    return false;
}

void AlarmMonitor::setMuted(bool muted) {
    m_muted = muted;
    finish();
}

} // namespace vodash
