// The live poll loop over a pseudo-terminal against the controller simulator: how many
// general-data answers a second, and how long the program takes from a taken answer to the
// next request beyond the 60 ms the frame engine waits by design.
//   bench_poll_loop [seconds]
#include "core/scheduler.h"
#include "fakes/recording_host.h"
#include "features/device_state.h"
#include "poll_timing.h"
#include "settings/settings_store.h"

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
    SettingsStore settings;
    const STS_Record& sts = settings.sts();
    DeviceState device;
    TimedHost host(flags, clock);
    Conversation conversation(scheduler, flags, settings, device, host,
                              QStringLiteral("/nonexistent"));
    host.conversation = &conversation;
    std::vector<qint64> sent;
    bench::TimedPort port(link, clock, sent);
    if (!port.open()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(link));
        return 1;
    }
    conversation.Connect_Start(&port);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    sim.terminate();
    sim.waitForFinished(3000);

    const size_t general = host.decodedStatus.size();
    std::printf("general-data answers: %zu in %d s (%.2f per second), %zu answers in all\n",
                general, seconds, general / double(seconds), host.taken.size());
    bench::printAdded(host.taken, sent);
    return 0;
}
