// A USB adapter found again by who made it: only the one port that is surely the same adapter;
// and a port on a real terminal told apart from a line that went away.
#include "transport/serial_transport.h"

#include "event_loop.h"

#include <QFile>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>

using namespace vodash;

TEST(AdapterFoundAgain, OnlyAPortThatIsSurelyTheSameAdapter) {
    const AdapterIdentity ftdi{0x0403, 0x6001, "A1"};
    const AdapterIdentity ch340{0x1a86, 0x7523, ""};
    const SerialPortEntry ftdiA1{"ttyUSB3", "FT232R USB UART", ftdi};
    const SerialPortEntry ftdiB7{"ttyUSB4", "FT232R USB UART", {0x0403, 0x6001, "B7"}};
    const SerialPortEntry ch340a{"ttyUSB5", "USB2.0-Serial", ch340};
    const SerialPortEntry ch340b{"ttyUSB6", "USB2.0-Serial", ch340};
    const SerialPortEntry builtIn{"ttyS0", "", {}};
    struct Case {
        const char* what;
        AdapterIdentity remembered;
        QList<SerialPortEntry> ports;
        std::optional<QString> found;
    } cases[] = {
        {"same serial number among others", ftdi, {builtIn, ftdiB7, ftdiA1}, "ttyUSB3"},
        {"same make, other serial number", ftdi, {ftdiB7}, std::nullopt},
        {"no serial number, the one of its make", ch340, {builtIn, ch340a, ftdiA1}, "ttyUSB5"},
        {"no serial number, two of its make", ch340, {ch340a, ch340b}, std::nullopt},
        {"nothing remembered", {}, {builtIn}, std::nullopt},
        {"not plugged in", ftdi, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComPort_FindAdapter(c.ports, c.remembered), c.found) << c.what;
}

TEST(AdapterFoundAgain, AConfiguredPathIsTheListedNameItEndsIn) {
    EXPECT_TRUE(ComPort_Same("/dev/ttyUSB0", "ttyUSB0"));
    EXPECT_TRUE(ComPort_Same("ttyusb0", "ttyUSB0"));
    EXPECT_TRUE(ComPort_Same("/dev/pts/3", "/dev/pts/3"));
    EXPECT_FALSE(ComPort_Same("/dev/ttyUSB0", "ttyUSB1"));
    EXPECT_FALSE(ComPort_Same("/dev/pts/3", "/dev/3"));
}

// A pseudo-terminal reached through a link whose path is exactly as long as a port's path may
// be opens; one character more is refused as too long, never as a port in use.
TEST(SerialPathLength, ALongPathIsRefusedForItsLengthAlone) {
    test::coreApp();
    const int controller = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(controller, 0);
    ASSERT_EQ(::grantpt(controller), 0);
    ASSERT_EQ(::unlockpt(controller), 0);
    const QString device = QString::fromLocal8Bit(::ptsname(controller));
    QTemporaryDir dir;
    const QString stem = dir.path() + "/";
    for (int extra : {0, 1}) {
        const int length = ComPort_MaxPathLength(stem) + extra;
        const QString path = stem + QString(length - int(stem.size()), u'p');
        ASSERT_TRUE(QFile::link(device, path));
        SerialTransport port(path);
        if (extra == 0) {
            EXPECT_TRUE(port.open()) << port.errorString().toStdString();
        } else {
            EXPECT_FALSE(port.open());
            EXPECT_EQ(port.openFailure(), OpenFailure::NameTooLong);
        }
        port.close();
        QFile::remove(path);
    }
    ::close(controller);
}

// The port on one end of a pseudo-terminal whose other end the test holds, as an adapter's
// line is held by the controller.
struct SerialLine : ::testing::Test {
    int controller = -1;
    std::unique_ptr<SerialTransport> line;
    int failures = 0;
    QByteArray received;

    void SetUp() override {
        test::coreApp();
        controller = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(controller, 0);
        ASSERT_EQ(::grantpt(controller), 0);
        ASSERT_EQ(::unlockpt(controller), 0);
        line = std::make_unique<SerialTransport>(QString::fromLocal8Bit(::ptsname(controller)));
        QObject::connect(line.get(), &Transport::failed, [this] { ++failures; });
        QObject::connect(line.get(), &Transport::received,
                         [this](const QByteArray& chunk) { received += chunk; });
        ASSERT_TRUE(line->open());
    }
    void TearDown() override {
        line.reset();
        if (controller >= 0)
            ::close(controller);
    }
    // The system wakes the port's reader with nothing there to read; the last system error
    // of the program is `lastError`.
    void wakeWithNothingToRead(int lastError = EAGAIN) {
        auto* port = line->findChild<QSerialPort*>();
        ASSERT_NE(port, nullptr);
        for (QSocketNotifier* n : port->findChildren<QSocketNotifier*>())
            if (n->type() == QSocketNotifier::Read && n->isEnabled()) {
                QEvent wake(QEvent::SockAct);
                errno = lastError;
                QCoreApplication::sendEvent(n, &wake);
                return;
            }
        ADD_FAILURE() << "the port is not reading";
    }
    bool arrives(const QByteArray& bytes) {
        received.clear();
        if (::write(controller, bytes.constData(), size_t(bytes.size())) != bytes.size())
            return false;
        test::runUntil([&] { return received.size() >= bytes.size(); }, 3000);
        return received == bytes;
    }
};

TEST_F(SerialLine, AWakeUpWithNothingToReadLeavesTheLineUp) {
    const struct {
        const char* what;
        int lastError;
    } cases[] = {{"nothing said", 0},
                 {"try again", EAGAIN},
                 {"no such file", ENOENT},
                 {"input/output error", EIO}};
    for (const auto& c : cases) {
        wakeWithNothingToRead(c.lastError);
        EXPECT_EQ(failures, 0) << c.what;
        EXPECT_EQ(line->status(), ComPort_Ok) << c.what;
        EXPECT_TRUE(arrives("\x69\x21\x2A")) << c.what << ": the port reads on after it";
    }
    // Wake-ups that keep finding nothing, with nothing received between them, are a line
    // that no longer works.
    for (int i = 0; i < 3; ++i)
        wakeWithNothingToRead();
    EXPECT_EQ(failures, 1);
    EXPECT_NE(line->status(), ComPort_Ok);
}

TEST_F(SerialLine, TheControllerEndClosingIsALostLine) {
    ::close(controller);
    controller = -1;
    test::runUntil([&] { return failures > 0; }, 3000);
    EXPECT_EQ(failures, 1);
    EXPECT_NE(line->status(), ComPort_Ok);
}
