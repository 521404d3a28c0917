// The built simulator on a real pseudo-terminal, opened the way a serial program opens a port.

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A raw 9600-baud port on a device path; -1 when it cannot be opened.
int openPort(const QString& path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, B9600);
    ::tcsetattr(fd, TCSANOW, &t);
    return fd;
}

// Reads until n bytes came or the time-out passed.
QByteArray readBytes(int fd, int n, int timeoutMs = 3000) {
    QByteArray out;
    while (out.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            break;
        char buf[256];
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got <= 0)
            break;
        out.append(buf, int(got));
    }
    return out;
}

QByteArray sizeExchange(int fd) {
    const char request[] = {0x69, 0x21, 0x21, 0x21, char(0xCC)};
    if (::write(fd, request, sizeof request) != ssize_t(sizeof request))
        return {};
    return readBytes(fd, 5);
}

const QByteArray kSizeAnswer("\x69\x21\x2A\x00\xB4", 5);

struct SimProcess : ::testing::Test {
    QTemporaryDir dir;
    QProcess process;
    QString printedPath;

    void startSim(const QStringList& args) {
        process.start(ECU_SIM_EXE, args);
        ASSERT_TRUE(process.waitForStarted(5000));
        for (int i = 0; i < 50 && !process.canReadLine(); ++i)
            process.waitForReadyRead(100);
        printedPath = QString::fromLocal8Bit(process.readLine()).trimmed();
        ASSERT_FALSE(printedPath.isEmpty()) << process.readAllStandardError().toStdString();
    }

    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

} // namespace

TEST_F(SimProcess, AnswersOnItsTerminalThroughTheLinkAndCleansUpOnSigterm) {
    const QString link = dir.path() + "/vodash-ecu";
    ASSERT_EQ(::symlink("/nonexistent/stale", link.toLocal8Bit().constData()), 0);
    startSim({"--link", link});
    EXPECT_TRUE(printedPath.startsWith("/dev/pts/")) << printedPath.toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), printedPath) << "the stale link is replaced";

    // The terminal served before anyone opened it; a second connection works like the first.
    for (int connection = 0; connection < 2; ++connection) {
        const int fd = openPort(link);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(sizeExchange(fd), kSizeAnswer) << "connection " << connection;
        ::close(fd);
    }

    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink()) << "the link is removed at exit";
}

TEST_F(SimProcess, DisconnectFaultClosesTheTerminalAndEnds) {
    startSim({"--disconnect-after", "1"});
    const int fd = openPort(printedPath);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sizeExchange(fd), kSizeAnswer);
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 0);
    // The line is gone: reading ends (end of file or an error), it does not wait for data.
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    char c = 0;
    EXPECT_LE(::read(fd, &c, 1), 0);
    ::close(fd);
}
