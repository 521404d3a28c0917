#include "ecu_simulator.h"

#include "core/scheduler.h"
#include "frames.h"
#include "general_data.h"

#include <algorithm>

namespace vodash::sim {

namespace {
constexpr int kSoftwareSensorType = 5;
constexpr quint64 kNoiseStream = 0x6E6F697365ull; // keeps line noise apart from the engine
} // namespace

// The other members are built from m_options, the normalised copy, so it must be declared ahead of
// them. A negative tank percentage means none was given. The level is then drawn from the inverted
// seed, which makes it the same on every run with that seed and takes nothing from the engine's or
// the noise's random numbers.
EcuSimulator::EcuSimulator(Scheduler& scheduler, const SimOptions& options, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_options(normalised(options)),
      m_firmware(firmwareNumber(m_options.version)), m_noise(m_options.seed ^ kNoiseStream),
      m_engine(m_options.seed), m_config(m_options),
      m_tank(m_options.tankPercent >= 0 ? m_options.tankPercent / 100.0
                                        : Random(~m_options.seed).between(0.55, 0.95)) {
    m_levelSensor.setInstalled(m_config.byte(Configuration::LevelSensorType) ==
                               kSoftwareSensorType);
    m_sendTimer = m_scheduler.createTimer([this] { flushDue(); }, true);
    m_resumeTimer = m_scheduler.createTimer([this] { resume(); }, true);
    m_noiseTimer = m_scheduler.createTimer([this] { noiseBurst(); });
}

EcuSimulator::~EcuSimulator() = default;

void EcuSimulator::feed(const QByteArray& bytes) {
    for (const QByteArray& frame : m_parser.feed(bytes))
        handle(frame);
}

void EcuSimulator::resume() {
    setSilent(false);
}

// Ending silence also cancels a pending resume, which could otherwise cut short a later silence.
// Starting it here sets no resume time.
void EcuSimulator::setSilent(bool silent) {
    m_silent = silent;
    if (!silent)
        m_resumeTimer->stop();
    silenceChanged();
}

void EcuSimulator::setNoisySilence(bool on) {
    m_options.noisySilence = on;
    silenceChanged();
}

void EcuSimulator::silenceChanged() {
    if (m_silent && m_options.noisySilence) {
        // A running timer is left alone, so repeated calls do not put off the next burst.
        if (!m_noiseTimer->isActive())
            m_noiseTimer->start(kNoisePeriodMs);
    } else {
        m_noiseTimer->stop();
    }
}

void EcuSimulator::noiseBurst() {
    QByteArray burst;
    for (int i = m_noise.range(kNoiseMinBytes, kNoiseMaxBytes); i > 0; --i)
        burst.append(char(m_noise.next()));
    // Bursts skip the answer queue, so the answer delay does not apply to them.
    emit answer(burst);
}

int EcuSimulator::requestCount(char command) const {
    return m_counts[quint8(command)];
}

// Only full minutes count: 119999 ms on gas adds 1.
int EcuSimulator::gasMinutes() const {
    return m_options.gasMinutes + int(m_engine.msOnGas() / 60000);
}

int EcuSimulator::dieselMinutes() const {
    return m_options.dieselMinutes + int(m_engine.msOnDiesel() / 60000);
}

// Counting, logging and the signal come before the silence check, so unanswered requests show up
// in them too.
void EcuSimulator::handle(const QByteArray& frame) {
    ++m_counts[quint8(frame.at(1))];
    ++m_totalRequests;
    m_log.push_back(frame);
    if (m_log.size() > kLogSize)
        m_log.pop_front();
    emit requestReceived(frame);

    if (m_silent)
        return; // a controller that does not answer does not act either
    const QByteArray a = respond(frame);
    if (!a.isEmpty())
        send(a);
}

// An empty result means that nothing is sent. The frame must reach byte 4, which a write reads as
// its second data byte.
QByteArray EcuSimulator::respond(const QByteArray& frame) {
    const char command = frame.at(1);
    const quint8 p1 = quint8(frame.at(2));
    const quint8 p2 = quint8(frame.at(3));
    switch (command) {
    case cmd::Size:
        return sizeAnswer(m_options);
    case cmd::Identity:
        return identityAnswer(m_options, gasMinutes(), dieselMinutes());
    case cmd::CarNumber:
        return carNumberAnswer(m_options);
    case cmd::Configuration:
        return m_config.answer();
    case cmd::GeneralData:
        return generalData();
    case cmd::Mode:
        // Any other mode is ignored but still acknowledged.
        if (p2 == 1 || p2 == 2 || p2 == 4)
            m_mode = p2;
        return acknowledgement(command);
    case cmd::Value:
        applyValue(p1 << 8 | p2);
        return acknowledgement(command);
    case cmd::WriteEnable:
        // A wrong pair of bytes also withdraws an enable given earlier.
        m_writeEnabled = p1 == 0x25 && p2 == 0x06;
        return acknowledgement(command);
    case cmd::Write:
        if (!m_writeEnabled)
            return {};
        // Cleared before the write is tried, so an address outside the configuration uses up the
        // enable as well, and is acknowledged all the same.
        m_writeEnabled = false; // one write per enable
        applyWrite(p1, p2, quint8(frame.at(4)));
        return acknowledgement(command);
    default:
        return {};
    }
}

void EcuSimulator::applyWrite(quint8 address, quint8 d1, quint8 d2) {
    if (!m_config.write(address, d1, d2))
        return;
    m_dataSaved = true;
    // The write may have changed the sensor type, so it is read again.
    m_levelSensor.setInstalled(m_config.byte(Configuration::LevelSensorType) ==
                               kSoftwareSensorType);
}

void EcuSimulator::applyValue(int value) {
    if (value == 2) {
        const int reference = m_levelSensor.advance();
        // A negative result means there is no new reference to store.
        if (reference >= 0) {
            m_config.setWord(Configuration::Reference, quint16(reference));
            m_dataSaved = true;
        }
    } else if (value == 4) {
        m_levelSensor.clearCount();
    }
}

QByteArray EcuSimulator::generalData() {
    m_engine.step(m_options.stepMs, m_mode == 4);
    const double opened = m_engine.injectorOpenSeconds() * m_options.fuelUseScale;
    m_levelSensor.addOpenTime(opened);
    m_tank.use(26 * opened / 3600); // litres, as the engine's gas flow
    QByteArray a = generalDataAnswer({m_engine, m_config, m_levelSensor, m_tank, m_mode, m_firmware,
                                      m_options.generalLength, m_dataSaved});
    m_dataSaved = false;
    holdSettings(a, m_answers + 1);
    return a;
}

void EcuSimulator::holdSettings(QByteArray& answer, int number) const {
    bool changed = false;
    for (const ChannelSetting& set : m_options.settings) {
        if (!set.covers(number))
            continue;
        // The word the program decodes the channel from, encoded back from its raw value.
        int at = 0;
        int word = 0;
        if (set.channel == 13) {
            at = 40;
            word = std::clamp(set.raw / 2, 0, 0x3FF);
        } else if (set.channel == 14) {
            at = 42;
            word = std::clamp((set.raw * 1023 + 499) / 500, 0, 1023);
        } else {
            continue;
        }
        answer[at] = char(word & 0xFF);
        answer[at + 1] = char(word >> 8);
        changed = true;
    }
    if (changed) {
        answer.chop(1); // the checksum, made again
        seal(answer);
    }
}

void EcuSimulator::send(QByteArray bytes) {
    const int n = ++m_answers;
    // Answers count from 1, and a count of 0 turns the feature off. With 3, it applies to answers
    // 3, 6, 9 and so on.
    auto every = [n](int count) { return count > 0 && n % count == 0; };
    if (every(m_options.badChecksumEvery))
        bytes.back() = char(bytes.back() + 1);
    QByteArray out;
    if (every(m_options.noiseEvery)) {
        for (int i = m_noise.range(1, 6); i > 0; --i)
            out.append(char(m_noise.next()));
    }
    if (m_options.bluetoothPrefix)
        out.append(char(0x0F));
    out.append(bytes);

    const bool disconnect =
        m_options.disconnectAfterAnswers > 0 && n == m_options.disconnectAfterAnswers;
    m_pending.push_back({m_scheduler.nowMs() + m_options.answerDelayMs, out, disconnect});
    armTimer();

    if (every(m_options.stopAfterAnswers)) {
        // The answer is already queued, so the one that brings on the silence is still delivered.
        // With silentMs at 0 nothing ends it by itself.
        m_silent = true;
        if (m_options.silentMs > 0)
            m_resumeTimer->start(m_options.silentMs);
        silenceChanged();
    }
}

void EcuSimulator::flushDue() {
    const qint64 now = m_scheduler.nowMs();
    while (!m_pending.empty() && m_pending.front().due <= now) {
        // Taken off the queue before the signal, because a receiver may feed in a new request at
        // once and so change the queue.
        const Pending p = m_pending.front();
        m_pending.pop_front();
        emit answer(p.bytes);
        // The disconnect comes after its answer, so the last bytes are out first.
        if (p.disconnectAfter)
            emit disconnectRequested();
    }
    armTimer();
}

void EcuSimulator::armTimer() {
    if (m_pending.empty()) {
        m_sendTimer->stop();
        return;
    }
    // Only the front entry is timed. One already overdue gets a delay of 0, not a negative one.
    m_sendTimer->start(int(std::max<qint64>(0, m_pending.front().due - m_scheduler.nowMs())));
}

} // namespace vodash::sim
