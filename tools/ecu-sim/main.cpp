// vodash-ecu-sim: a simulated controller on a pseudo-terminal, for trying VoDash without a
// vehicle and for the end-to-end tests.

#include "command_line.h"
#include "core/scheduler.h"
#include "ecu_simulator.h"
#include "pty_server.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vodash;
using namespace vodash::sim;

namespace {

// A symbolic link to the terminal at a fixed path, so that the program's settings can name a
// port that does not change between runs. A stale link is replaced; anything else is left alone.
bool makeLink(const QString& linkPath, const QString& target) {
    const QByteArray path = linkPath.toLocal8Bit();
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "vodash-ecu-sim: %s exists and is not a link\n", path.constData());
            return false;
        }
        ::unlink(path.constData());
    }
    if (::symlink(target.toLocal8Bit().constData(), path.constData()) != 0) {
        std::perror("vodash-ecu-sim: symlink");
        return false;
    }
    return true;
}

// Removes the link only while it still leads to our terminal: another simulator may have taken
// the path over since.
void removeLink(const QString& linkPath, const QString& target) {
    const QByteArray path = linkPath.toLocal8Bit();
    char buffer[512] = {};
    const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer - 1);
    if (n > 0 && QString::fromLocal8Bit(buffer, int(n)) == target)
        ::unlink(path.constData());
}

} // namespace

int main(int argc, char* argv[]) {
    // SIGTERM and SIGINT arrive as readable data on a descriptor the event loop watches. They
    // are blocked before any thread exists so that every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    const CommandLine cl = parseCommandLine(app.arguments());
    if (!cl.error.isEmpty()) {
        std::fprintf(stderr, "vodash-ecu-sim: %s\nTry --help.\n", qPrintable(cl.error));
        return 2;
    }
    if (cl.help) {
        std::fputs(qPrintable(cl.helpText), stdout);
        return 0;
    }

    QtScheduler scheduler;
    EcuSimulator simulator(scheduler, cl.options);
    PtyServer pty(simulator, scheduler, cl.fullSpeed ? 0 : LinePacer::kControllerBaud);
    pty.setVerbose(cl.verbose);
    QString error;
    if (!pty.open(&error)) {
        std::fprintf(stderr, "vodash-ecu-sim: cannot create a pseudo-terminal: %s\n",
                     qPrintable(error));
        return 1;
    }
    if (!cl.linkPath.isEmpty() && !makeLink(cl.linkPath, pty.slavePath()))
        return 1;

    std::printf("%s\n", qPrintable(pty.slavePath()));
    std::fflush(stdout);

    const int signalFd = ::signalfd(-1, &stopSignals, SFD_NONBLOCK | SFD_CLOEXEC);
    QSocketNotifier signalNotifier(signalFd, QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [signalFd] {
        signalfd_siginfo info{};
        while (::read(signalFd, &info, sizeof info) == ssize_t(sizeof info)) {
        }
        QCoreApplication::quit();
    });

    // The disconnect fault: the last answer crosses the line and gets a moment to be read, then
    // the line goes away and with it the simulator.
    auto hangUp = scheduler.createTimer(
        [&pty, &simulator] {
            pty.close();
            std::fprintf(stderr, "vodash-ecu-sim: line closed after %d answers\n",
                         simulator.answersSent());
            QCoreApplication::quit();
        },
        true);
    QObject::connect(&simulator, &EcuSimulator::disconnectRequested, &app,
                     [&hangUp, &pty] { hangUp->start(pty.busyMs() + 100); });

    const int rc = app.exec();
    if (!cl.linkPath.isEmpty())
        removeLink(cl.linkPath, pty.slavePath());
    ::close(signalFd);
    return rc;
}
