// The connection lifecycle in virtual time: the shell's real stages and messages, the real
// conversation, and the controller simulator on a loopback line.
#include "core/manual_scheduler.h"
#include "ecu-sim/ecu_simulator.h"
#include "ecu-sim/loopback_transport.h"
#include "fakes/fake_bluetooth.h"
#include "fakes/test_flags.h"
#include "link/frame_engine.h"
#include "session/lifecycle.h"
#include "shell/program.h"
#include "test_support.h"

#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;
using namespace vodash::test;

namespace {

struct Lifecycle : ::testing::Test {
    QTemporaryDir dir;
    ManualScheduler clock;
    ManualClock wall;
    Program program{clock, wall, Paths_Resolve(dir.path() + "/opt/V/P/vodash", dir.path()),
                    [] { return QStringLiteral("en"); }};
    sim::EcuSimulator ecu{clock, sim::SimOptions{}};
    // Read each time the link lists its ports, so a change takes effect at the next attempt
    // without rebuilding anything.
    bool portPresent = true;
    QPointer<sim::LoopbackTransport> line; // the serial line the link opened last
    FakeBluetooth* bluetooth = nullptr;
    std::unique_ptr<LinkLifecycle> link;
    // The numbers the tests compare: 22 connecting, 2 connected, 23 interrupted, 24 attempt
    // failed, 7 device not paired, 5 port error.
    std::vector<QString> shown; // "kind@time text"
    int toBottom = 0, toTop = 0;
    // One entry for each request that reaches the simulator. A size that stays the same over an
    // advance proves that nothing was sent.
    std::vector<qint64> requestTimes;

    void SetUp() override {
        program.settings().edit()->CON_Type = false;
        program.settings().edit()->CON_Port = "ttyECU";
        auto bt = std::make_unique<FakeBluetooth>(ecu, clock);
        bluetooth = bt.get();
        SerialPorts ports{[this] { return portPresent ? QStringList{"ttyECU"} : QStringList{}; },
                          [this](const QString&) -> std::unique_ptr<Transport> {
                              auto t = std::make_unique<sim::LoopbackTransport>(
                                  ecu, clock, Transport::Kind::Serial);
                              line = t.get();
                              return t;
                          }};
        link = std::make_unique<LinkLifecycle>(program, std::move(bt), ports);
        QObject::connect(&program.messages(), &MessageModel::shown, [this] {
            shown.push_back(QString("%1@%2 %3")
                                .arg(int(program.messages().MSG_Kind()))
                                .arg(clock.nowMs())
                                .arg(program.messages().text()));
        });
        QObject::connect(link.get(), &LinkLifecycle::windowToBottom, [this] { ++toBottom; });
        QObject::connect(link.get(), &LinkLifecycle::windowToTop, [this] { ++toTop; });
        QObject::connect(&ecu, &sim::EcuSimulator::requestReceived,
                         [this](const QByteArray&) { requestTimes.push_back(clock.nowMs()); });
    }
    std::vector<int> kinds() const {
        std::vector<int> k;
        for (const QString& s : shown)
            k.push_back(s.section('@', 0, 0).toInt());
        return k;
    }
    qint64 timeOf(size_t i) const {
        return shown[i].section('@', 1).section(' ', 0, 0).toLongLong();
    }
};

} // namespace

TEST_F(Lifecycle, ConnectsPollsAndSaysSo) {
    link->Link_Start();
    clock.advance(3000);
    EXPECT_TRUE(program.flags().Link_Active);
    EXPECT_EQ(kinds(), (std::vector<int>{22, 2}));
    EXPECT_EQ(shown[1].section(' ', 1), "Connection to device successful");
    // Request 0x26 repeats for as long as the link is up, so a count above 5 shows polling and not
    // merely a finished connection script.
    EXPECT_GT(ecu.requestCount(0x26), 5);
}

TEST_F(Lifecycle, MissingPortFailsAndRetriesEveryTwoPointFourSecondsWithAutoConnect) {
    for (bool autoConnect : {true, false}) {
        SCOPED_TRACE(autoConnect ? "auto" : "by hand");
        shown.clear();
        program.settings().edit()->CON_Auto = autoConnect;
        portPresent = false;
        const qint64 start = clock.nowMs();
        link->Link_Start();
        clock.advance(7300);
        std::vector<qint64> attempts, failures;
        for (size_t i = 0; i < shown.size(); ++i)
            (kinds()[i] == 22 ? attempts : failures).push_back(timeOf(i) - start);
        if (autoConnect) {
            EXPECT_EQ(attempts, (std::vector<qint64>{0, 2400, 4800, 7200}));
            EXPECT_EQ(failures, (std::vector<qint64>{200, 2600, 5000}));
        } else {
            EXPECT_EQ(attempts, std::vector<qint64>{0});
            EXPECT_EQ(failures, std::vector<qint64>{200});
        }
        program.settings().edit()->CON_Auto = false;
        clock.advance(10000);
    }
}

TEST_F(Lifecycle, ControllerThatNeverAnswersFailsAfterTwentySeconds) {
    ecu.setSilent(true);
    link->Link_Start();
    clock.advance(19000);
    EXPECT_EQ(kinds(), std::vector<int>{22});
    EXPECT_GT(requestTimes.size(), 50u); // the size request, again and again
    clock.advance(2000);
    EXPECT_EQ(kinds(), (std::vector<int>{22, 24}));
    // The expected time is 20300 ms, between the check at 19000 that finds no failure and the one
    // at 21000 that finds it.
    EXPECT_NEAR(double(timeOf(1)), 20100 + 100 + 100, 1.0);
    const size_t sent = requestTimes.size();
    clock.advance(5000);
    EXPECT_EQ(requestTimes.size(), sent); // stopped
}

TEST_F(Lifecycle, CancelStopsAllSendingAtOnce) {
    ecu.setSilent(true);
    link->Link_Start();
    clock.advance(3000);
    const size_t sent = requestTimes.size();
    // Without requests before the cancel, the unchanged count below would prove nothing.
    ASSERT_GT(sent, 5u);
    program.messages().MSG_Button(MsgCancel);
    // Longer than the 20 s after which an unanswered attempt fails, so a timeout left running
    // would show here as kind 24.
    clock.advance(30000);
    EXPECT_EQ(requestTimes.size(), sent);
    EXPECT_FALSE(program.messages().visible());
    EXPECT_EQ(kinds(), std::vector<int>{22});
}

TEST_F(Lifecycle, BrokenLinkReconnectsAsTheSettingsAsk) {
    struct Case {
        bool autoConnect, background;
        bool reconnects;
        int behind;
    };
    for (Case c : {Case{true, true, true, 1}, Case{true, false, true, 0},
                   Case{false, true, true, 1}, Case{false, false, false, 0}}) {
        SCOPED_TRACE(
            QString("auto %1, background %2").arg(c.autoConnect).arg(c.background).toStdString());
        TestFlags::of(program) = ProgramFlags{};
        program.settings().edit()->CON_Auto = c.autoConnect;
        program.settings().edit()->CON_BGnd = c.background;
        toBottom = toTop = 0;
        ecu.setSilent(false);
        link->Link_Start();
        clock.advance(3000);
        ASSERT_TRUE(program.flags().Link_Active);
        shown.clear();
        ecu.setSilent(true); // the controller goes away ...
        clock.advance(3300 + 1100);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0].section(' ', 1), "Connection interrupted");
        EXPECT_TRUE(program.flags().Link_Interrupted);
        clock.advance(45000); // ... for two more attempts, which fail silently
        for (int k : kinds())
            EXPECT_NE(k, 24);
        ecu.setSilent(false); // ... and comes back
        clock.advance(25000);
        EXPECT_EQ(program.flags().Link_Active, c.reconnects);
        EXPECT_EQ(toBottom, c.behind);
        EXPECT_EQ(toTop, c.behind);
        link->Link_Stop();
        TestFlags::of(program).Link_Interrupted = false;
        program.settings().edit()->CON_Auto = program.settings().edit()->CON_BGnd = false;
        clock.advance(5000);
    }
}

TEST_F(Lifecycle, BluetoothSituations) {
    program.settings().edit()->CON_Type = true;
    struct Case {
        const char* what;
        bool on;
        QString address;
        bool connects;
        std::vector<int> kinds; // within 25 s
    };
    const Case cases[] = {
        {"paired, address in another case", true, "00:11:22:aa:bb:cc", true, {22, 2}},
        {"not paired", true, "00:11:22:33:44:55", true, {22, 7}},
        {"radio off", false, "00:11:22:AA:BB:CC", true, {22, 24}},
        {"socket refused", true, "00:11:22:AA:BB:CC", false, {22, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        TestFlags::of(program) = ProgramFlags{};
        bluetooth->on = c.on;
        bluetooth->socketsConnect = c.connects;
        program.settings().edit()->CON_Addr = c.address;
        link->Link_Start();
        clock.advance(25000);
        EXPECT_EQ(kinds(), c.kinds);
        link->Link_Stop();
        clock.advance(5000);
    }
}

TEST_F(Lifecycle, LineLostWhileUpIsOneInterruptionAndHealsWhenTheDeviceIsBack) {
    program.settings().edit()->CON_Auto = true;
    link->Link_Start();
    clock.advance(3000);
    ASSERT_TRUE(program.flags().Link_Active);
    ASSERT_TRUE(line);
    shown.clear();
    // Unplugged: the port goes and with it the device path.
    portPresent = false;
    line->setDisconnected(true);
    const size_t sent = requestTimes.size();
    clock.advance(10000);
    EXPECT_FALSE(program.flags().Link_Active);
    EXPECT_TRUE(program.flags().Link_Interrupted);
    EXPECT_EQ(requestTimes.size(), sent); // nothing is sent into a port that is gone
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].section(' ', 1), "Connection interrupted");
    const std::vector<int> k = kinds();
    EXPECT_EQ(std::count(k.begin(), k.end(), 23), 1);
    EXPECT_EQ(std::count(k.begin(), k.end(), 5), 0); // no port error per send
    EXPECT_EQ(link->state(), LinkState::Down);       // a new attempt found no port
    EXPECT_EQ(link->failureReason(), "ttyECU is not present");
    // Plugged in again under the same name: polling resumes.
    portPresent = true;
    clock.advance(25000);
    EXPECT_TRUE(program.flags().Link_Active);
    EXPECT_EQ(link->state(), LinkState::Up);
    EXPECT_GT(requestTimes.size(), sent + 5);
}

TEST_F(Lifecycle, AnAdapterPluggedInAgainUnderAnotherNameIsFoundByWhoMadeIt) {
    const AdapterIdentity ours{0x0403, 0x6001, "A1"};
    QList<SerialPortEntry> plugged{{"ttyUSB0", "FT232R USB UART", ours}};
    QStringList opened;
    SerialPorts ports{[&plugged] {
                          QStringList names;
                          for (const SerialPortEntry& e : plugged)
                              names << e.name;
                          return names;
                      },
                      [this, &opened](const QString& port) -> std::unique_ptr<Transport> {
                          opened << port;
                          auto t = std::make_unique<sim::LoopbackTransport>(
                              ecu, clock, Transport::Kind::Serial);
                          line = t.get();
                          return t;
                      },
                      {},
                      [&plugged] { return plugged; }};
    link = std::make_unique<LinkLifecycle>(program, nullptr, ports);
    program.settings().edit()->CON_Port = "ttyUSB0";
    program.settings().edit()->CON_Auto = true;
    link->Link_Start();
    clock.advance(3000);
    ASSERT_TRUE(program.flags().Link_Active);
    EXPECT_EQ(link->adapter(), ours);

    // Unplugged; back as ttyUSB2, beside another adapter of the same make.
    plugged.clear();
    line->setDisconnected(true);
    clock.advance(5000);
    EXPECT_EQ(link->state(), LinkState::Down);
    EXPECT_EQ(link->stateDetail(), "ttyUSB0 is not present");
    plugged = {{"ttyUSB1", "FT232R USB UART", {0x0403, 0x6001, "B7"}},
               {"ttyUSB2", "FT232R USB UART", ours}};
    clock.advance(25000);
    EXPECT_TRUE(program.flags().Link_Active);
    EXPECT_EQ(opened.last(), "ttyUSB2");
    EXPECT_EQ(link->stateDetail(), "the adapter of ttyUSB0 is now on ttyUSB2");
    EXPECT_EQ(program.settings().sts().CON_Port, "ttyUSB0"); // the user's choice stays

    // Back under its own name: the note goes. Another make on the old name is never taken.
    plugged = {{"ttyUSB0", "FT232R USB UART", ours}};
    line->setDisconnected(true);
    clock.advance(25000);
    EXPECT_EQ(opened.last(), "ttyUSB0");
    EXPECT_EQ(link->state(), LinkState::Up);
    EXPECT_EQ(link->stateDetail(), "");
    plugged = {{"ttyUSB1", "USB2.0-Serial", {0x1a86, 0x7523, ""}}};
    line->setDisconnected(true);
    clock.advance(25000);
    EXPECT_EQ(opened.last(), "ttyUSB0");
    EXPECT_EQ(link->state(), LinkState::Down);
    link.reset(); // before what its ports are listed from
}

TEST_F(Lifecycle, ALineOfNoiseIsAnInterruptionAndTheLinkComesBackAfterIt) {
    program.settings().edit()->CON_Auto = true;
    link->Link_Start();
    clock.advance(3000);
    ASSERT_TRUE(program.flags().Link_Active);
    shown.clear();
    std::vector<LinkState> states;
    QObject::connect(link.get(), &LinkLifecycle::linkStateChanged,
                     [&](LinkState s, const QString&) { states.push_back(s); });
    ecu.setNoisySilence(true);
    ecu.setSilent(true); // the line turns to noise
    const qint64 noiseFrom = clock.nowMs();
    clock.advance(FrameEngine::kNoAnswerLimitMs + 500);
    ASSERT_FALSE(shown.empty()) << "still shown as connected after a line of noise";
    EXPECT_EQ(shown[0].section(' ', 1), "Connection interrupted");
    EXPECT_LE(timeOf(0) - noiseFrom, FrameEngine::kNoAnswerLimitMs + 400);
    EXPECT_FALSE(program.flags().Link_Active);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states[0], LinkState::Down);
    clock.advance(30000); // retried quietly through the noise
    EXPECT_FALSE(program.flags().Link_Active);
    ecu.setSilent(false); // the line is clean again
    clock.advance(25000);
    EXPECT_TRUE(program.flags().Link_Active);
    EXPECT_EQ(link->state(), LinkState::Up);
    const std::vector<int> k = kinds();
    EXPECT_EQ(std::count(k.begin(), k.end(), 23), 1);
    EXPECT_EQ(std::count(k.begin(), k.end(), 22), 0) << "retries are not shown over the boxes";
}

TEST_F(Lifecycle, AnUnpluggedAdapterIsUsedWithinThreeSecondsOfItsReturn) {
    const AdapterIdentity ours{0x0403, 0x6001, "A1"};
    QList<SerialPortEntry> plugged;
    SerialPorts ports{[&plugged] {
                          QStringList names;
                          for (const SerialPortEntry& e : plugged)
                              names << e.name;
                          return names;
                      },
                      [this](const QString&) -> std::unique_ptr<Transport> {
                          auto t = std::make_unique<sim::LoopbackTransport>(
                              ecu, clock, Transport::Kind::Serial);
                          line = t.get();
                          return t;
                      },
                      {},
                      [&plugged] { return plugged; }};
    link = std::make_unique<LinkLifecycle>(program, nullptr, ports);
    program.settings().edit()->CON_Port = "ttyUSB0";
    std::vector<qint64> generalAsked;
    QObject::connect(&ecu, &sim::EcuSimulator::requestReceived, [&](const QByteArray& f) {
        if (f.at(1) == 0x26)
            generalAsked.push_back(clock.nowMs());
    });
    struct Case {
        const char* what;
        bool autoConnect, background;
        int awayMs;
        const char* backAs;
    } cases[] = {
        {"4 s away, same name", true, false, 4000, "ttyUSB0"},
        {"9 s away, same name", false, true, 9000, "ttyUSB0"},
        {"4 s away, another name", true, true, 4000, "ttyUSB3"},
        {"9 s away, another name", true, false, 9000, "ttyUSB3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.settings().edit()->CON_Auto = c.autoConnect;
        program.settings().edit()->CON_BGnd = c.background;
        plugged = {{"ttyUSB0", "FT232R USB UART", ours}};
        link->Link_Start();
        clock.advance(3000);
        ASSERT_TRUE(program.flags().Link_Active);
        shown.clear();
        plugged.clear(); // pulled out
        line->setDisconnected(true);
        clock.advance(c.awayMs);
        EXPECT_FALSE(program.flags().Link_Active);
        EXPECT_EQ(link->stateDetail(), "ttyUSB0 is not present");
        plugged = {{c.backAs, "FT232R USB UART", ours}};
        const qint64 back = clock.nowMs();
        clock.advance(3000);
        const auto asked = std::find_if(generalAsked.begin(), generalAsked.end(),
                                        [back](qint64 t) { return t >= back; });
        ASSERT_NE(asked, generalAsked.end()) << "general data not asked within 3 s";
        EXPECT_LE(*asked - back, 3000);
        EXPECT_TRUE(program.flags().Link_Active);
        // Only the interruption and the success were shown: the retries stayed off the boxes.
        EXPECT_EQ(kinds(), (std::vector<int>{23, 2}));
        link->Link_Stop();
        TestFlags::of(program) = ProgramFlags{};
        clock.advance(5000);
    }
    link.reset(); // before what its ports are listed from
}

TEST_F(Lifecycle, AFailingLineDuringAnAttemptFailsTheAttempt) {
    // Silence keeps the attempt open, so the line can be pulled in the middle of it.
    ecu.setSilent(true);
    link->Link_Start();
    clock.advance(1000);
    ASSERT_TRUE(line);
    line->setDisconnected(true);
    clock.advance(500);
    // The failure comes within 500 ms of the pull and does not wait for the 20 s limit. It is 24
    // and not 23, because this link had never been up.
    EXPECT_EQ(kinds(), (std::vector<int>{22, 24}));
    EXPECT_EQ(link->state(), LinkState::Down);
}

TEST_F(Lifecycle, ShutdownStopsTheLinkAndEveryLaterAttempt) {
    program.settings().edit()->CON_Auto = true;
    portPresent = false;
    link->Link_Start();
    clock.advance(1000);
    link->Link_Shutdown();
    shown.clear();
    const size_t sent = requestTimes.size();
    link->Link_Start(); // a retry that was already queued
    link->Link_Connect();
    clock.advance(30000);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(requestTimes.size(), sent);
    EXPECT_EQ(link->transport(), nullptr);
}

TEST_F(Lifecycle, BluetoothSocketFoundAgainStartsTheScriptOnce) {
    program.settings().edit()->CON_Type = true;
    program.settings().edit()->CON_Addr = "00:11:22:AA:BB:CC";
    link->Link_Start();
    clock.advance(100);
    // The connect step finds its socket again before it has connected.
    link->Link_Connect();
    link->Link_Connect();
    clock.advance(3000);
    EXPECT_TRUE(program.flags().Link_Active);
    EXPECT_EQ(bluetooth->socketsMade, 1);
    EXPECT_EQ(ecu.requestCount(0x21), 1); // one size request: one script
}
