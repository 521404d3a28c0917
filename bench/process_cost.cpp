// What the program as users run it costs while it has little to do: the real executable,
// offscreen, with the default layout, in four states — idle (no port chosen), retrying a port
// that is not there, polling the simulator at its paced 9600-baud rate and polling it at full
// speed. For each state: the share of one core (time on a processor of every thread, to the
// nanosecond, from the scheduler's own accounts), the context switches per second (each one a
// wake-up of the program or a wait for something) and the resident memory at the end.
//   bench_process_cost [seconds per state]   (default 30)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

struct Usage {
    double cpuSeconds = 0;
    qint64 switches = 0;
    qint64 rssKb = 0;
};

qint64 statusField(const QByteArray& status, const QByteArray& name) {
    for (const QByteArray& l : status.split('\n'))
        if (l.startsWith(name))
            return l.mid(name.size()).trimmed().split(' ').front().toLongLong();
    return 0;
}

// Summed over the threads alive now: a thread that ended in between takes its share with it,
// which the program's start-up helpers (the picture scaler's pool) may do once.
std::optional<Usage> usageOf(qint64 pid) {
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    QFile status(proc + "/status");
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    Usage u;
    u.rssKb = statusField(status.readAll(), "VmRSS:");
    for (const QString& task : QDir(proc + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile sched(proc + "/task/" + task + "/schedstat");
        QFile taskStatus(proc + "/task/" + task + "/status");
        if (!sched.open(QIODevice::ReadOnly) || !taskStatus.open(QIODevice::ReadOnly))
            continue;
        u.cpuSeconds += double(sched.readAll().split(' ').front().toLongLong()) / 1e9;
        const QByteArray s = taskStatus.readAll();
        u.switches += statusField(s, "voluntary_ctxt_switches:") +
                      statusField(s, "nonvoluntary_ctxt_switches:");
    }
    return u;
}

void wait(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

struct State {
    const char* name;
    bool simulator;
    QStringList simArgs;
    bool autoConnect;
};

// One state: its own profile, the simulator if it needs one, the program until "vodash: ready",
// three seconds to settle, then the measured time.
bool measure(const State& s, int seconds) {
    QTemporaryDir home;
    const QString docs = home.path() + "/Documents";
    // The profile is <Documents>/<the folder above the program's>/vodash.
    QDir programFolder = QFileInfo(QStringLiteral(VODASH_EXE)).dir();
    programFolder.cdUp();
    const QString profile = docs + '/' + programFolder.dirName() + "/vodash";
    QDir().mkpath(home.path() + "/config");
    QDir().mkpath(profile);
    {
        QFile dirs(home.path() + "/config/user-dirs.dirs");
        dirs.open(QIODevice::WriteOnly);
        dirs.write("XDG_DOCUMENTS_DIR=\"" + docs.toUtf8() + "\"\n");
    }
    const QString port = s.simulator ? home.path() + "/ecu" : home.path() + "/no-such-port";
    {
        QFile ini(profile + "/vodash.ini");
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[SET]\nRun_App=1\nRun_Loc_1=1\nLanguage=English\n\n[CON]\n"
                                 "Type=0\nPort=%1\nAuto=%2\n")
                      .arg(s.autoConnect ? port : QString(), s.autoConnect ? "1" : "0")
                      .toUtf8());
    }
    QProcess sim;
    if (s.simulator) {
        sim.start(QStringLiteral(VODASH_SIM), QStringList{"--link", port} + s.simArgs);
        for (int i = 0; i < 100 && !QFile::exists(port); ++i)
            wait(50);
        if (!QFile::exists(port)) {
            std::fprintf(stderr, "%s: the simulator did not start\n", s.name);
            return false;
        }
    }
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(VODASH_EXE), {});
    QByteArray log;
    for (int i = 0; i < 600 && !log.contains("vodash: ready"); ++i) {
        wait(100);
        log += app.readAll();
    }
    if (!log.contains("vodash: ready")) {
        std::fprintf(stderr, "%s: the program did not get ready\n%s", s.name, log.constData());
        return false;
    }
    wait(3000);
    const std::optional<Usage> before = usageOf(app.processId());
    QElapsedTimer clock;
    clock.start();
    wait(seconds * 1000);
    const std::optional<Usage> after = usageOf(app.processId());
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    app.terminate();
    app.waitForFinished(5000);
    sim.terminate();
    sim.waitForFinished(5000);
    if (!before || !after) {
        std::fprintf(stderr, "%s: the program ended early\n", s.name);
        return false;
    }
    std::printf("%-26s %6.3f %% of one core  %6.1f switches/s  RSS %5.1f MB\n", s.name,
                100.0 * (after->cpuSeconds - before->cpuSeconds) / elapsed,
                double(after->switches - before->switches) / elapsed,
                double(after->rssKb) / 1024.0);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, atoi(argv[1])) : 30;
    const State states[] = {
        {"idle (no port chosen)", false, {}, false},
        {"retrying a missing port", false, {}, true},
        {"polling, 9600 baud", true, {}, true},
        {"polling, full speed", true, {"--full-speed"}, true},
    };
    std::printf("%d s per state, after start-up and 3 s to settle\n", seconds);
    bool ok = true;
    for (const State& s : states)
        ok = measure(s, seconds) && ok;
    return ok ? 0 : 1;
}
