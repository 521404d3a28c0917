// A replay at 8× of the densest recording the program writes (61 ms a sample), in the real
// window offscreen with the default layout, the recording shown on the oscilloscopes: the share
// of one core it takes while playing, what a paused replay takes, and how far the sample shown
// is from where the file's clock says it should be at the end (it must not drift).
//   bench_replay [seconds of play]     (75 s of play are ten minutes of the file)
// Offscreen by default; QT_QPA_PLATFORM=xcb under Xvfb draws as on a screen.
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
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace vodash;

namespace {

constexpr int kPeriodMs = 61;

QString writeDenseRecording(const QString& folder, int samples) {
    QDir().mkpath(folder);
    const QString path = folder + "/Noname 2026.12.14 10_05_33.osc";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(" 612026.12.1410_07SIM ECU         2021.06.102.11");
    QByteArray sample(48, 0);
    for (int k = 0; k < samples; ++k) {
        // Values that change every sample, so that every box has something to draw.
        const double t = k * kPeriodMs / 1000.0;
        for (int c = 1; c <= 24; ++c) {
            const int v = c == 1    ? int(2000 + 1500 * std::sin(t / 7))
                          : c == 15 ? 20 + k % 80
                          : c == 16 ? (k / 400 % 2 ? 100 : 35)
                                    : int(200 + 150 * std::sin(t / (c + 2)));
            qToLittleEndian<qint16>(qint16(v), sample.data() + 2 * (c - 1));
        }
        f.write(sample);
    }
    return path;
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is asked for (xcb under Xvfb draws as a screen does).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(4, atoi(argv[1])) : 20;
    QTemporaryDir dir;
    const Paths paths = Paths_Init(dir.path() + "/opt/Vendor/Prog/vodash", dir.path() + "/docs");
    {
        IniFile ini;
        ini.writeBool("SET", "Run_App", true);
        ini.writeString("SET", "Language", "English");
        ini.writeBool("OSC", "Meter", true);
        ini.writeBool("CON", "Auto", false); // no link: a replay needs none
        ini.save(paths.settingsFile);
    }
    QtScheduler scheduler;
    SystemClock wall;
    Program program(scheduler, wall, paths, [] { return QStringLiteral("en"); });
    program.Settings_Default(QRect(0, 0, 1280, 800));
    LinkLifecycle lifecycle(program, nullptr);
    MainWindow window(program, QRect(0, 0, 1280, 800));
    window.attachLink(lifecycle);
    window.show();
    // Ten minutes of file time at 8× take 75 s; the file is long enough for any run asked for.
    const int samples = (seconds + 10) * 8 * 1000 / kPeriodMs + 100;
    const QString path = writeDenseRecording(paths.oscilloscopeFolder, samples);
    DisplayModel& model = window.dashboard()->pages().model();
    Replay& replay = model.replay();

    QElapsedTimer clock;
    double cpuAtStart = 0;
    qint64 startedMs = 0;
    double playShare = 0;
    qint64 drift = 0;
    // Start-up (the layout, the first showing) is not part of what is measured.
    QTimer::singleShot(3000, [&] {
        OscilloscopeModel& osc = model.oscilloscopes();
        for (size_t i = 0; i < osc.records().size(); ++i) {
            osc.setCurrent(int(i));
            osc.loadRecording(path, nullptr);
        }
        if (!replay.replay(path)) {
            std::printf("the recording could not be replayed\n");
            app.exit(1);
            return;
        }
        replay.setSpeedIndex(int(Replay::kSpeedQuarters.size()) - 1); // 8×
        startedMs = scheduler.nowMs();
        clock.start();
        cpuAtStart = bench::cpuSeconds();
    });
    QTimer::singleShot((seconds + 3) * 1000, [&] {
        const double cpu = bench::cpuSeconds() - cpuAtStart;
        const double elapsed = clock.nsecsElapsed() / 1e9;
        playShare = 100.0 * cpu / elapsed;
        const qint64 due = 8 * (scheduler.nowMs() - startedMs) / kPeriodMs;
        drift = replay.position() - due;
        std::printf("replay at 8x of a recording at %d ms a sample: %lld samples in %.1f s\n",
                    kPeriodMs, static_cast<long long>(replay.position()), elapsed);
        std::printf("CPU while playing: %.2f %% of one core (%.2f s of CPU in %.1f s)\n", playShare,
                    cpu, elapsed);
        std::printf("sample shown vs the file's clock at the end: %lld samples (one frame is %d)\n",
                    static_cast<long long>(drift), int(8 * Replay::kFrameMs / kPeriodMs));
        replay.pause();
        clock.restart();
        cpuAtStart = bench::cpuSeconds();
    });
    QTimer::singleShot((seconds + 8) * 1000, [&] {
        const double cpu = bench::cpuSeconds() - cpuAtStart;
        const double elapsed = clock.nsecsElapsed() / 1e9;
        std::printf("CPU while paused: %.2f %% of one core (%.3f s of CPU in %.1f s)\n",
                    100.0 * cpu / elapsed, cpu, elapsed);
        app.quit();
    });
    const int status = app.exec();
    // Up to one frame behind is how it draws; more would be time lost.
    const qint64 frame = 8 * Replay::kFrameMs / kPeriodMs + 2;
    return status != 0 ? status : (playShare <= 5.0 && std::llabs(drift) <= frame ? 0 : 1);
}
