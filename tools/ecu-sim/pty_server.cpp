#include "pty_server.h"

#include "core/scheduler.h"
#include "ecu_simulator.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace vodash::sim {

namespace {
QString systemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

// One line per request or answer, with the simulator's time in milliseconds, so that the
// exchange's timing can be read back from the log: a request as it begins to come in, an answer
// as it begins to go out.
void logBytes(qint64 ms, const char* direction, const QByteArray& bytes) {
    std::fprintf(stderr, "%lld %s %s\n", static_cast<long long>(ms), direction,
                 bytes.toHex(' ').constData());
}
} // namespace

PtyServer::PtyServer(EcuSimulator& simulator, Scheduler& scheduler, int baud, QObject* parent)
    : QObject(parent), m_simulator(simulator), m_scheduler(scheduler),
      m_toController(scheduler, baud, [this](const QByteArray& b) { m_simulator.feed(b); }),
      m_toProgram(scheduler, baud, [this](const QByteArray& b) { write(b); }) {
    m_retryTimer = scheduler.createTimer(
        [this] {
            if (m_notifier)
                m_notifier->setEnabled(true);
        },
        true);
    connect(&m_simulator, &EcuSimulator::answer, this, &PtyServer::send);
}

PtyServer::~PtyServer() {
    close();
}

bool PtyServer::open(QString* error) {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0) {
        *error = systemError("posix_openpt");
        return false;
    }
    char name[128] = {};
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
        ::ptsname_r(m_master, name, sizeof name) != 0) {
        *error = systemError("grantpt/unlockpt/ptsname");
        close();
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0) {
        *error = systemError("open slave");
        close();
        return false;
    }
    termios t{};
    if (::tcgetattr(m_slave, &t) != 0) {
        *error = systemError("tcgetattr");
        close();
        return false;
    }
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, B9600); // what the program asks for; a pseudo-terminal ignores it
    if (::tcsetattr(m_slave, TCSANOW, &t) != 0) {
        *error = systemError("tcsetattr");
        close();
        return false;
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyServer::onReadable);
    return true;
}

void PtyServer::close() {
    delete m_notifier;
    m_notifier = nullptr;
    m_retryTimer->stop();
    m_toController.clear();
    m_toProgram.clear();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
}

void PtyServer::keepRaw() {
    // A terminal program that exits may leave the line cooked, with echo on.
    termios t{};
    if (::tcgetattr(m_slave, &t) == 0 && (t.c_lflag & (ECHO | ICANON | ISIG))) {
        ::cfmakeraw(&t);
        ::tcsetattr(m_slave, TCSANOW, &t);
    }
}

void PtyServer::onReadable() {
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            keepRaw();
            // The program is talking: whatever it left unread of earlier answers is stale and
            // would only spoil the answer to come.
            ::tcflush(m_slave, TCIFLUSH);
            const QByteArray bytes(buffer, int(n));
            if (m_verbose)
                logBytes(m_scheduler.nowMs(), "<-", bytes);
            m_toController.send(bytes);
            if (m_master < 0)
                return; // closed while handling
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EIO) {
            // No one on the slave side: look again in a while instead of spinning.
            m_notifier->setEnabled(false);
            m_retryTimer->start(200);
        }
        return; // EAGAIN: all read
    }
}

void PtyServer::send(const QByteArray& answer) {
    if (m_master < 0)
        return;
    if (m_verbose)
        logBytes(m_scheduler.nowMs(), "->", answer);
    m_toProgram.send(answer);
}

void PtyServer::write(const QByteArray& bytes) {
    if (m_master < 0)
        return;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + at, size_t(bytes.size() - at));
        if (n > 0) {
            at += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // Nobody reads the terminal and its buffer is full: the answer is lost, as on a
            // line with no one at the other end.
            if (m_verbose)
                std::fprintf(stderr, "answer dropped: %s\n", std::strerror(errno));
            return;
        }
    }
}

} // namespace vodash::sim
