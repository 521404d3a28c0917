// Cancel on "Connecting to device", pressed in the real window, while the real simulator sits
// on the other end of a pseudo-terminal and does not answer: all sending stops at once.
#include "app/window_header.h"
#include "fakes/test_flags.h"
#include "live_window.h"
#include "session/lifecycle.h"
#include "shell/program.h"
#include "shell/ui/message_overlay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace vodash;

namespace {
using test::runUntil;
void runEvents(int ms) {
    test::runFor(ms);
}
int requestsIn(const QByteArray& log) {
    return int(log.count(" <- "));
}
} // namespace

TEST(CancelE2E, CancelWhileConnectingStopsAllSending) {
    test::LiveWindow live;
    ASSERT_TRUE(live.startSimulator({"--verbose", "--stop-after", "1"}));
    QProcess& sim = live.sim;
    live.makeProgram([](STS_Record& s) { s.CON_Auto = false; });
    Program& program = *live.program;
    LinkLifecycle& link = *live.link;
    MainWindow& window = *live.window;
    window.show();
    link.Link_Start();
    // Start-up, the size answer, then the identity request again and again, unanswered.
    QByteArray log;
    ASSERT_TRUE(runUntil(
        [&] {
            log += sim.readAllStandardError();
            return requestsIn(log) >= 4 && program.messages().MSG_Kind() == MsgKind::Connecting;
        },
        30000))
        << "requests: " << log.toStdString() << "message kind "
        << int(program.messages().MSG_Kind());
    QPushButton* cancel = window.messageOverlay()->button(0);
    ASSERT_TRUE(cancel->isVisible());
    cancel->click();
    runEvents(100);
    log = sim.readAllStandardError(); // what was already on its way
    runEvents(1500);                  // a stretch that would hold several resends: none may come
    log = sim.readAllStandardError();
    EXPECT_EQ(requestsIn(log), 0) << log.toStdString();
    EXPECT_FALSE(program.messages().visible());
    EXPECT_EQ(link.transport(), nullptr); // the port is closed
    sim.terminate();
    sim.waitForFinished(3000);
}

namespace {

// The real window and link against the simulator on a pseudo-terminal reached through a stable
// path, as a USB adapter is under /dev/serial/by-id.
struct SerialLineE2E : ::testing::Test, test::LiveWindow {
    std::vector<int> kinds;

    void SetUp() override {
        makeProgram();
        QObject::connect(&program->messages(), &MessageModel::shown,
                         [this] { kinds.push_back(int(program->messages().MSG_Kind())); });
    }
    void startSimulator(const QStringList& extra) {
        ASSERT_TRUE(LiveWindow::startSimulator(extra));
    }
    bool waitFor(const std::function<bool()>& done, int ms) { return runUntil(done, ms); }
    int count(int kind) const { return int(std::count(kinds.begin(), kinds.end(), kind)); }
};

} // namespace

TEST_F(SerialLineE2E, UnpluggedLineIsOneInterruptionThenPollingResumesWhenItIsBack) {
    startSimulator({"--disconnect-after", "12"});
    window->show();
    ASSERT_TRUE(waitFor([&] { return program->flags().Link_Active; }, 8000));
    // The simulator closes its terminal: the line is gone.
    ASSERT_TRUE(waitFor([&] { return program->flags().Link_Interrupted; }, 10000));
    EXPECT_FALSE(program->flags().Link_Active);
    EXPECT_EQ(link->transport(), nullptr); // the port was closed
    sim.waitForFinished(3000);
    ASSERT_EQ(sim.state(), QProcess::NotRunning);
    EXPECT_EQ(count(23), 1);
    EXPECT_EQ(count(5), 0); // no port error per send
    // Back under the same path: the next attempt finds it and polling goes on.
    startSimulator({});
    ASSERT_TRUE(waitFor([&] { return program->flags().Link_Active; }, 30000));
    const quint64 before = link->generalAnswers();
    ASSERT_TRUE(waitFor([&] { return link->generalAnswers() > before + 3; }, 5000));
}

TEST_F(SerialLineE2E, CloseDuringAnOutageEndsTheProgram) {
    startSimulator({"--disconnect-after", "8"});
    window->show();
    ASSERT_TRUE(waitFor([&] { return program->flags().Link_Interrupted; }, 15000));
    QElapsedTimer t;
    t.start();
    window->header()->Button_Close->click();
    ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }, 5000));
    EXPECT_LT(t.elapsed(), 2600);
    EXPECT_TRUE(QFile::exists(program->paths().settingsFile));
}

TEST_F(SerialLineE2E, ANewConnectionAskedForWhileUpStopsTheLineInsideItsOwnAnswer) {
    // Choosing another device while connected stops the link at the next answer, from inside
    // the serial port's own signal, and connects anew.
    startSimulator({"--verbose"});
    window->show();
    ASSERT_TRUE(waitFor([&] { return program->flags().Link_Active; }, 8000));
    sim.readAllStandardError();
    TestFlags::of(*program).Reconnect_Pending = true;
    ASSERT_TRUE(waitFor([&] { return !program->flags().Link_Active; }, 3000));
    ASSERT_TRUE(waitFor([&] { return program->flags().Link_Active; }, 8000));
    const QByteArray log = sim.readAllStandardError();
    EXPECT_TRUE(log.contains("<- 69 21 21 21")) << log.toStdString(); // a new handshake
    const quint64 before = link->generalAnswers();
    EXPECT_TRUE(waitFor([&] { return link->generalAnswers() > before + 2; }, 5000));
}

TEST_F(SerialLineE2E, APortHeldByAnotherProgramSaysSoUntilReadThenTriesAgain) {
    startSimulator({});
    QSerialPort other; // another program has the port open
    other.setPortName(port);
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    window->show();
    ASSERT_TRUE(waitFor([&] { return count(5) > 0; }, 5000));
    const QString text = program->messages().text();
    EXPECT_TRUE(text.contains("in use by another program")) << text.toStdString();
    EXPECT_FALSE(text.contains("dialout")) << text.toStdString(); // not a permission problem
    // The reason stays readable: no failure message replaces it, however long it waits.
    waitFor([] { return false; }, 3000);
    EXPECT_EQ(program->messages().MSG_Kind(), MsgKind::Error);
    EXPECT_EQ(count(24), 0);
    // The other program lets go; the user presses OK and the next attempt connects.
    other.close();
    window->messageOverlay()->button(0)->click();
    EXPECT_TRUE(waitFor([&] { return program->flags().Link_Active; }, 8000));
}
