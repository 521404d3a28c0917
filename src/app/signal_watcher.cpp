/*
 * Carries SIGTERM and SIGINT from the signal handler into the event loop over a socket pair: the
 * handler writes the signal number as one byte, and a notifier on the other end reads it and emits
 * terminationRequested(). The pair is file-wide because a handler gets no object.
 */
#include "app/signal_watcher.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace vodash {

#ifdef Q_OS_UNIX
namespace {
int g_pipe[2] = {-1, -1};

// Runs between any two instructions, so it does no more than write(), which is async-signal-safe.
extern "C" void onTerminationSignal(int sig) {
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &b, 1);
}
} // namespace
#endif

SignalWatcher::SignalWatcher(QObject* parent) : QObject(parent) {
#ifdef Q_OS_UNIX
    // Without a pair the default signal handling stays and m_notifier remains null, which
    // startReporting() checks.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    m_notifier->setEnabled(false); // what comes meanwhile waits in the socket
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char b = 0;
        if (::read(g_pipe[1], &b, 1) == 1)
            emit terminationRequested(b);
    });
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
#endif
}

void SignalWatcher::startReporting() {
    if (m_notifier)
        m_notifier->setEnabled(true);
}

SignalWatcher::~SignalWatcher() {
#ifdef Q_OS_UNIX
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
#endif
}

} // namespace vodash
