#pragma once

#include "core/transport.h"

#include <QByteArray>

#include <deque>
#include <memory>
#include <vector>

namespace vodash {
class Scheduler;
class Timer;
} // namespace vodash

namespace vodash::sim {

class EcuSimulator;

// The program's transport wired straight to an in-process simulator. As a serial line it pushes
// the answers through received(), cut into chunks of the sizes given (in turn, spread over time
// when a gap is set) so that frame assembly across chunk boundaries gets exercised; as a
// Bluetooth socket it keeps them until readAvailable() polls.
//
// Faults for tests: failNextWrite() refuses one write with the line still usable;
// setDisconnected(true) is the device going away (the simulator's disconnect fault does the
// same): failed() is emitted, status() turns non-zero, writes and reads fail and open() is
// refused until setDisconnected(false).
class LoopbackTransport : public Transport {
    Q_OBJECT
public:
    // The status of a line whose device went away, as a serial port's resource error.
    static constexpr int kStatusGone = 9;

    LoopbackTransport(EcuSimulator& simulator, Scheduler& scheduler, Kind kind,
                      QObject* parent = nullptr);
    ~LoopbackTransport() override;

    Kind kind() const override { return m_kind; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray& bytes) override;
    std::optional<QByteArray> readAvailable() override;
    int status() const override { return m_gone ? kStatusGone : 0; }
    QString errorString() const override;

    // Serial: chunk sizes used in turn for the answers (empty: each answer in one piece) and the
    // time between two chunks of the same answer stream.
    void setChunkSizes(std::vector<int> sizes);
    void setChunkGapMs(int ms) { m_gapMs = ms; }
    void failNextWrite() { m_failNextWrite = true; }
    void setDisconnected(bool gone);

    int writeCount() const { return m_writes; }
    int openCount() const { return m_opens; }

private:
    void deliver(const QByteArray& bytes);
    void emitNextChunk();

    EcuSimulator& m_simulator;
    Kind m_kind;
    bool m_open = false;
    bool m_gone = false;
    bool m_failNextWrite = false;
    int m_writes = 0;
    int m_opens = 0;

    std::vector<int> m_chunkSizes;
    size_t m_nextSize = 0;
    int m_gapMs = 0;
    std::deque<QByteArray> m_chunks;
    std::unique_ptr<Timer> m_chunkTimer;
    QByteArray m_inbox; // Bluetooth: waiting to be polled
};

} // namespace vodash::sim
