// The live poll loop of the real program, with the default layout shown: the main window
// (offscreen) connects to the controller simulator over a pseudo-terminal as a user's would,
// and every general-data answer refreshes all 29 boxes, the strip and the status band. Reports
// the time the program adds between a taken answer and the next request beyond the 60 ms the
// frame engine waits by design, and the share of one core the program takes while it polls
// (from the first general-data answer to the end of the run).
//   bench_poll_loop_layout [seconds]
#include "app/main_window.h"
#include "core/clock.h"
#include "core/scheduler.h"
#include "display/ui/dashboard.h"
#include "poll_timing.h"
#include "session/lifecycle.h"
#include "settings/ini_file.h"
#include "shell/program.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vodash;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(4, atoi(argv[1])) : 20;
    QTemporaryDir dir;
    const QString link = dir.path() + "/ecu";
    QProcess sim;
    sim.start(QCoreApplication::applicationDirPath() + "/vodash-ecu-sim", {"--link", link});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "the simulator did not start (build vodash-ecu-sim)\n");
        return 1;
    }

    const Paths paths = Paths_Init(dir.path() + "/opt/Vendor/Prog/vodash", dir.path() + "/docs");
    {
        IniFile ini;
        ini.writeBool("SET", "Run_App", true);
        ini.writeString("SET", "Language", "English");
        ini.writeBool("CON", "Type", false);
        ini.writeString("CON", "Port", link);
        ini.writeBool("CON", "Auto", true);
        ini.save(paths.settingsFile);
    }
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> sent;
    std::vector<qint64> taken;

    QtScheduler scheduler;
    SystemClock wall;
    Program program(scheduler, wall, paths, [] { return QStringLiteral("en"); });
    program.Settings_Default(QRect(0, 0, 1280, 800));
    LinkLifecycle lifecycle(
        program, makeSystemBluetoothStack(),
        {ComPort_List,
         [&](const QString& port) { return std::make_unique<bench::TimedPort>(port, clock, sent); },
         ComPort_Exists});
    MainWindow window(program, QRect(0, 0, 1280, 800));
    window.attachLink(lifecycle);
    qint64 pollingSinceNs = -1;
    double cpuAtStart = 0;
    QObject::connect(&lifecycle, &LinkLifecycle::exchangeProgress, [&](int v) {
        if (v != 10)
            return;
        taken.push_back(clock.nsecsElapsed());
        if (pollingSinceNs < 0 && lifecycle.generalAnswers() > 0) {
            pollingSinceNs = clock.nsecsElapsed();
            cpuAtStart = bench::cpuSeconds();
        }
    });
    window.show();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double cpu = bench::cpuSeconds() - cpuAtStart;
    const double polled = (clock.nsecsElapsed() - pollingSinceNs) / 1e9;
    const int boxes = window.dashboard()->pages().model().boxCount();
    const long general = long(lifecycle.generalAnswers());
    lifecycle.Link_Stop();
    sim.terminate();
    sim.waitForFinished(3000);

    std::printf("boxes shown: %d; general-data answers: %ld in %d s, %zu answers in all\n", boxes,
                general, seconds, taken.size());
    bench::printAdded(taken, sent);
    if (pollingSinceNs >= 0)
        std::printf("CPU while polling: %.2f %% of one core (%.2f s of CPU in %.1f s)\n",
                    100.0 * cpu / polled, cpu, polled);
    return 0;
}
