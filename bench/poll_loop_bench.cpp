// The live poll loop over a pseudo-terminal against the controller simulator: how many
// general-data answers a second, and how long the program takes from a taken answer to the
// next request beyond the 60 ms the frame engine waits by design.
//   bench_poll_loop [seconds]
#include "core/scheduler.h"
#include "fakes/recording_host.h"
#include "features/device_state.h"
#include "link/serial_transport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vodash;

namespace {

// Records when each request leaves and when each answer is taken.
class TimedHost final : public test::RecordingHost {
public:
    TimedHost(ProgramFlags& f, QElapsedTimer& clock) : RecordingHost(f), m_clock(clock) {}
    void Exchange_Progress(int v) override {
        if (v == 10)
            taken.push_back(m_clock.nsecsElapsed());
    }
    std::vector<qint64> taken;

private:
    QElapsedTimer& m_clock;
};

class TimedPort final : public Transport {
public:
    TimedPort(SerialTransport& port, QElapsedTimer& clock) : m_port(port), m_clock(clock) {
        connect(&port, &Transport::received, this, &Transport::received);
    }
    Kind kind() const override { return Kind::Serial; }
    bool open() override { return m_port.open(); }
    void close() override { m_port.close(); }
    bool isOpen() const override { return m_port.isOpen(); }
    bool write(const QByteArray& b) override {
        sent.push_back(m_clock.nsecsElapsed());
        return m_port.write(b);
    }
    int status() const override { return m_port.status(); }
    std::vector<qint64> sent;

private:
    SerialTransport& m_port;
    QElapsedTimer& m_clock;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 20;
    QTemporaryDir dir;
    const QString link = dir.path() + "/ecu";
    QProcess sim;
    sim.start(QCoreApplication::applicationDirPath() + "/vodash-ecu-sim", {"--link", link});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "the simulator did not start (build vodash-ecu-sim)\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    QtScheduler scheduler;
    ProgramFlags flags;
    STS_Record sts;
    DeviceState device;
    TimedHost host(flags, clock);
    Conversation conversation(scheduler, flags, sts, device, host, QStringLiteral("/nonexistent"));
    host.conversation = &conversation;
    SerialTransport serial(link);
    TimedPort port(serial, clock);
    if (!port.open()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(link));
        return 1;
    }
    conversation.Connect_Start(&port);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    sim.terminate();
    sim.waitForFinished(3000);

    // For every taken answer, the next request: what beyond 60 ms did the program add?
    std::vector<double> added;
    size_t s = 0;
    for (qint64 t : host.taken) {
        while (s < port.sent.size() && port.sent[s] <= t)
            ++s;
        if (s < port.sent.size())
            added.push_back((port.sent[s] - t) / 1e6 - 60.0);
    }
    std::sort(added.begin(), added.end());
    const size_t general = host.decodedStatus.size();
    std::printf("general-data answers: %zu in %d s (%.2f per second), %zu answers in all\n",
                general, seconds, general / double(seconds), host.taken.size());
    if (!added.empty())
        std::printf("added beyond 60 ms per request: median %.3f ms, p95 %.3f ms, max %.3f ms\n",
                    added[added.size() / 2], added[added.size() * 95 / 100], added.back());
    return 0;
}
