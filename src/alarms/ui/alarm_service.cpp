#include "alarms/ui/alarm_service.h"

#include "shell/program.h"

namespace vodash {

AlarmService::AlarmService(Program& program, const QString& soundFile,
                           const QString& soundModuleFolder, QObject* parent)
    : QObject(parent), m_program(program),
      m_live(std::make_unique<AlarmMonitor>(program.Alarms, program.scheduler(), program.clock())),
      m_log(std::make_unique<AlarmLog>(
          program.paths().logFolder, [&program] { return program.Device.Config.CAR_Numder; },
          [&program] {
              return ChannelTextContext{program.lang(), program.flags().Link_Active,
                                        program.Device.Config.Cut_Off_Flags};
          })),
      m_sound(std::make_unique<AlarmSound>(program.scheduler(), soundFile, soundModuleFolder)) {
    // Every live change goes to the log as it happens, in the order it happened.
    connect(m_live.get(), &AlarmMonitor::stateChanged, m_log.get(),
            [this](const AlarmChange& c) { m_log->record(c); });
    connect(m_log.get(), &AlarmLog::problem, this, &AlarmService::problem);
    connect(m_live.get(), &AlarmMonitor::soundWantedChanged, m_sound.get(),
            [this](bool wanted) { m_sound->setWanted(wanted); });
    watch(*m_live);
}

AlarmService::~AlarmService() = default;

void AlarmService::watch(AlarmMonitor& monitor) {
    connect(&monitor, &AlarmMonitor::alarmsChanged, this, &AlarmService::alarmsChanged);
}

void AlarmService::General_Decoded() {
    // Only values that flow on an up link are live: an answer that comes in while the link
    // is being set up or torn down raises nothing.
    if (!m_program.flags().Link_Active)
        return;
    m_live->feed(m_program.Device.Channels, m_program.Device.ECU_Mode == 4);
}

void AlarmService::Link_Lost() {
    m_live->dataLost();
}

void AlarmService::definitionsChanged() {
    for (AlarmMonitor* m : monitors())
        m->definitionsChanged();
}

void AlarmService::showReplay(AlarmMonitor* replay) {
    if (replay == m_replay)
        return;
    if (m_replay)
        disconnect(m_replay, nullptr, this, nullptr);
    m_replay = replay;
    if (m_replay) {
        watch(*m_replay);
        connect(m_replay, &QObject::destroyed, this, [this] {
            m_replay = nullptr;
            emit alarmsChanged();
        });
    }
    emit alarmsChanged();
}

std::vector<AlarmMonitor*> AlarmService::monitors() const {
    std::vector<AlarmMonitor*> out{m_live.get()};
    if (m_replay)
        out.push_back(m_replay);
    return out;
}

std::vector<AlarmStatus> AlarmService::current() const {
    std::vector<AlarmStatus> out;
    for (AlarmMonitor* m : monitors()) {
        const std::vector<AlarmStatus> c = m->current();
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

bool AlarmService::acknowledge(const AlarmStatus& alarm) {
    AlarmMonitor* m = alarm.replayed ? m_replay : m_live.get();
    return m && m->acknowledge(alarm.alarm);
}

void AlarmService::acknowledgeAll() {
    for (AlarmMonitor* m : monitors())
        m->acknowledgeAll();
}

void AlarmService::setMuted(bool muted) {
    m_live->setMuted(muted);
}

bool AlarmService::muted() const {
    return m_live->muted();
}

} // namespace vodash
