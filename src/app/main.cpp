// VoDash: dashboard for a dual-fuel engine controller.

#include "app/command_line.h"
#include "app/instance_beacon.h"
#include "app/logo_window.h"
#include "app/main_window.h"
#include "app/signal_watcher.h"
#include "core/clock.h"
#include "core/scheduler.h"
#include "data/channels.h"
#include "oscilloscope/osc_csv.h"
#include "review/recording_vehicle.h"
#include "review/summary_command.h"
#include "review/ui/monthly_report.h"
#include "session/lifecycle.h"
#include "shell/program.h"
#include "shell/version.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// The exit status of a start that found the program already running on the same folder.
constexpr int kAlreadyRunning = 3;
// The exit status of a start whose user data folder cannot be made or written.
constexpr int kFolderUnusable = 5;
// The exit status of a run whose settings or layout could not be written when it ended.
constexpr int kNotSaved = 6;
// The exit status of a program built without one of its capabilities.
constexpr int kIncomplete = 70;
// The exit status of a command line that cannot be followed, and of a start without a display.
constexpr int kUsage = 2;
constexpr int kNoDisplay = 4;
// The user's folders as the program resolves them, for a command that runs without the window
// (the application is made first).
vodash::Paths userPaths() {
    return vodash::Paths_Resolve(
        QCoreApplication::applicationFilePath(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

// --export-csv: the recording as CSV, with the channel names in the language of the settings.
int exportCsv(int argc, char* argv[], const vodash::CommandLine& command) {
    using namespace vodash;
    QCoreApplication app(argc, argv);
    const Paths paths = userPaths();
    SettingsStore settings;
    settings.Settings_Default(paths, QRect(0, 0, 1024, 768));
    Language lang(settings, paths, &Language::defaultSystemLanguageCode);
    lang.Lang_Load();
    const ChannelTextContext ctx{lang, false, 0};
    const CsvResult r = OSC_ExportCsv(command.exportCsv, command.out, ctx);
    lang.Lang_Free();
    if (!r.ok) {
        std::fprintf(stderr, "vodash: %s\n", qPrintable(r.error));
        return 1;
    }
    if (!r.damage.isEmpty())
        std::fprintf(stderr,
                     "vodash: the recording is damaged (%s); what could be read is in the CSV\n",
                     qPrintable(r.damage));
    std::fprintf(stdout, "%lld samples written to %s\n", static_cast<long long>(r.samples),
                 qPrintable(QDir::toNativeSeparators(command.out)));
    return 0;
}

// --summary: each recording's summary as a JSON line, with the settings' optimal ranges.
int printSummaries(int argc, char* argv[], const vodash::CommandLine& command) {
    using namespace vodash;
    QCoreApplication app(argc, argv);
    const Paths paths = userPaths();
    SettingsStore settings;
    settings.Settings_Default(paths, QRect(0, 0, 1024, 768));
    return runSummaryCommand(command.summary, settings.sts(), paths.logFolder, stdout, stderr);
}

// --report: a vehicle's month as a PDF or HTML report. The charts are drawn by Qt Charts, which
// needs an application with a GUI; on the offscreen platform it needs no display.
int writeMonthlyReport(int argc, char* argv[], const vodash::CommandLine& command) {
    using namespace vodash;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Paths paths = userPaths();
    SettingsStore settings;
    settings.Settings_Default(paths, QRect(0, 0, 1024, 768));
    const CatalogueSources sources{paths.logFolder, paths.oscilloscopeFolder, paths.baseName};
    const ReportRun run =
        runMonthlyReport(sources, summaryOptionsFrom(settings.sts()), command.report, command.month,
                         command.out, QDateTime::currentDateTime());
    if (run.status == ReportRun::Usage) {
        std::fprintf(stderr, "vodash: %s\nTry 'vodash --help'.\n", qPrintable(run.message));
        return kUsage;
    }
    std::fprintf(run.status == ReportRun::Written ? stdout : stderr, "%s%s\n",
                 run.status == ReportRun::Written ? "" : "vodash: ", qPrintable(run.message));
    return run.status;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace vodash;
#ifdef __GLIBC__
    // Pictures are large and brief (the logo, a box's picture decoded once, a window's backing
    // store while it grows): each keeps its own mapping, so that its memory goes back to the
    // system when it goes, rather than the heap staying at the largest size it ever reached.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
    // The command line first: help, the version and a usage error need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = parseCommandLine(arguments);
    if (!command.error.isEmpty()) {
        std::fprintf(stderr, "vodash: %s\nTry 'vodash --help'.\n", qPrintable(command.error));
        return kUsage;
    }
    if (command.help || command.version) {
        std::fputs(
            qPrintable((command.help ? command.helpText : command.versionText) + QLatin1Char('\n')),
            stdout);
        return 0;
    }
    if (!command.exportCsv.isEmpty())
        return exportCsv(argc, argv, command);
    if (!command.summary.isEmpty())
        return printSummaries(argc, argv, command);
    if (!command.report.isEmpty())
        return writeMonthlyReport(argc, argv, command);
    if (const QString missing =
            missingDisplay([](const char* name) { return qEnvironmentVariable(name); });
        !missing.isEmpty()) {
        std::fprintf(stderr, "vodash: %s\n", qPrintable(missing));
        return kNoDisplay;
    }
    QApplication app(argc, argv);
    // Caught from the start: a termination during start-up is handled once the window is up,
    // instead of killing the program half-way.
    SignalWatcher watcher;

    QtScheduler scheduler;
    SystemClock clock;
    QStringList failed;
    Paths paths =
        Paths_Init(QCoreApplication::applicationFilePath(),
                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), &failed);
    for (const QString& f : failed)
        std::fprintf(stderr, "vodash: cannot create folder %s\n", qPrintable(f));

    // One program per user data folder: two would both write its settings and layout files.
    QLockFile instance(paths.userDataFolder + paths.baseName + QStringLiteral(".lock"));
    instance.setStaleLockTime(0); // a lock left by a program that died is taken over
    if (!instance.tryLock(200)) {
        // A folder that cannot be made or written is not another program running: said as it
        // is, and said until the user has read it.
        if (instance.error() != QLockFile::LockFailedError) {
            const QString folder = QDir::toNativeSeparators(paths.userDataFolder);
            const QString text =
                QStringLiteral("VoDash cannot keep its files in %1: the folder %2. Settings, "
                               "layouts and recordings could not be kept, so VoDash does not "
                               "start. Make the folder writable (or free space on its disk) "
                               "and start VoDash again.")
                    .arg(folder, QFileInfo(paths.userDataFolder).isDir()
                                     ? QStringLiteral("cannot be written")
                                     : QStringLiteral("cannot be created"));
            std::fprintf(stderr, "vodash: %s\n", qPrintable(text));
            QMessageBox box(QMessageBox::Critical, paths.baseName, text, QMessageBox::Ok);
            QObject::connect(&watcher, &SignalWatcher::terminationRequested, &box,
                             &QMessageBox::accept);
            watcher.startReporting();
            box.exec();
            return kFolderUnusable;
        }
        qint64 pid = 0;
        QString host, appName;
        instance.getLockInfo(&pid, &host, &appName);
        // The running program brings its window to the front: that is what the user wanted.
        const bool fronted = InstanceBeacon::askToFront(paths.userDataFolder, 2000);
        const QString text =
            QStringLiteral("VoDash is already running for %1 (process %2)%3. This start ends "
                           "without changing anything.")
                .arg(QDir::toNativeSeparators(paths.userDataFolder))
                .arg(pid)
                .arg(fronted ? QStringLiteral("; its window is brought to the front") : QString());
        std::fprintf(stderr, "vodash: %s\n", qPrintable(text));
        // Said on screen too, for a start from the desktop; it goes by itself after a while.
        QMessageBox box(QMessageBox::Information, paths.baseName, text, QMessageBox::Ok);
        QTimer::singleShot(8000, &box, &QMessageBox::accept);
        QObject::connect(&watcher, &SignalWatcher::terminationRequested, &box,
                         &QMessageBox::accept);
        watcher.startReporting();
        box.exec();
        return kAlreadyRunning;
    }
    InstanceBeacon beacon(paths.userDataFolder);
    if (!beacon.listen())
        std::fprintf(stderr, "vodash: a second start will not find this window\n");

    Program program(scheduler, clock, paths);
    const QRect workArea = QGuiApplication::primaryScreen()
                               ? QGuiApplication::primaryScreen()->availableGeometry()
                               : QRect(0, 0, 1024, 768);
    const bool firstRun = !QFileInfo::exists(paths.settingsFile);
    program.Settings_Default(workArea);
    if (firstRun)
        Connection_FirstRun(program.settings(), ComPort_List());
    if (!command.port.isEmpty())
        program.overridePort(command.port);

    const STS_Record& s = program.settings().sts();
    auto* logo = new LogoWindow(paths.logoPicture,
                                QRect(s.GEN_Pos_X, s.GEN_Pos_Y, s.GEN_Width, s.GEN_Height));
    logo->setAttribute(Qt::WA_DeleteOnClose);
    logo->show();
    QGuiApplication::setApplicationDisplayName(paths.baseName + QStringLiteral("  V") +
                                               QString::fromLatin1(kVersion));

    LinkLifecycle link(program, makeSystemBluetoothStack());
    MainWindow window(program, workArea);
    window.setLogo(logo);
    window.attachLink(link);
    // Every capability the shell's stages and answers reach is in place before anything runs.
    if (const QStringList missing = program.Roles.missing(); !missing.isEmpty()) {
        std::fprintf(stderr, "vodash: not built in: %s\n", qPrintable(missing.join(u", ")));
        return kIncomplete;
    }
    // One line once start-up has run, so that whoever started the program (a script, an
    // end-to-end test, a service manager's log) knows a termination from now on takes the full
    // closing path, settings and layout written.
    QObject::connect(&window, &MainWindow::startedUp, [] {
        std::fprintf(stderr, "vodash: ready\n");
        std::fflush(stderr);
    });
    window.show();
    QObject::connect(&beacon, &InstanceBeacon::frontRequested, &window, [&window] {
        if (window.windowState() & Qt::WindowMinimized)
            window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.raise();
        window.activateWindow();
        std::fprintf(stderr, "vodash: a second start brought the window to the front\n");
        std::fflush(stderr);
    });

    QObject::connect(&watcher, &SignalWatcher::terminationRequested, &window,
                     [&window](int) { window.requestClose(); });
    watcher.startReporting();
    const int rc = app.exec();
    window.reportSummary(link);
    if (const QStringList& lost = window.notSavedOnClose(); !lost.isEmpty()) {
        std::fprintf(stderr, "vodash: not saved: %s\n",
                     qPrintable(lost.join(QStringLiteral("; "))));
        return kNotSaved;
    }
    return rc;
}
