#pragma once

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
// The server keeps a slave descriptor of its own open for its whole life. Without it, reads on
// the master fail with EIO whenever no program has the device open, and the terminal settings
// (raw, no echo) would be lost between two connections. An echo would be fatal here: answers
// echoed back would come in again as well-formed requests.
class PtyServer : public QObject {
    Q_OBJECT
public:
    PtyServer(EcuSimulator& simulator, Scheduler& scheduler, QObject* parent = nullptr);
    ~PtyServer() override;

    // Creates the terminal; false with a reason when the system refuses.
    bool open(QString* error);
    void close();
    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }

    void setVerbose(bool on) { m_verbose = on; }

private:
    void onReadable();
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
};

} // namespace vodash::sim
