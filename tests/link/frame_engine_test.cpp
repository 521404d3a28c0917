/*
 * Drives a FrameEngine by hand: a ManualScheduler moves the time, fake transports record what is
 * written and feed bytes in, and a recording host notes what the engine asks for. A test picks a
 * transport, builds a request, advances 60 ms so that it leaves, then lets an answer arrive or the
 * time-out pass. An answer must echo the command and carry the right byte sum before it is
 * dispatched. As time moves only by advance, limits can be checked to the millisecond. The last
 * tests check serial port names and a failed open without the engine.
 */
#include "core/manual_scheduler.h"
#include "fakes/fake_transport.h"
#include "link/frame_engine.h"
#include "test_support.h"
#include "transport/bluetooth_receiver.h"
#include "transport/serial_transport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vodash;
using namespace vodash::test;

namespace {

// Keeps the calls in the order they came, so that a test can check what follows Link_Stop. Answers
// and progress are kept apart, so calls can stay empty even after answers were taken.
struct RecordingHost : FrameHost {
    std::vector<QString> calls;
    std::vector<quint8> dispatched;
    int progress = -1;
    // Both hooks run inside the engine's own call, so a test can build the next request there,
    // before the engine has returned.
    std::function<void(quint8)> onDispatch;
    std::function<void(int)> onBack;

    void Answer_Dispatch(quint8 c) override {
        dispatched.push_back(c);
        if (onDispatch)
            onDispatch(c);
    }
    void Script_Stop_Set() override {}
    void Script_Back(int n) override {
        calls.push_back("Script_Back " + QString::number(n));
        if (onBack)
            onBack(n);
    }
    // As the link lifecycle does: stopping the link ends a pending reconnection or discovery.
    ProgramFlags* flags = nullptr;
    void Link_Stop() override {
        calls.push_back("Link_Stop");
        if (flags)
            flags->Reconnect_Pending = flags->Discovery_Pending = false;
    }
    void Link_Start() override { calls.push_back("Link_Start"); }
    void Link_Interrupted_Show() override { calls.push_back("Interrupted"); }
    void Event_Add(Stage stage, int delay) override {
        calls.push_back(QString("Event_Add %1 %2").arg(int(stage)).arg(delay));
    }
    void ComPort_Error() override { calls.push_back("ComPort_Error"); }
    void Exchange_Progress(int v) override { progress = v; }
};

struct EngineFixture : ::testing::Test {
    ManualScheduler clock;
    ProgramFlags flags;
    RecordingHost host;
    // Members are built in the order declared, so clock, flags and host must stand above the
    // engine that is given them, as bt must above btLine.
    FrameEngine engine{clock, flags, host};
    FakeTransport serial{Transport::Kind::Serial};
    FakeTransport bt{Transport::Kind::Bluetooth};
    BluetoothReceiver btLine{clock, bt}; // the socket as the engine hears it

    // Builds a 5-byte request and an answer length, as a request builder would.
    void build(quint8 command, quint8 p1, quint8 p2, int dataBytes) {
        // Four bytes are set but TX_Length is 5, as it counts the checksum too. Frame_Finish comes
        // last: the 60 ms before the send run from it.
        engine.TX_Frame = {0x69, command, p1, p2};
        engine.TX_Length = 5;
        engine.expectData(dataBytes);
        engine.Frame_Finish();
    }
    // Start byte, echoed command, data, checksum: n data bytes give n + 3 in all, the length
    // expectData(n) makes the engine wait for.
    static QByteArray answer(quint8 command, QByteArray data = {}) {
        return withChecksum(bytesOf({0x69, command}) + data);
    }
};

} // namespace

TEST_F(EngineFixture, RequestLeavesSixtyMillisecondsAfterItWasBuiltWithItsChecksum) {
    engine.setTransport(&serial);
    build(0x26, 0x26, 0x26, 10);
    clock.advance(59);
    EXPECT_TRUE(serial.writes.isEmpty());
    clock.advance(1);
    ASSERT_EQ(serial.writes.size(), 1);
    // The checksum is the low byte of the sum: 0x69 + 3 * 0x26 = 0xDB.
    EXPECT_EQ(serial.writes[0], bytesOf({0x69, 0x26, 0x26, 0x26, 0xDB}));
    EXPECT_TRUE(engine.Answer_Wait);
    EXPECT_EQ(host.progress, 0);
}

TEST_F(EngineFixture, AcknowledgementChecksumDecidesWhetherItIsTaken) {
    engine.setTransport(&serial);
    auto buildWrite = [this] {
        engine.TX_Frame = {0x69, 0x2F, 1, 2, 3};
        engine.TX_Length = 6;
        engine.expectData(0);
        engine.Frame_Finish();
    };
    host.onBack = [&](int) { buildWrite(); }; // the script builds the write again
    buildWrite();
    clock.advance(60);
    // 0x69 + 0x2F = 0x98, so this answer has the right start, echo and length and fails by its sum
    // alone.
    serial.arrive(bytesOf({0x69, 0x2F, 0x99}));
    EXPECT_TRUE(host.dispatched.empty());
    // The engine does not resend a write itself: after 300 ms it calls Script_Back, whose hook
    // builds the frame anew, and that leaves 60 ms later.
    clock.advance(300 + 60); // not taken: timed out and sent again
    ASSERT_EQ(serial.writes.size(), 2);
    serial.arrive(bytesOf({0x69, 0x2F, 0x98}));
    EXPECT_EQ(host.dispatched, std::vector<quint8>{0x2F});
    EXPECT_EQ(host.progress, FrameEngine::kProgressMax);
}

TEST_F(EngineFixture, AnswerSplitAtEveryBoundaryIsTaken) {
    const QByteArray full = answer(0x21, bytesOf({60, 7}));
    // The first and last cuts make one chunk empty, so an arrival of no bytes must change nothing.
    for (int cut = 0; cut <= full.size(); ++cut) {
        host.dispatched.clear();
        engine.setTransport(&serial);
        build(0x21, 0x21, 0x21, 2);
        clock.advance(60);
        serial.arrive(full.left(cut));
        serial.arrive(full.mid(cut));
        EXPECT_EQ(host.dispatched, std::vector<quint8>{0x21}) << "cut at " << cut;
    }
}

TEST_F(EngineFixture, TheLineIsToldHowMuchOfAnAnswerIsStillToCome) {
    engine.setTransport(&serial);
    build(0x21, 0x21, 0x21, 10); // 13 bytes in all
    clock.advance(60);
    const QByteArray full = answer(0x21, QByteArray(10, 1));
    serial.arrive(full.left(1));
    serial.arrive(full.mid(1, 4));
    serial.arrive(full.mid(5));
    EXPECT_EQ(serial.awaited, (QList<int>{12, 8})); // nothing once the answer is complete
    EXPECT_EQ(host.dispatched, std::vector<quint8>{0x21});
    serial.arrive(bytesOf({0x00})); // after a taken answer nothing is awaited
    EXPECT_EQ(serial.awaited.size(), 2);
}

TEST_F(EngineFixture, BytesTrailingATakenAnswerDoNotDispatchItAgain) {
    engine.setTransport(&serial);
    // Building inside the dispatch starts a wait for 3 bytes again, the length of the answer just
    // taken. A stray byte must not make that old answer count for the new request.
    host.onDispatch = [this](quint8) { build(0x25, 0x25, 0x06, 0); }; // next request, same length
    build(0x25, 0x25, 0x06, 0);
    clock.advance(60);
    serial.arrive(answer(0x25));
    serial.arrive(bytesOf({0x00}));
    EXPECT_EQ(host.dispatched.size(), 1u);
}

TEST_F(EngineFixture, WrongEchoOrChecksumIsNotTaken) {
    engine.setTransport(&serial);
    // Each entry has the full 5 bytes, so it is refused for its content and not for being short.
    // The last should end in 0x69 + 0x21 + 1 + 2 = 0x8D.
    const QByteArray bad[] = {
        withChecksum(bytesOf({0x68, 0x21, 1, 2})), // wrong start
        withChecksum(bytesOf({0x69, 0x22, 1, 2})), // another command's answer
        bytesOf({0x69, 0x21, 1, 2, 0}),            // checksum off
    };
    for (const QByteArray& b : bad) {
        build(0x21, 0x21, 0x21, 2);
        clock.advance(60);
        serial.arrive(b);
        EXPECT_TRUE(host.dispatched.empty()) << b.toHex().toStdString();
    }
}

TEST_F(EngineFixture, AnswerAfterNoiseIsFoundWhereverTheChunksEnd) {
    // The data repeat the start and the echo, so the answer is 69 21 69 21 14: a search that skips
    // its true start could take its middle for a beginning.
    const QByteArray full = answer(0x21, bytesOf({0x69, 0x21}));
    struct Case {
        const char* what;
        QByteArray junk;
    } cases[] = {
        {"junk bytes", bytesOf({0x00, 0xFF, 0x13})},
        {"start byte alone", bytesOf({0x69, 0x69, 0x13})},
        {"start of another answer", bytesOf({0x69, 0x22, 0x05})},
        {"the echo with a wrong sum", bytesOf({0x69, 0x21, 0x01, 0x02, 0x00})},
        {"the echo cut short", bytesOf({0x69, 0x21, 0x07})},
    };
    // No time passes between the chunks, so the answer must be found without a resend. With the
    // echo cut short, the first five bytes are 69 21 07 69 21; their sum 0xFA does not match the
    // last one, and the search must go on from the later 0x69 among those same bytes instead of
    // dropping them.
    for (const Case& c : cases) {
        const QByteArray stream = c.junk + full;
        for (int cut = 0; cut <= stream.size(); ++cut) {
            host.dispatched.clear();
            engine.setTransport(&serial);
            build(0x21, 0x21, 0x21, 2);
            clock.advance(60);
            serial.arrive(stream.left(cut));
            serial.arrive(stream.mid(cut));
            ASSERT_EQ(host.dispatched, std::vector<quint8>{0x21}) << c.what << ", cut at " << cut;
            // The data the dispatcher reads are the answer's, from the buffer's start.
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(engine.RX_Buffer.data()), 5), full)
                << c.what << ", cut at " << cut;
        }
    }
}

// Noise every 20 ms never leaves 300 ms of silence, and bad answers push the time-out back, so a
// separate limit has to end the link.
TEST_F(EngineFixture, ALineOfNoiseInterruptsAnActiveLinkAfterTheNoAnswerLimit) {
    flags.Link_Active = true;
    engine.setTransport(&serial);
    host.onDispatch = [this](quint8) { build(0x26, 0x26, 0x26, 10); };
    build(0x26, 0x26, 0x26, 10);
    clock.advance(60);
    serial.arrive(answer(0x26, QByteArray(10, 1)));
    const qint64 answered = clock.nowMs();
    clock.advance(60); // the next request goes out and the line turns to noise
    ASSERT_EQ(serial.writes.size(), 2);
    const qint64 sent = clock.nowMs();
    qint64 interrupted = -1;
    for (int i = 0; i < 500 && interrupted < 0; ++i) {
        serial.arrive(bytesOf(
            {0x55, 0x13, 0x69, 0x00, 0xAA, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09}));
        clock.advance(20);
        if (!host.calls.empty())
            interrupted = clock.nowMs();
    }
    EXPECT_EQ(host.calls, (std::vector<QString>{"Link_Stop", "Interrupted"}));
    // The bounds allow the limit to run from the last answer or from the send 60 ms later. The
    // extra 20 ms are one step of the loop.
    EXPECT_GE(interrupted - answered, FrameEngine::kNoAnswerLimitMs);
    EXPECT_LE(interrupted - sent, FrameEngine::kNoAnswerLimitMs + 20);
}

TEST_F(EngineFixture, BadAnswerOnAnActiveSerialLinkPushesTheTimeOutBack) {
    flags.Link_Active = true;
    engine.setTransport(&serial);
    build(0x21, 0x21, 0x21, 2);
    clock.advance(60); // sent at 60: time-out due at 360
    clock.advance(200);
    serial.arrive(bytesOf({0x69, 0x21, 1, 2, 0})); // at 260: due again at 560
    // The first time-out, at 360, passes within this step; had it stayed in force, a second write
    // would show here.
    clock.advance(299);
    EXPECT_EQ(serial.writes.size(), 1);
    clock.advance(1);
    EXPECT_EQ(serial.writes.size(), 2);
}

TEST_F(EngineFixture, ActiveSerialLinkResendsTenTimesEveryThreeHundredMillisecondsThenGivesUp) {
    flags.Link_Active = true;
    engine.setTransport(&serial);
    build(0x26, 0x26, 0x26, 10);
    clock.advance(60);
    std::vector<qint64> sendTimes{clock.nowMs()};
    // Sends fall at 60, 360 and so on up to 3060 ms, and the time-out at 3360 gives up instead of
    // sending. The 20 rounds only bound the loop.
    for (int i = 0; i < 20 && host.calls.empty(); ++i) {
        const int before = int(serial.writes.size());
        clock.advance(300);
        if (serial.writes.size() > before)
            sendTimes.push_back(clock.nowMs());
    }
    ASSERT_EQ(sendTimes.size(), 11u); // the first send and ten resends
    for (size_t i = 1; i < sendTimes.size(); ++i)
        EXPECT_EQ(sendTimes[i] - sendTimes[i - 1], 300);
    EXPECT_EQ(host.calls, (std::vector<QString>{"Link_Stop", "Interrupted"}));
    clock.advance(5000);
    EXPECT_EQ(serial.writes.size(), 11);
}

TEST_F(EngineFixture, ActiveBluetoothLinkResendsOnceAfterHalfASecond) {
    flags.Link_Active = true;
    // Bluetooth waits 500 ms and gives up at the second time-out: sends at 60 and 560, the end at
    // 1060. Writes are counted on bt, beneath the receiver the engine was given.
    engine.setTransport(&btLine);
    build(0x26, 0x26, 0x26, 10);
    clock.advance(60);
    clock.advance(499);
    EXPECT_EQ(bt.writes.size(), 1);
    clock.advance(1);
    EXPECT_EQ(bt.writes.size(), 2);
    clock.advance(500);
    EXPECT_EQ(bt.writes.size(), 2);
    EXPECT_EQ(host.calls, (std::vector<QString>{"Link_Stop", "Interrupted"}));
}

TEST_F(EngineFixture, ConnectingLinkRetriesWithoutEnd) {
    engine.setTransport(&serial);
    build(0x21, 0x21, 0x21, 2);
    // Link_Active is false, so the limit of ten resends does not apply: sends at 60, 360 and so on
    // up to 15060 make 51.
    clock.advance(60 + 300 * 50);
    EXPECT_EQ(serial.writes.size(), 51);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(EngineFixture, BluetoothDropsLeadingFillersButKeepsThemInsideTheAnswer) {
    engine.setTransport(&btLine);
    build(0x21, 0x21, 0x21, 2);
    clock.advance(60);
    const QByteArray withFiller = answer(0x21, bytesOf({0x0F, 0x0F}));
    // The answer is cut between its two 0x0F data bytes, so the second chunk starts with a filler
    // value. Dropping must have ended once the answer began, or that byte would be lost.
    bt.arrive(bytesOf({0x0F, 0x0F, 0x0F}) + withFiller.left(3));
    clock.advance(1);
    EXPECT_TRUE(host.dispatched.empty());
    bt.arrive(withFiller.mid(3));
    clock.advance(1);
    ASSERT_EQ(host.dispatched, std::vector<quint8>{0x21});
    EXPECT_EQ(engine.RX_Buffer[2], 0x0F);
    EXPECT_EQ(engine.RX_Buffer[3], 0x0F);
}

TEST_F(EngineFixture, BytesBeforeASendAreDiscarded) {
    engine.setTransport(&serial);
    build(0x21, 0x21, 0x21, 2);
    serial.arrive(bytesOf({0x69, 0x21})); // stray bytes while nothing was sent
    clock.advance(60);
    serial.arrive(answer(0x21, bytesOf({1, 2})));
    EXPECT_EQ(host.dispatched, std::vector<quint8>{0x21});
}

TEST_F(EngineFixture, FloodOfBytesIsHeldWithinTheBufferAndTheNextAnswerStillChecks) {
    engine.setTransport(&serial);
    // 252 + 3 = 255 is the longest answer the engine waits for, so this leaves no room to spare in
    // the count.
    build(0x22, 0x22, 0x22, 252); // expects 255 bytes
    clock.advance(60);
    serial.arrive(QByteArray(5000, char(0x55)));
    EXPECT_LE(engine.RX_Count, 255);
    EXPECT_TRUE(host.dispatched.empty());
    clock.advance(300); // time-out, resend, buffer emptied
    serial.arrive(answer(0x22, QByteArray(252, char(0x11))));
    EXPECT_EQ(host.dispatched, std::vector<quint8>{0x22});
}

TEST_F(EngineFixture, OverlongAnnouncedLengthNeverWraps) {
    // 253 + 3 = 256 would be 0 in a single byte, so it is held at 255. -7 + 3 = -4 is raised to 3,
    // the length of an answer without data.
    engine.expectData(253);
    EXPECT_EQ(engine.RX_Expected, 255);
    engine.expectData(-7);
    EXPECT_EQ(engine.RX_Expected, 3);
}

TEST_F(EngineFixture, WriteTimingOutStepsBackToItsWriteEnable) {
    engine.setTransport(&serial);
    engine.TX_Frame = {0x69, 0x2F, 1, 2, 3};
    engine.TX_Length = 6;
    engine.expectData(0);
    engine.Frame_Finish();
    clock.advance(60 + 300);
    // A write asks the script for two steps back, to reach the write enable before it; the write
    // enable 0x25 asks for one, to be built again itself.
    EXPECT_EQ(host.calls, std::vector<QString>{"Script_Back 2"});
    host.calls.clear();
    build(0x25, 0x25, 0x06, 0);
    clock.advance(60 + 300);
    EXPECT_EQ(host.calls, std::vector<QString>{"Script_Back 1"});
}

TEST_F(EngineFixture, WriteEnableAnswerDoesNotClearTheTimeOutCount) {
    flags.Link_Active = true;
    engine.setTransport(&serial);
    engine.Timeout_Count = 4;
    build(0x25, 0x25, 0x06, 0);
    clock.advance(60);
    serial.arrive(answer(0x25));
    // A write that times out sends the script back to 0x25, which may be answered every time. If
    // that answer cleared the count, a write that keeps failing would never reach the limit.
    EXPECT_EQ(engine.Timeout_Count, 4);
    build(0x26, 0x26, 0x26, 0);
    clock.advance(60);
    serial.arrive(answer(0x26));
    EXPECT_EQ(engine.Timeout_Count, 0);
}

TEST_F(EngineFixture, PendingReconnectOrDiscoveryActsAtTheNextAnswer) {
    // Link_Stop now clears both flags, so the engine must settle which one was pending before
    // calling it, or the step that follows would be lost.
    host.flags = &flags;
    engine.setTransport(&serial);
    flags.Reconnect_Pending = true;
    build(0x21, 0x21, 0x21, 2);
    clock.advance(60);
    serial.arrive(answer(0x21, bytesOf({1, 2})));
    EXPECT_EQ(host.calls, (std::vector<QString>{"Link_Stop", "Link_Start"}));
    host.calls.clear();
    flags.Discovery_Pending = true;
    build(0x21, 0x21, 0x21, 2);
    clock.advance(60);
    serial.arrive(answer(0x21, bytesOf({1, 2})));
    EXPECT_EQ(host.calls, (std::vector<QString>{"Link_Stop", "Event_Add 9 100"}));
    EXPECT_FALSE(flags.Reconnect_Pending || flags.Discovery_Pending);
}

TEST_F(EngineFixture, FailingPortReportsAndRetriesTheSameFrame) {
    engine.setTransport(&serial);
    serial.statusCode = 5;
    build(0x21, 0x21, 0x21, 2);
    clock.advance(60);
    EXPECT_EQ(host.calls, std::vector<QString>{"ComPort_Error"});
    serial.statusCode = 0;
    // The failed attempt is not among the writes. The retry comes after 60 ms, not after the 300
    // ms time-out.
    clock.advance(60);
    EXPECT_EQ(serial.writes.size(), 1);
    EXPECT_EQ(serial.writes[0].at(1), 0x21);
}

TEST(SerialPorts, ListNamesAndPresence) {
    EXPECT_EQ(ComPort_Filter({"ttyS0", "rfcomm0", "ttyUSB0", "rfcomm1"}),
              QStringList({"ttyS0", "ttyUSB0"}));
    // A bare name is matched against the list whatever its letter case; a path is looked up on the
    // file system, so an empty list will do.
    EXPECT_TRUE(ComPort_Present("ttyusb0", {"ttyS0", "ttyUSB0"}));
    EXPECT_FALSE(ComPort_Present("ttyUSB1", {"ttyS0", "ttyUSB0"}));
    EXPECT_TRUE(ComPort_Present("/dev/null", {})); // a device path that exists
    EXPECT_FALSE(ComPort_Present("/dev/no-such-port", {}));
    // Without the listing, as each connection attempt asks.
    EXPECT_TRUE(ComPort_Exists("/dev/null"));
    EXPECT_FALSE(ComPort_Exists("/dev/no-such-port"));
    EXPECT_TRUE(ComPort_Exists("null")); // a device of /dev by its bare name
    EXPECT_TRUE(ComPort_Exists("NULL")); // letter case ignored, as in the listing
    EXPECT_FALSE(ComPort_Exists("no-such-port"));
    EXPECT_FALSE(ComPort_Exists("rfcomm0")); // Bluetooth's serial ports are not offered
    EXPECT_FALSE(ComPort_Exists(""));
}

TEST(SerialPorts, MissingDeviceFailsToOpenWithItsStatus) {
    SerialTransport port("/dev/no-such-port");
    EXPECT_FALSE(port.open());
    EXPECT_EQ(port.status(), ComPort_OpenFailed);
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.write("x"));
}
