#pragma once

#include "line_pacer.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace vodash {
class Scheduler;
class Timer;
} // namespace vodash

namespace vodash::sim {

class EcuSimulator;

// Serves a simulator on a pseudo-terminal: the program opens the slave device like any serial
// port, and what it writes there reaches the simulator through the master side.
//
// The line runs at the controller's 9600 baud, 8N1, in both directions: a request reaches the
// simulator as its last byte would have crossed a real line, and an answer trickles out a byte
// every 1.0417 ms, so the program, the demo and the benchmarks see the controller's real timing.
// A baud rate of 0 lets bytes through at once.
//
// The server keeps a slave descriptor of its own open for its whole life. Without it, reads on
// the master fail with EIO whenever no program has the device open, and the terminal settings
// (raw, no echo) would be lost between two connections. An echo would be fatal here: answers
// echoed back would come in again as well-formed requests.
class PtyServer : public QObject {
    Q_OBJECT
public:
    PtyServer(EcuSimulator& simulator, Scheduler& scheduler, int baud = LinePacer::kControllerBaud,
              QObject* parent = nullptr);
    ~PtyServer() override;

    // Creates the terminal; false with a reason when the system refuses.
    bool open(QString* error);
    void close();
    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }

    void setVerbose(bool on) { m_verbose = on; }
    // Milliseconds until the answers given to the line so far have crossed it.
    int busyMs() const { return m_toProgram.busyMs(); }

private:
    void onReadable();
    void send(const QByteArray& answer);
    void write(const QByteArray& bytes);
    void keepRaw();

    EcuSimulator& m_simulator;
    Scheduler& m_scheduler;
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    bool m_verbose = false;
    QSocketNotifier* m_notifier = nullptr;
    std::unique_ptr<Timer> m_retryTimer;
    LinePacer m_toController; // requests, on their way to the simulator
    LinePacer m_toProgram;    // answers, on their way to the terminal
};

} // namespace vodash::sim
