// vodash-soak: runs VoDash for a long time against the controller simulator on a line that
// fails in every way the simulator can make it fail (silences, unplugging, noise, wrong
// checksums), samples the program's resident memory and processor time, counts the
// interruptions and the recoveries, and says whether memory stayed flat and every interruption
// healed. Exit status 0 when both hold and the program ended cleanly, 1 when not, 2 for a usage
// error.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// The messages the program shows, as its log names them.
constexpr int kConnected = 2;
constexpr int kInterrupted = 23;
constexpr int kFailedToConnect = 24;

// Defaults for a run. main() overwrites the minutes, the sample interval, the warm-up and the
// growth limit from option defaults it spells out again, so a default changed here must be changed
// there too. The unplugged and recovery times have no option and come from here alone.
struct Options {
    double minutes = 30;
    int sampleSeconds = 10;
    int warmUpSeconds = 120;
    int maxGrowthKb = 1024;
    int unpluggedSeconds = 5;
    int recoverySeconds = 120; // how long the last interruption may take to heal at the end
    QString program;
    QString simulator;
    QStringList faults;
};

// One reading of the program. The seconds count from m_clock, the same clock that stamps
// interruptions, so report() can pick samples by time.
struct Sample {
    double seconds;
    qint64 rssKb;
    double cpuSeconds;
};

// Reads the VmRSS line of the process status: "VmRSS:   51234 kB" loses its six-character label,
// is trimmed and split at the space, and gives 51234. The result is -1 when the file cannot be
// opened or has no such line, as for a process that has ended but is not yet reaped.
qint64 residentKb(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Processor time used so far, user and system together, or -1 when it cannot be read.
double cpuSeconds(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The fields after the command name, which may itself hold spaces and brackets.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // Index 0 here is the third field of the stat line, so the fourteenth and fifteenth, utime and
    // stime, are at 11 and 12, and at least 13 entries are needed.
    if (fields.size() < 13)
        return -1;
    // The kernel counts in clock ticks: at 100 ticks a second, 1500 user and 300 system ticks make
    // 18 seconds.
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields[11].toDouble() + fields[12].toDouble()) / ticks; // utime, stime
}

// Takes its own copy, because sorting would reorder the caller's samples. With an even count it
// gives the upper of the two middle values: 10, 20, 30, 40 gives 30. Empty input gives 0, which
// looks like a real reading, so the caller has to check for emptiness itself.
qint64 median(std::vector<qint64> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Drives the run from one event loop: timers, log output and process exits all arrive as callbacks
// on the same thread, so the counters and flags need no locking. The end goes in two steps:
// m_stopping says the time is up, m_terminated that the program has been told to quit. The loop
// ends when the program's process finishes, and report() then judges what was collected.
class Soak : public QObject {
public:
    explicit Soak(Options o) : m_o(std::move(o)) {}

    int run() {
        if (!m_home.isValid())
            return fail("no temporary folder");
        m_port = m_home.path() + QStringLiteral("/ecu");
        if (!install())
            return 1;
        // Must start before either process, since every time stamp in the log handling and the
        // samples is read from it.
        m_clock.start();
        startSimulator();
        if (!startProgram())
            return 1;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [this] { sample(); });
        sampler.start(m_o.sampleSeconds * 1000);
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, [this] { finishing(); });
        end.start(int(m_o.minutes * 60 * 1000));
        // The timer first fires after a whole interval, so this takes the reading at the start.
        sample();
        // Returns 0 when the program finished after the time was up and 1 when it finished
        // earlier, as set by the handler in startProgram().
        const int status = QCoreApplication::exec();
        return report(status);
    }

private:
    int fail(const QString& why) {
        std::fprintf(stderr, "vodash-soak: %s\n", qPrintable(why));
        return 1;
    }

    // The program is copied into a folder of its own inside one that names the product, as it
    // is installed, so that its user files land in the temporary home.
    bool install() {
        const QString prog = m_home.path() + QStringLiteral("/opt/VoDash/vodash");
        const QString data = m_home.path() + QStringLiteral("/Documents/VoDash/vodash");
        QDir().mkpath(prog);
        QDir().mkpath(data);
        if (!QFile::copy(m_o.program, prog + QStringLiteral("/vodash"))) {
            fail(QStringLiteral("cannot copy %1").arg(m_o.program));
            return false;
        }
        // The copy is what gets started, not the path given on the command line.
        m_installed = prog + QStringLiteral("/vodash");
        // The settings point the program at m_port, the same path the simulator is given with
        // --link, so the two meet there.
        QFile ini(data + QStringLiteral("/vodash.ini"));
        if (!ini.open(QIODevice::WriteOnly)) {
            fail(QStringLiteral("cannot write the settings file"));
            return false;
        }
        ini.write(QStringLiteral("[SET]\nRun_App=1\n[CON]\nType=0\nPort=%1\nAuto=1\n")
                      .arg(m_port)
                      .toUtf8());
        return true;
    }

    // Called once at the start and again after each unplugging. The path stays the same across
    // restarts, so the program finds the line again where it lost it.
    void startSimulator() {
        // A restart may still be waiting in its timer when the program is told to quit; it must
        // not bring up a new simulator then.
        if (m_terminated)
            return;
        auto* sim = new QProcess(this);
        m_sim = sim;
        QObject::connect(sim, &QProcess::finished, this, [this, sim] {
            sim->deleteLater();
            if (m_sim != sim || m_terminated)
                return;
            // Cleared while the line is unplugged, so that report() does not touch a process that
            // is about to be deleted.
            m_sim = nullptr;
            // The line is unplugged for a while, then plugged in again.
            ++m_unplugs;
            QTimer::singleShot(m_o.unpluggedSeconds * 1000, this, [this] { startSimulator(); });
        });
        sim->setStandardOutputFile(QProcess::nullDevice());
        sim->setStandardErrorFile(QProcess::nullDevice());
        // The seed goes 1, 2, 3 with each restart: every stretch gets its own seed, yet a second
        // run passes the same sequence.
        sim->start(m_o.simulator, QStringList{QStringLiteral("--link"), m_port,
                                              QStringLiteral("--seed"), QString::number(++m_seed)} +
                                      m_o.faults);
        sim->waitForStarted(5000);
    }

    // Starts the installed copy with its home, configuration and runtime folders inside the
    // temporary one, and with the logging that readLog() depends on.
    bool startProgram() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // These two categories carry everything that is counted; without them the program could
        // run well and still be reported as never connected.
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("vodash.messages.info=true\nvodash.summary.info=true"));
        // Puts the category in front of each message, which is what the anchored patterns in
        // readLog() match. Changing this pattern means changing them as well.
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
        m_app.setProcessEnvironment(env);
        QObject::connect(&m_app, &QProcess::readyReadStandardError, this, [this] { readLog(); });
        QObject::connect(&m_app, &QProcess::finished, this, [this] {
            // Takes the output still waiting in the pipe, so that lines written during shutdown
            // are counted before the loop ends.
            readLog();
            if (!m_stopping) {
                m_died = true;
                QCoreApplication::exit(1);
            } else {
                QCoreApplication::exit(0);
            }
        });
        m_app.start(m_installed, {});
        if (!m_app.waitForStarted(10000)) {
            fail(QStringLiteral("VoDash did not start: %1").arg(m_app.errorString()));
            return false;
        }
        return true;
    }

    // Turns the program's log into counts. Interruption and connection messages flip m_down, so
    // each outage counts once however often its message is repeated, and each recovery closes
    // exactly one interruption.
    void readLog() {
        static const QRegularExpression message(
            QStringLiteral(R"(^vodash\.messages: kind (\d+) )"));
        static const QRegularExpression answers(
            QStringLiteral(R"(^vodash\.summary: general-data answers decoded: (\d+))"));
        // A read can end in the middle of a line. The rest stays in m_pending until its newline
        // comes, and decoding whole lines only keeps a multi-byte character from being cut in two.
        m_pending += m_app.readAllStandardError();
        qsizetype nl;
        while ((nl = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(nl));
            m_pending.remove(0, nl + 1);
            if (const auto m = answers.match(line); m.hasMatch())
                m_answers = m.captured(1).toLongLong();
            const auto m = message.match(line);
            if (!m.hasMatch()) {
                // Counts every unrecognised line but keeps only the first ten, so a talkative
                // program cannot fill the tool's own memory. Summary lines are left out of the
                // count.
                if (!line.startsWith(QStringLiteral("vodash.summary")) && ++m_otherCount <= 10)
                    m_otherLines << line;
                continue;
            }
            const double now = seconds();
            switch (m.captured(1).toInt()) {
            case kConnected:
                // Connected after an outage closes it. For example, interrupted at 100 s and
                // connected at 112.5 s is one recovery and an outage of 12.5 s.
                if (m_down) {
                    ++m_recoveries;
                    m_longestOutage = std::max(m_longestOutage, now - m_downSince);
                    m_down = false;
                } else if (!m_everUp) {
                    m_firstUp = now;
                }
                m_everUp = true;
                // The time was already up and the run was waiting only for this recovery, so there
                // is no need to sit out the rest of the grace period.
                if (m_stopping && !m_down)
                    stopProgram();
                break;
            case kInterrupted:
                if (!m_down) {
                    ++m_interruptions;
                    m_down = true;
                    m_downSince = now;
                }
                break;
            case kFailedToConnect:
                ++m_failedAttempts;
                break;
            default:
                break;
            }
        }
    }

    double seconds() const { return double(m_clock.elapsed()) / 1000.0; }

    // Records and prints one reading. Nothing is stored when the program is not running or its
    // memory cannot be read, so a -1 never reaches the medians.
    void sample() {
        const qint64 pid = m_app.processId();
        if (pid <= 0)
            return;
        const Sample s{seconds(), residentKb(pid), cpuSeconds(pid)};
        if (s.rssKb < 0)
            return;
        m_samples.push_back(s);
        std::printf("%8.0f s  rss %7lld kB  cpu %7.1f s  interruptions %d  recoveries %d\n",
                    s.seconds, static_cast<long long>(s.rssKb), s.cpuSeconds, m_interruptions,
                    m_recoveries);
        std::fflush(stdout);
    }

    // The time is up: the last interruption may still heal, then the program is closed as a
    // shutdown closes it.
    void finishing() {
        m_stopping = true;
        // Taken before m_endOfRun is set, so this last reading falls inside the late window.
        sample();
        m_endOfRun = seconds();
        if (!m_down) {
            stopProgram();
            return;
        }
        // The line is down, so the program gets up to recoverySeconds to reconnect. readLog()
        // stops it sooner if it does; otherwise this timer does, and the run counts as not healed.
        QTimer::singleShot(m_o.recoverySeconds * 1000, this, [this] { stopProgram(); });
    }

    // Can be reached from the log, from finishing() and from the grace timer; the flag lets only
    // the first call through, so one signal is sent and the exit is timed once.
    void stopProgram() {
        if (m_terminated)
            return;
        m_terminated = true;
        m_exitTimer.start();
        ::kill(pid_t(m_app.processId()), SIGTERM);
        // A program that ignores the signal for 15 seconds is killed. The kill also ends the loop
        // with status 0, so m_hung is what makes the run fail.
        QTimer::singleShot(15000, this, [this] {
            if (m_app.state() != QProcess::NotRunning) {
                m_app.kill();
                m_hung = true;
            }
        });
    }

    int report(int loopStatus) {
        // Stays -1 when the program ended without having been asked to.
        const qint64 exitMs = m_terminated ? m_exitTimer.elapsed() : -1;
        if (m_sim) {
            // Without this, stopping the simulator after the program had died by itself would run
            // the finished handler and count one more unplugging.
            m_sim->disconnect(this);
            m_sim->terminate();
            m_sim->waitForFinished(5000);
        }
        // Memory: what the program holds after it has warmed up (connected, painted every
        // page, filled its caches) against what it holds at the end, each as the median of its
        // samples so that one allocation caught in passing does not count.
        std::vector<qint64> early, late;
        // The late window is the last tenth of the run, but at least a minute: a 30-minute run
        // (1800 s) uses samples from 1620 s on, a 5-minute run from 240 s on.
        const double lateFrom = m_endOfRun - std::max(60.0, m_endOfRun * 0.1);
        for (const Sample& s : m_samples) {
            if (s.seconds >= m_o.warmUpSeconds && s.seconds < m_o.warmUpSeconds + 180)
                early.push_back(s.rssKb);
            // Samples taken while waiting for the last recovery are later than this and stay out
            // of the median, though they still count towards the peak. The half second allows for
            // a small difference between the last sample's time and m_endOfRun.
            if (s.seconds >= lateFrom && s.seconds <= m_endOfRun + 0.5)
                late.push_back(s.rssKb);
        }
        const qint64 baseline = median(early), final = median(late);
        const qint64 growth = final - baseline;
        qint64 peak = 0;
        for (const Sample& s : m_samples)
            peak = std::max(peak, s.rssKb);
        const double cpu = m_samples.empty() ? 0 : m_samples.back().cpuSeconds;
        // At least one second, so that a run with only the first sample, taken close to 0 s, does
        // not divide by almost nothing.
        const double span = m_samples.empty() ? 1 : std::max(1.0, m_samples.back().seconds);
        const bool exitedCleanly = !m_died && !m_hung &&
                                   m_app.exitStatus() == QProcess::NormalExit &&
                                   m_app.exitCode() == 0;
        // Both windows must hold samples, since the median of an empty one is 0 and would make the
        // growth meaningless. Memory that shrank gives a negative growth and passes.
        const bool memoryFlat = !early.empty() && !late.empty() && growth <= m_o.maxGrowthKb;
        // m_everUp is needed because a program that never connected has 0 interruptions and 0
        // recoveries, which would otherwise match.
        const bool healed = m_everUp && !m_down && m_recoveries == m_interruptions;

        std::printf("\nsoak of %.1f min against the simulator (%s)\n", m_endOfRun / 60.0,
                    qPrintable(m_o.faults.join(u' ')));
        std::printf("  first connection after   %.1f s\n", m_firstUp);
        std::printf("  line unplugged           %d times\n", m_unplugs);
        std::printf("  interruptions            %d\n", m_interruptions);
        std::printf("  recoveries               %d (longest outage %.1f s)\n", m_recoveries,
                    m_longestOutage);
        std::printf("  failed attempts          %d\n", m_failedAttempts);
        std::printf("  answers decoded          %lld\n", static_cast<long long>(m_answers));
        std::printf("  resident memory          %lld kB after warm-up, %lld kB at the end, "
                    "%lld kB at most\n",
                    static_cast<long long>(baseline), static_cast<long long>(final),
                    static_cast<long long>(peak));
        std::printf("  memory growth            %lld kB (at most %d kB)\n",
                    static_cast<long long>(growth), m_o.maxGrowthKb);
        std::printf("  processor time           %.1f s, %.1f %% of one core\n", cpu,
                    100.0 * cpu / span);
        std::printf("  closed                   %s in %lld ms\n",
                    exitedCleanly ? "cleanly (status 0)" : "NOT cleanly",
                    static_cast<long long>(exitMs));
        if (!m_otherLines.isEmpty()) {
            std::printf("  the program also logged %d lines, first:\n", m_otherCount);
            for (const QString& l : m_otherLines)
                std::printf("    %s\n", qPrintable(l));
        }
        const bool ok = loopStatus == 0 && exitedCleanly && memoryFlat && healed;
        std::printf("%s\n", ok ? "PASS" : "FAIL");
        if (!memoryFlat)
            std::printf("  memory grew by more than allowed, or too few samples to tell\n");
        if (!healed)
            std::printf("  not every interruption was followed by a recovery\n");
        return ok ? 0 : 1;
    }

    Options m_o;
    // Holds the program's copy, its settings and the line's path, and removes the whole folder
    // when the object goes.
    QTemporaryDir m_home;
    QString m_port;
    QString m_installed;
    QProcess m_app;
    QProcess* m_sim = nullptr;
    int m_seed = 0;
    QElapsedTimer m_clock;
    QElapsedTimer m_exitTimer;
    QByteArray m_pending;
    QStringList m_otherLines;
    std::vector<Sample> m_samples;
    bool m_stopping = false, m_terminated = false, m_died = false, m_hung = false;
    bool m_down = false, m_everUp = false;
    double m_downSince = 0, m_longestOutage = 0, m_firstUp = 0, m_endOfRun = 0;
    int m_otherCount = 0;
    int m_interruptions = 0, m_recoveries = 0, m_failedAttempts = 0, m_unplugs = 0;
    qint64 m_answers = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs VoDash against the controller simulator with line faults, samples its memory and "
        "processor time, counts interruptions and recoveries, and prints a summary."));
    parser.addHelpOption();
    const QString here = QCoreApplication::applicationDirPath();
    const QCommandLineOption minutes(QStringLiteral("minutes"),
                                     QStringLiteral("How long to run (default 30)."),
                                     QStringLiteral("N"), QStringLiteral("30"));
    const QCommandLineOption every(QStringLiteral("sample"),
                                   QStringLiteral("Seconds between samples (default 10)."),
                                   QStringLiteral("S"), QStringLiteral("10"));
    const QCommandLineOption warmUp(
        QStringLiteral("warm-up"),
        QStringLiteral("Seconds before memory counts (default 120; the baseline is the median of "
                       "the three minutes after)."),
        QStringLiteral("S"), QStringLiteral("120"));
    const QCommandLineOption growth(QStringLiteral("max-growth"),
                                    QStringLiteral("Memory growth allowed, kB (default 1024)."),
                                    QStringLiteral("KB"), QStringLiteral("1024"));
    const QCommandLineOption program(QStringLiteral("program"),
                                     QStringLiteral("VoDash (default: vodash beside this one)."),
                                     QStringLiteral("PATH"), here + QStringLiteral("/vodash"));
    const QCommandLineOption simulator(
        QStringLiteral("simulator"),
        QStringLiteral("The simulator (default: vodash-ecu-sim beside this one)."),
        QStringLiteral("PATH"), here + QStringLiteral("/vodash-ecu-sim"));
    const QCommandLineOption faults(
        QStringLiteral("faults"),
        QStringLiteral("The simulator's fault options (default: silent 12 s after every 400 "
                       "answers, unplugged after 1500, noise before every 61st answer, a wrong "
                       "checksum on every 97th)."),
        QStringLiteral("OPTIONS"),
        QStringLiteral("--stop-after 400 --silent-for 12000 --disconnect-after 1500 "
                       "--noise-every 61 --bad-checksum-every 97"));
    parser.addOptions({minutes, every, warmUp, growth, program, simulator, faults});
    // parse() leaves errors and --help to the code below, whereas process() would exit by itself
    // with status 1 on an error, not the 2 promised for usage errors.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "vodash-soak: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qPrintable(parser.helpText()));
        return 0;
    }
    Options o;
    bool ok[4] = {};
    o.minutes = parser.value(minutes).toDouble(&ok[0]);
    o.sampleSeconds = parser.value(every).toInt(&ok[1]);
    o.warmUpSeconds = parser.value(warmUp).toInt(&ok[2]);
    o.maxGrowthKb = parser.value(growth).toInt(&ok[3]);
    // Text that is not a number clears its flag and is refused here too. A warm-up of 0 is
    // accepted and starts the baseline at the first sample.
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || o.minutes <= 0 ||
        o.sampleSeconds <= 0 || o.warmUpSeconds < 0) {
        std::fprintf(stderr, "vodash-soak: the numbers must be positive\n");
        return 2;
    }
    o.program = parser.value(program);
    o.simulator = parser.value(simulator);
    // Split at spaces with no regard for quotes, so no single fault argument can contain a space.
    // An empty value runs the simulator without faults.
    o.faults = parser.value(faults).split(u' ', Qt::SkipEmptyParts);
    Soak soak(o);
    return soak.run();
}
