#pragma once

#include "controller_memory.h"
#include "engine_model.h"
#include "frames.h"
#include "level_sensor.h"
#include "random.h"
#include "sim_options.h"

#include <QByteArray>
#include <QObject>

#include <array>
#include <deque>
#include <memory>

namespace vodash {
class Scheduler;
class Timer;
} // namespace vodash

namespace vodash::sim {

// The controller's side of the conversation. Bytes from the program go in through feed(); each
// complete request is answered through answer() after the configured delay (always through a
// Scheduler timer, never from inside feed(), as a real line would). Commands take effect as the
// controller would apply them:
//   '#' 00 m     operating mode m (1, 2 or 4 = gas); other modes are acknowledged and ignored
//   '%' 25 06    write enable, good for the next '/' (other keys are acknowledged, no effect)
//   '/' a d1 d2  configuration write; without a write enable before it the controller does not
//                answer at all, so the program's time-out runs its write enable again
//   '$' hi lo    value request: 2 moves the software level sensor on, 4 clears its count
// Read requests are answered whatever their parameter bytes; the request log shows what came.
class EcuSimulator : public QObject {
    Q_OBJECT
public:
    static constexpr int kLogSize = 32;

    EcuSimulator(Scheduler& scheduler, const SimOptions& options, QObject* parent = nullptr);
    ~EcuSimulator() override;

    void feed(const QByteArray& bytes);
    // Answer again after a stop (the stop-after fault or setSilent()).
    void resume();
    void setSilent(bool silent);
    // Whether a silence is filled with noise from now on (the noisy-silence fault).
    void setNoisySilence(bool on);
    // Period and size of the bursts of a noisy silence: about 800 bytes a second, below the
    // 960 the line carries, so that the noise never piles up behind it.
    static constexpr int kNoisePeriodMs = 10;
    static constexpr int kNoiseMinBytes = 4;
    static constexpr int kNoiseMaxBytes = 12;
    bool isSilent() const { return m_silent; }

    const SimOptions& options() const { return m_options; }

    // What came in.
    int requestCount(char command) const;
    int totalRequests() const { return m_totalRequests; }
    // The last kLogSize request frames, oldest first.
    const std::deque<QByteArray>& lastRequests() const { return m_log; }
    qint64 droppedBytes() const { return m_parser.droppedBytes(); }
    int answersSent() const { return m_answers; }

    // The controller's state.
    int mode() const { return m_mode; }
    bool writeEnabled() const { return m_writeEnabled; }
    const Configuration& configuration() const { return m_config; }
    const EngineModel& engine() const { return m_engine; }
    const SoftwareLevelSensor& levelSensor() const { return m_levelSensor; }
    const GasTank& tank() const { return m_tank; }
    int gasMinutes() const;
    int dieselMinutes() const;

signals:
    // One answer as it leaves the controller (noise and prefixes included).
    void answer(const QByteArray& bytes);
    // The line goes away now (disconnect fault): the owner closes the line.
    void disconnectRequested();
    void requestReceived(const QByteArray& frame);

private:
    struct Pending {
        qint64 due;
        QByteArray bytes;
        bool disconnectAfter;
    };

    void handle(const QByteArray& frame);
    // Builds the answer and applies the request; an empty result means no answer.
    QByteArray respond(const QByteArray& frame);
    QByteArray generalData();
    // The readings --set holds for answer `number`, written into the answer.
    void holdSettings(QByteArray& answer, int number) const;
    void applyWrite(quint8 address, quint8 d1, quint8 d2);
    void applyValue(int value);
    void send(QByteArray bytes);
    void flushDue();
    void armTimer();
    void silenceChanged();
    void noiseBurst();

    Scheduler& m_scheduler;
    SimOptions m_options;
    int m_firmware;
    RequestParser m_parser;
    Random m_noise;
    EngineModel m_engine;
    Configuration m_config;
    SoftwareLevelSensor m_levelSensor;
    GasTank m_tank;

    int m_mode = 1;
    bool m_writeEnabled = false;
    bool m_dataSaved = false;
    bool m_silent = false;

    std::array<int, 256> m_counts{};
    int m_totalRequests = 0;
    std::deque<QByteArray> m_log;
    int m_answers = 0;

    std::deque<Pending> m_pending;
    std::unique_ptr<Timer> m_sendTimer;
    std::unique_ptr<Timer> m_resumeTimer;
    std::unique_ptr<Timer> m_noiseTimer;
};

} // namespace vodash::sim
