// Automatic connection retries against a serial port that is not there, with the default
// layout shown: the share of one core the program takes while it keeps trying, and how many
// attempts it made.
//   bench_retry [seconds]
#include "app/main_window.h"
#include "core/clock.h"
#include "core/scheduler.h"
#include "poll_timing.h"
#include "session/lifecycle.h"
#include "settings/ini_file.h"
#include "shell/program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace vodash;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(4, atoi(argv[1])) : 20;
    QTemporaryDir dir;
    const Paths paths = Paths_Init(dir.path() + "/opt/Vendor/Prog/vodash", dir.path() + "/docs");
    {
        IniFile ini;
        ini.writeBool("SET", "Run_App", true);
        ini.writeString("SET", "Language", "English");
        ini.writeBool("CON", "Type", false);
        ini.writeString("CON", "Port", dir.path() + "/no-such-port");
        ini.writeBool("CON", "Auto", true);
        ini.save(paths.settingsFile);
    }
    QtScheduler scheduler;
    SystemClock wall;
    Program program(scheduler, wall, paths, [] { return QStringLiteral("en"); });
    program.Settings_Default(QRect(0, 0, 1280, 800));
    LinkLifecycle lifecycle(program, makeSystemBluetoothStack());
    MainWindow window(program, QRect(0, 0, 1280, 800));
    window.attachLink(lifecycle);
    int attempts = 0;
    QObject::connect(&lifecycle, &LinkLifecycle::linkStateChanged, [&](LinkState state) {
        if (state == LinkState::Connecting)
            ++attempts;
    });
    window.show();
    // Start-up (the layout, the first showing) is not part of what is measured.
    QElapsedTimer clock;
    double cpuAtStart = 0;
    QTimer::singleShot(3000, [&] {
        clock.start();
        cpuAtStart = bench::cpuSeconds();
        attempts = 0;
    });
    QTimer::singleShot((seconds + 3) * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double cpu = bench::cpuSeconds() - cpuAtStart;
    const double elapsed = clock.nsecsElapsed() / 1e9;
    lifecycle.Link_Shutdown();
    std::printf("connection attempts: %d in %.1f s\n", attempts, elapsed);
    std::printf("CPU while retrying: %.2f %% of one core (%.2f s of CPU in %.1f s)\n",
                100.0 * cpu / elapsed, cpu, elapsed);
    return 0;
}
