// Cancel on "Connecting to device", pressed in the real window, while the real simulator sits
// on the other end of a pseudo-terminal and does not answer: all sending stops at once.
#include "app/program.h"
#include "app/ui/main_window.h"
#include "app/ui/message_overlay.h"
#include "gui_support.h"
#include "link/lifecycle.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

namespace {
void runEvents(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
int requestsIn(const QByteArray& log) {
    return int(log.count(" <- "));
}
} // namespace

TEST(CancelE2E, CancelWhileConnectingStopsAllSending) {
    guiApp();
    QTemporaryDir dir;
    const QString port = dir.path() + "/ecu";
    QProcess sim;
    sim.start(VODASH_SIM_EXE, {"--link", port, "--verbose", "--stop-after", "1"});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.waitForReadyRead(5000));

    QtScheduler scheduler;
    SystemClock clock;
    Program program(scheduler, clock, Paths_Init(dir.path() + "/opt/V/P/vodash", dir.path()));
    program.Settings_Default(QRect(0, 0, 1280, 800));
    program.STS.CON_Type = false;
    program.STS.CON_Port = port;
    LinkLifecycle link(program, nullptr);
    MainWindow window(program, QRect(0, 0, 1280, 800));
    window.attachLink(link);
    window.show();
    link.Link_Start();
    runEvents(2500); // start-up, the size answer, then the identity request again and again
    QByteArray log = sim.readAllStandardError();
    ASSERT_GE(requestsIn(log), 4) << log.toStdString();
    ASSERT_EQ(program.messages().MSG_Kind(), 22);
    QPushButton* cancel = window.messageOverlay()->button(0);
    ASSERT_TRUE(cancel->isVisible());
    cancel->click();
    runEvents(100);
    log = sim.readAllStandardError(); // what was already on its way
    runEvents(1500);
    log = sim.readAllStandardError();
    EXPECT_EQ(requestsIn(log), 0) << log.toStdString();
    EXPECT_FALSE(program.messages().visible());
    EXPECT_EQ(link.transport(), nullptr); // the port is closed
    sim.terminate();
    sim.waitForFinished(3000);
}
