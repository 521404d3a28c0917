#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

namespace vodash {
class Scheduler;
class Timer;
} // namespace vodash

namespace vodash::sim {

// One direction of a serial line at its baud rate with 8N1 framing: a byte takes ten bit times
// (start bit, eight data bits, stop bit), so at 9600 baud one byte every 1.0417 ms. Bytes given
// to send() are handed to the sink as each one has fully crossed the line, so the far end sees
// an answer arrive over the time the controller's line takes and not in one lump. Bytes sent
// while others are still under way follow them without a gap, as from a UART's queue.
//
// A baud rate of 0 is a line without a pace: bytes reach the sink at once.
class LinePacer {
public:
    using Sink = std::function<void(const QByteArray&)>;
    static constexpr int kBitsPerByte = 10; // 8N1
    static constexpr int kControllerBaud = 9600;

    LinePacer(Scheduler& scheduler, int baud, Sink sink);
    ~LinePacer();

    void send(const QByteArray& bytes);
    // Forgets the bytes that have not crossed yet (the line went away).
    void clear();
    // Milliseconds until the last byte sent so far has crossed; 0 when the line is idle.
    int busyMs() const;
    int baud() const { return m_baud; }

private:
    void pump();
    qint64 elapsedUs() const;
    // Microseconds from the start of the stream until byte `count` has crossed.
    qint64 crossedAtUs(qint64 count) const;

    Scheduler& m_scheduler;
    int m_baud;
    Sink m_sink;
    QByteArray m_waiting; // sent, not yet crossed
    qint64 m_startMs = 0; // when the bytes now under way began to cross
    qint64 m_crossed = 0; // bytes crossed since then
    std::unique_ptr<Timer> m_timer;
};

} // namespace vodash::sim
