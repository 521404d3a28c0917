// The program's side of the conversation against the controller simulator, in virtual time.
#include "core/manual_scheduler.h"
#include "ecu-sim/ecu_simulator.h"
#include "ecu-sim/loopback_transport.h"
#include "fakes/fake_transport.h"
#include "fakes/recording_host.h"
#include "features/device_state.h"
#include "settings/settings_store.h"
#include "test_support.h"
#include "transport/bluetooth_receiver.h"

#include <gtest/gtest.h>

using namespace vodash;
using namespace vodash::test;

namespace {

struct Conversing : ::testing::Test {
    ManualScheduler clock;
    ProgramFlags flags;
    SettingsStore settings;
    const STS_Record& sts = settings.sts();
    DeviceState device;
    RecordingHost host{flags};
    Conversation conversation{clock, flags, settings, device, host, "/nonexistent/vodash.dat"};
    std::unique_ptr<sim::EcuSimulator> ecu;
    std::unique_ptr<sim::LoopbackTransport> line;
    std::unique_ptr<BluetoothReceiver> socket; // a Bluetooth line as the engine hears it
    std::vector<QByteArray> requests;          // every frame the controller received
    std::vector<qint64> requestTimes;

    void connect(sim::SimOptions options = {}, Transport::Kind kind = Transport::Kind::Serial) {
        host.conversation = &conversation;
        ecu = std::make_unique<sim::EcuSimulator>(clock, options);
        line = std::make_unique<sim::LoopbackTransport>(*ecu, clock, kind);
        line->open();
        // Hooked up before Connect_Start, so that the very first request is recorded too.
        QObject::connect(ecu.get(), &sim::EcuSimulator::requestReceived,
                         [this](const QByteArray& f) {
                             requests.push_back(f);
                             requestTimes.push_back(clock.nowMs());
                         });
        if (kind == Transport::Kind::Bluetooth) {
            // Here the conversation talks to the receiver wrapped around the line, not to the line
            // itself.
            socket = std::make_unique<BluetoothReceiver>(clock, *line);
            conversation.Connect_Start(socket.get());
        } else {
            conversation.Connect_Start(line.get());
        }
    }
    // The command bytes of the requests seen so far.
    QByteArray commands() const {
        QByteArray out;
        for (const QByteArray& f : requests)
            out.append(f.at(1));
        return out;
    }
    void runUntilPolling() {
        // Waits at most 200 steps of 10 ms, two seconds. If the link does not come up the loop
        // just ends, and the caller's own checks have to notice.
        for (int i = 0; i < 200 && !flags.Link_Active; ++i)
            clock.advance(10);
        clock.advance(500); // configuration read and the first polls
    }
};

} // namespace

TEST_F(Conversing, ConnectScriptAsksInOrderWithExactBytesThenPolls) {
    connect();
    clock.advance(2000);
    ASSERT_GE(requests.size(), 8u);
    // The order is length, identity, car number and configuration, then polling with identity and
    // general data. The last byte is the sum of the others, cut to 8 bits: 0x69 + 3 * 0x21 = 0xCC.
    const QByteArray expected[] = {
        bytesOf({0x69, 0x21, 0x21, 0x21, 0xCC}), bytesOf({0x69, 0x22, 0x22, 0x22, 0xCF}),
        bytesOf({0x69, 0x2D, 0x08, 0x08, 0xA6}), bytesOf({0x69, 0x27, 0x27, 0x27, 0xDE}),
        bytesOf({0x69, 0x22, 0x22, 0x22, 0xCF}), bytesOf({0x69, 0x26, 0x26, 0x26, 0xDB}),
    };
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(requests[i], expected[i]) << "request " << i;
    EXPECT_TRUE(flags.Link_Active);
    EXPECT_EQ(device.Config.ECU_Name, "VO-DUAL SIM");
    EXPECT_EQ(device.Config.CAR_Numder, "SIM 001");
    EXPECT_EQ(device.Firmware_Number, 431);
    EXPECT_EQ(device.General_Length, 70);
    EXPECT_EQ(device.Config_Length, 140);
    EXPECT_FALSE(host.decodedStatus.empty());
    EXPECT_GT(device.Channels[1].Value, 0);
    EXPECT_LT(device.Channels[1].Value, 8000);
    // Each request leaves 60 ms after the answer before it.
    for (size_t i = 1; i < requestTimes.size(); ++i)
        EXPECT_EQ(requestTimes[i] - requestTimes[i - 1], 60) << "request " << i;
}

TEST_F(Conversing, QueuedCommandIsServedRightAfterTheGeneralDataAnswer) {
    sim::SimOptions o;
    o.answerDelayMs = 20; // a window in which general data is outstanding
    connect(o);
    runUntilPolling();
    const FrameEngine& e = conversation.engine();
    // Steps of 1 ms stop the clock while the general data request is still unanswered; a longer
    // step could jump over the 20 ms window. The assertion after the loop catches a search that
    // ran out.
    for (int i = 0; i < 1000 && !(e.Answer_Wait && e.TX_Sent[1] == 0x26); ++i)
        clock.advance(1);
    ASSERT_TRUE(e.Answer_Wait && e.TX_Sent[1] == 0x26);
    const size_t at = requests.size();
    conversation.queue().RC_Queue_Add(2);
    conversation.queue().RC_Queue_Add(2); // twice: still once
    clock.advance(400);
    ASSERT_GE(requests.size(), at + 3);
    // Command 2 asks for the next mode, here 4, and goes ahead of the usual identity and general
    // data, which then carry on in their normal order.
    EXPECT_EQ(requests[at], bytesOf({0x69, 0x23, 0x00, 0x04, 0x90}));
    EXPECT_EQ(requests[at + 1].at(1), 0x22);
    EXPECT_EQ(requests[at + 2].at(1), 0x26);
    EXPECT_EQ(ecu->mode(), 4);
    clock.advance(300);
    EXPECT_EQ(device.ECU_Mode, 4); // the controller reports gas in its next general data
    EXPECT_EQ(commands().count(char(0x23)), 1);
}

TEST_F(Conversing, CommandEightWritesTheLevelSensorAndCalculatorSettings) {
    connect();
    runUntilPolling();
    // The simulator must start with other settings, or the checks at the end would hold without
    // any write.
    ASSERT_NE(device.Config.GLS_Type, 5);
    ASSERT_FALSE(device.Config.Switch_byte_3 & 0x40);
    requests.clear();
    conversation.queue().RC_Queue_Add(8);
    clock.advance(3000);
    // 201 holds: 53 (prepare), '%', '/' to address 93; 203 holds: 55, '%', '/' to address 68;
    // then identity, general data; the sensor waits for its reference (202), so 54 and '$' 2.
    const QByteArray c = commands();
    // 0x25 is the percent sign that opens each write. Polling frames may still come before the
    // first one, so the sequence is compared from there.
    const qsizetype start = c.indexOf(char(0x25));
    ASSERT_GE(start, 0);
    EXPECT_EQ(c.mid(start, 7), QByteArray("%/%/\"&$"));
    const QByteArray& firstWrite = requests[size_t(start + 1)];
    // The type and the options share one write, so the options have to go out again with the value
    // they already had.
    EXPECT_EQ(firstWrite.mid(0, 5), bytesOf({0x69, 0x2F, 93, 5, device.Config.GLS_Options}));
    EXPECT_EQ(quint8(requests[size_t(start + 3)].at(2)), 68);
    EXPECT_EQ(ecu->levelSensor().state(), 32);
    // Action 45: stage 14 two seconds later has the configuration read again (command 7).
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "Event_Add 14 2000"),
              host.calls.end());
    // The test queues the second reading itself. The new type and switch bit show in device.Config
    // only after the configuration has been read again.
    conversation.queue().RC_Queue_Add(7);
    clock.advance(1000);
    EXPECT_GE(commands().count(char(0x27)), 1);
    EXPECT_EQ(device.Config.GLS_Type, 5);
    EXPECT_TRUE(device.Config.Switch_byte_3 & 0x40);
}

TEST_F(Conversing, WriteThatTimesOutRunsItsWriteEnableAgain) {
    connect();
    runUntilPolling();
    device.WR_Address = 68;
    device.WR_Data1 = 0x40;
    device.WR_Data2 = 0;
    requests.clear();
    conversation.queue().RC_Queue_Add(5);
    // The controller misses the first write and hears again what comes after it.
    bool missed = false;
    QObject::connect(ecu.get(), &sim::EcuSimulator::requestReceived, [&](const QByteArray& f) {
        // At the first write this turns the controller silent; at the next request missed is
        // already true, so it answers again. Setting missed before this line would leave the first
        // write answered.
        ecu->setSilent(!missed && f.at(1) == 0x2F);
        missed = missed || f.at(1) == 0x2F;
    });
    clock.advance(3000);
    const QByteArray c = commands();
    // The write is not simply repeated: the percent frame before it goes out once more, then the
    // write, and after that polling resumes.
    EXPECT_TRUE(c.mid(c.indexOf('%')).startsWith("%/%/\"&")) << c.toHex().toStdString();
    EXPECT_EQ(ecu->configuration().byte(8), 0x40);
}

TEST_F(Conversing, SilentControllerGetsTenResendsThenTheLinkIsInterrupted) {
    for (auto kind : {Transport::Kind::Serial, Transport::Kind::Bluetooth}) {
        SCOPED_TRACE(kind == Transport::Kind::Serial ? "serial" : "bluetooth");
        // Link_Active has to be cleared, or runUntilPolling would stop waiting at once in the
        // second round.
        flags = ProgramFlags{};
        requests.clear();
        requestTimes.clear();
        host.messages.clear();
        connect({}, kind);
        runUntilPolling();
        ecu->setSilent(true);
        const size_t before = requests.size();
        clock.advance(10000);
        // The frames counted since the silence began include the first unanswered request, which
        // is not a resend, hence the 1 taken off.
        const size_t resends = requests.size() - before - 1;
        EXPECT_EQ(resends, kind == Transport::Kind::Serial ? 10u : 1u);
        // A serial line is tried ten times, 300 ms apart, and Bluetooth once after 500 ms. Ten
        // seconds cover both, so a resend too many would be counted as well.
        const int gap = kind == Transport::Kind::Serial ? 300 : 500;
        for (size_t i = before + 1; i < requests.size(); ++i) {
            EXPECT_EQ(requests[i], requests[before]);
            EXPECT_EQ(requestTimes[i] - requestTimes[i - 1], gap);
        }
        EXPECT_EQ(host.messages, std::vector<QString>{"MSG_Connect_Interrupt 23"});
        EXPECT_TRUE(flags.Link_Interrupted);
        EXPECT_FALSE(flags.Link_Active);
        conversation.stop();
    }
}

TEST_F(Conversing, BadChecksumsNoiseAndSplitAnswersAreSurvived) {
    sim::SimOptions o;
    o.badChecksumEvery = 7;
    o.noiseEvery = 3;
    connect(o);
    // Set after connect, which creates the line. Answers now arrive in small pieces that do not
    // match frame borders.
    line->setChunkSizes({1, 2, 5, 3});
    clock.advance(20000);
    EXPECT_TRUE(flags.Link_Active);
    EXPECT_GT(host.decodedStatus.size(), 20u);
    // Single bad answers must be made good by resends, without coming to the message about an
    // interrupted link.
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Conversing, FloodOfGarbageDoesNotBreakTheLink) {
    connect();
    runUntilPolling();
    const size_t decoded = host.decodedStatus.size();
    // 0x69 is the byte that starts every frame, so each of these bytes looks like a new beginning.
    // The engine has to get past them and find the real answers that follow.
    line->received(QByteArray(100000, char(0x69))); // a babbling line
    clock.advance(5000);
    EXPECT_TRUE(flags.Link_Active);
    EXPECT_GT(host.decodedStatus.size(), decoded + 5);
}

// The recorder and the oscilloscope take an answer's values as soon as it is decoded: the gas
// level must already be the one that answer reports, not the one of the answer before.
TEST_F(Conversing, TheGasLevelIsTheAnswersOwnWhenItsValuesAreTaken) {
    // A tank at 60 percent reads 100 + 8 * 60 = 580, between 450 and 600, and gives level 60. At
    // 30 percent the reading is 340 and the level 45; at 5 percent it is 140, below the first
    // threshold, and the level 15.
    struct Case {
        int sensorType;
        int tankPercent;
        qint32 level;
    };
    // Thresholds 180, 300, 450, 600, 750 over a reading of 100 + 8 per percent.
    for (const Case c : {Case{2, 60, 60}, Case{2, 30, 45}, Case{2, 5, 15}, Case{1, 30, 100}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.sensorType << ", tank " << c.tankPercent);
        device = DeviceState{};
        // The starting value differs from the expected level in every case, so a level taken
        // before the answer's own was worked out would show up.
        device.Channels[15].Value = c.sensorType == 1 ? 0 : 100;
        std::vector<qint32> taken;
        host.decoded = [&] { taken.push_back(device.Channels[15].Value); };
        sim::SimOptions options;
        options.levelSensorType = c.sensorType;
        options.tankPercent = c.tankPercent;
        connect(options);
        runUntilPolling();
        ASSERT_FALSE(taken.empty());
        // Only the first value tells: later answers would look right even if the level lagged one
        // answer behind.
        EXPECT_EQ(taken.front(), c.level);
        conversation.stop();
        // The callback refers to the local taken, so it has to go before that vector does.
        host.decoded = nullptr;
        flags = ProgramFlags{};
    }
}
