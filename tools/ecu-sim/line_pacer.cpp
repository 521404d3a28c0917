/*
 * Paces bytes by comparing the time since a stream began with how many bytes the baud rate lets
 * through by then. send() queues and calls pump(), which hands over what is due and sets the timer
 * for the next byte until the queue is empty. Start time and crossed count are reset together when
 * a new stream begins.
 */
#include "line_pacer.h"

#include "core/scheduler.h"

#include <algorithm>

namespace vodash::sim {

namespace {
constexpr qint64 kUsPerSecond = 1000000;
}

LinePacer::LinePacer(Scheduler& scheduler, int baud, Sink sink)
    : m_scheduler(scheduler), m_baud(std::max(0, baud)), m_sink(std::move(sink)) {
    m_timer = m_scheduler.createTimer([this] { pump(); }, true);
}

LinePacer::~LinePacer() = default;

void LinePacer::send(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    if (m_baud == 0) {
        m_sink(bytes);
        return;
    }
    if (m_waiting.isEmpty()) {
        // An idle line: this stream starts now.
        m_startMs = m_scheduler.nowMs();
        m_crossed = 0;
    }
    m_waiting.append(bytes);
    pump();
}

void LinePacer::clear() {
    m_waiting.clear();
    m_timer->stop();
}

qint64 LinePacer::elapsedUs() const {
    return (m_scheduler.nowMs() - m_startMs) * 1000;
}

qint64 LinePacer::crossedAtUs(qint64 count) const {
    // Rounded up: a byte has not crossed before its stop bit has ended.
    const qint64 bits = count * kBitsPerByte * kUsPerSecond;
    return (bits + m_baud - 1) / m_baud;
}

int LinePacer::busyMs() const {
    if (m_waiting.isEmpty())
        return 0;
    const qint64 leftUs = crossedAtUs(m_crossed + m_waiting.size()) - elapsedUs();
    return int(std::max<qint64>(0, (leftUs + 999) / 1000));
}

void LinePacer::pump() {
    const qint64 elapsed = elapsedUs();
    // Counted from the stream's start, so a late timer catches up: at 9600 baud, 5 ms gives 4
    // bytes in total.
    const qint64 due = elapsed * m_baud / (kBitsPerByte * kUsPerSecond) - m_crossed;
    const qsizetype n = qsizetype(std::min<qint64>(due, m_waiting.size()));
    if (n > 0) {
        const QByteArray out = m_waiting.left(n);
        // Queue and count are settled before the sink runs, as a nested send() may start a new
        // stream.
        m_waiting.remove(0, n);
        m_crossed += n;
        m_sink(out); // may send() again or clear()
    }
    if (m_waiting.isEmpty()) {
        m_timer->stop();
        return;
    }
    const qint64 waitUs = crossedAtUs(m_crossed + 1) - elapsedUs();
    m_timer->start(int(std::max<qint64>(1, (waitUs + 999) / 1000)));
}

} // namespace vodash::sim
