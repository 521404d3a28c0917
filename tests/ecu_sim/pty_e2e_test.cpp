// The built simulator on a real pseudo-terminal, opened the way a serial program opens a port.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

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

// Reads until n bytes came or the time-out passed; `arrived` gets the time of every read that
// brought bytes, from `clock`.
QByteArray readBytes(int fd, int n, const QElapsedTimer* clock = nullptr,
                     std::vector<qint64>* arrived = nullptr) {
    QByteArray out;
    while (out.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 3000) <= 0)
            break;
        char buf[256];
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got <= 0)
            break;
        out.append(buf, int(got));
        if (clock && arrived)
            arrived->push_back(clock->elapsed());
    }
    return out;
}

// A request of the given command with its three parameter bytes equal to the command, as the
// program's read requests are.
QByteArray readRequest(char command) {
    QByteArray r;
    r.append(char(0x69)).append(command).append(command).append(command);
    r.append(char(0x69 + 3 * quint8(command)));
    return r;
}

struct Exchange {
    QByteArray answer;
    std::vector<qint64> arrived; // ms after the request was written, per read
};

Exchange exchange(int fd, char command, int answerLength) {
    const QByteArray request = readRequest(command);
    QElapsedTimer clock;
    clock.start();
    Exchange e;
    if (::write(fd, request.constData(), size_t(request.size())) == ssize_t(request.size()))
        e.answer = readBytes(fd, answerLength, &clock, &e.arrived);
    return e;
}

QByteArray sizeExchange(int fd) {
    return exchange(fd, 0x21, 5).answer;
}

const QByteArray kSizeAnswer("\x69\x21\x2A\x00\xB4", 5);
constexpr int kGeneralAnswerLength = 73; // 70 data bytes
constexpr int kConfigAnswerLength = 143; // 140 data bytes
// 9600 baud, 8N1: ten bit times a byte.
constexpr double kMsPerByte = 10.0 / 9.6;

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

TEST_F(SimProcess, AnswersCrossTheLineAtNineThousandSixHundredBaudUnlessAskedForFullSpeed) {
    // The request's 5 bytes reach the controller and the answer's 73 come back, each at the
    // line's rate: the last byte cannot be there before (5 + 73) byte times. A load on this
    // machine can only make it later, so the lower bounds hold on any machine.
    startSim({});
    int fd = openPort(printedPath);
    ASSERT_GE(fd, 0);
    const Exchange paced = exchange(fd, 0x26, kGeneralAnswerLength);
    ::close(fd);
    ASSERT_EQ(paced.answer.size(), kGeneralAnswerLength);
    EXPECT_GE(double(paced.arrived.back()), (5 + kGeneralAnswerLength) * kMsPerByte - 1);
    EXPECT_GE(double(paced.arrived.back() - paced.arrived.front()),
              (kGeneralAnswerLength - 1) * kMsPerByte - 2)
        << "the answer trickles in; it is not one late lump";

    process.kill();
    process.waitForFinished(5000);
    startSim({"--full-speed"});
    fd = openPort(printedPath);
    ASSERT_GE(fd, 0);
    const Exchange fast = exchange(fd, 0x26, kGeneralAnswerLength);
    ::close(fd);
    EXPECT_EQ(fast.answer, paced.answer) << "the same controller, only faster";
    EXPECT_LT(double(fast.arrived.back() - fast.arrived.front()), 50.0);
}

TEST_F(SimProcess, DisconnectFaultClosesTheTerminalAndEnds) {
    // The longest answer crosses the line completely before the line goes away.
    startSim({"--disconnect-after", "1"});
    const int fd = openPort(printedPath);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(exchange(fd, 0x27, kConfigAnswerLength).answer.size(), kConfigAnswerLength);
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 0);
    // The line is gone: reading ends (end of file or an error), it does not wait for data.
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    char c = 0;
    EXPECT_LE(::read(fd, &c, 1), 0);
    ::close(fd);
}
