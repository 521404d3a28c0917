#pragma once

// What the poll-loop benchmarks share: a serial port that notes when each request leaves, and
// the time the program adds between a taken answer and the next request beyond the 60 ms the
// frame engine waits by design.
#include "transport/serial_transport.h"

#include <QElapsedTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vodash::bench {

class TimedPort final : public Transport {
public:
    TimedPort(const QString& name, QElapsedTimer& clock, std::vector<qint64>& sent)
        : m_port(name), m_clock(clock), m_sent(sent) {
        connect(&m_port, &Transport::received, this, &Transport::received);
    }
    Kind kind() const override { return Kind::Serial; }
    bool open() override { return m_port.open(); }
    void close() override { m_port.close(); }
    bool isOpen() const override { return m_port.isOpen(); }
    bool write(const QByteArray& b) override {
        m_sent.push_back(m_clock.nsecsElapsed());
        return m_port.write(b);
    }
    int status() const override { return m_port.status(); }

private:
    SerialTransport m_port;
    QElapsedTimer& m_clock;
    std::vector<qint64>& m_sent;
};

// User and system CPU time of this process so far, in seconds.
inline double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// For every taken answer, the next request: prints the median, p95 and largest time added.
inline void printAdded(const std::vector<qint64>& taken, const std::vector<qint64>& sent) {
    std::vector<double> added;
    size_t s = 0;
    for (qint64 t : taken) {
        while (s < sent.size() && sent[s] <= t)
            ++s;
        if (s < sent.size())
            added.push_back((sent[s] - t) / 1e6 - 60.0);
    }
    if (added.empty())
        return;
    std::sort(added.begin(), added.end());
    std::printf("added beyond 60 ms per request: median %.3f ms, p95 %.3f ms, max %.3f ms\n",
                added[added.size() / 2], added[added.size() * 95 / 100], added.back());
}

} // namespace vodash::bench
