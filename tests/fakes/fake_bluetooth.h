/*
 * Joins the Bluetooth interfaces to the ECU simulator, so a test can list, pair, search and
 * connect under its own control. The stack hands out sockets that share its simulator and clock. A
 * socket answers a connection request only after that clock has moved on, and its traffic then
 * runs over a loopback line. Simulator and clock are held by reference and must outlive the stack
 * and its sockets.
 */
#pragma once

#include "core/manual_scheduler.h"
#include "ecu-sim/ecu_simulator.h"
#include "ecu-sim/loopback_transport.h"
#include "transport/bluetooth.h"

namespace vodash::test {

// A Bluetooth socket whose other end is the simulator.
class SimSocket final : public BluetoothSocketTransport {
public:
    SimSocket(sim::EcuSimulator& ecu, ManualScheduler& clock, bool connects)
        : m_line(ecu, clock, Kind::Bluetooth), m_connects(connects),
          m_timer(clock.createTimer([this] { finishConnect(); }, true)) {}
    // The outcome comes as a signal from the timer, so a test has to advance the clock by 50
    // before it sees one.
    void connectToService() override { m_timer->start(50); }
    bool open() override { return m_line.open(); }
    void close() override { m_line.close(); }
    bool isOpen() const override { return m_line.isOpen(); }
    bool write(const QByteArray& b) override { return m_line.write(b); }
    std::optional<QByteArray> readAvailable() override { return m_line.readAvailable(); }
    int status() const override { return m_line.status(); }

private:
    // A socket told not to connect fails before its line is touched, so the line stays closed.
    void finishConnect() {
        if (m_connects && m_line.open())
            emit connected();
        else
            emit connectFailed(QStringLiteral("host is down"));
    }
    sim::LoopbackTransport m_line;
    bool m_connects;
    std::unique_ptr<Timer> m_timer;
};

class FakeBluetooth final : public BluetoothStack {
public:
    FakeBluetooth(sim::EcuSimulator& ecu, ManualScheduler& clock) : m_ecu(ecu), m_clock(clock) {}
    bool on = true;
    // Copied into a socket when it is created: a later change affects only the sockets made after
    // it.
    bool socketsConnect = true;
    QList<PairedDevice> paired{{"00:11:22:AA:BB:CC", "VO-DUAL"}};
    int socketsMade = 0;
    bool BT_Available() override { return on; }
    QList<PairedDevice> BT_Paired() override { return on ? paired : QList<PairedDevice>{}; }
    std::unique_ptr<BluetoothSocketTransport> BT_Socket_Create(const QString&) override {
        ++socketsMade;
        return std::make_unique<SimSocket>(m_ecu, m_clock, socketsConnect);
    }

    // Discovery: the test says what is found and when the search ends.
    QList<PairedDevice> inRange;
    int discoveries = 0;
    bool pairingAccepted = true;
    QStringList pairRequests;
    bool discovering = false; // a search runs: only a stop or finishDiscovery() ends it
    void BT_Discovery_Start() override {
        ++discoveries;
        discovering = true;
    }
    void BT_Discovery_Stop() override { discovering = false; }
    QList<PairedDevice> BT_Discovered() override { return inRange; }
    bool BT_Pair(const QString& address) override {
        pairRequests << address;
        return pairingAccepted;
    }
    void finishDiscovery() {
        // Cleared before the signal, so a listener that starts a new search at once does not have
        // its flag wiped afterwards.
        discovering = false;
        emit discoveryFinished();
    }

private:
    sim::EcuSimulator& m_ecu;
    ManualScheduler& m_clock;
};

} // namespace vodash::test
