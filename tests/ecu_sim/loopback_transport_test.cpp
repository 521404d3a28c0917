// The in-process line between the program's side and the simulator.

#include "ecu-sim/loopback_transport.h"
#include "sim_fixture.h"

#include <gtest/gtest.h>

using vodash::Transport;
using vodash::sim::LoopbackTransport;
using vodash::sim::SimOptions;

namespace {
// 0x69 + 0x21 + 42 = 0xB4, the same sum rule as for requests.
const QByteArray kSizeAnswer = bytes({0x69, 0x21, 42, 0x00, 0xB4});
}

// Adds a transport on top of the simulator and records what it signals: the chunks received, the
// virtual time of each and the number of failures. Tests act as the program's side of the line.
struct SimLoopback : SimFixture {
    std::unique_ptr<LoopbackTransport> line;
    std::vector<QByteArray> chunks;
    std::vector<qint64> chunkTimes;
    int failures = 0;

    void connectLine(Transport::Kind kind, const SimOptions& options = {}) {
        // The transport is built on *sim, so the simulator has to be started with its options
        // first. Clearing the records lets one test connect several times and count from zero.
        start(options);
        line = std::make_unique<LoopbackTransport>(*sim, scheduler, kind);
        chunks.clear();
        chunkTimes.clear();
        failures = 0;
        QObject::connect(line.get(), &Transport::received, [this](const QByteArray& c) {
            chunks.push_back(c);
            chunkTimes.push_back(scheduler.nowMs());
        });
        QObject::connect(line.get(), &Transport::failed, [this] { ++failures; });
    }
    QByteArray joined() const {
        QByteArray all;
        for (const QByteArray& c : chunks)
            all += c;
        return all;
    }
};

TEST_F(SimLoopback, SerialPushesAnswersInTheChunksAsked) {
    connectLine(Transport::Kind::Serial);
    ASSERT_TRUE(line->open());
    line->setChunkSizes({1, 3});
    ASSERT_TRUE(line->write(kSizeRequest));
    ASSERT_TRUE(line->write(kGeneralRequest));
    EXPECT_TRUE(chunks.empty()) << "nothing arrives inside write()";
    scheduler.advance(0);
    ASSERT_GE(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].size(), 1);
    EXPECT_EQ(chunks[1].size(), 3);
    // The five-byte size answer is cut into 1, 3 and the 1 left over. The sizes don't start again
    // with the next answer, so its first chunk is 3 long and not 1.
    EXPECT_EQ(chunks[3].size(), 3) << "the sizes go on in turn across answers";
    const QByteArray all = joined();
    EXPECT_EQ(all.left(5), kSizeAnswer);
    EXPECT_EQ(all.size(), 5 + 73);
    EXPECT_TRUE(checksumOk(all.mid(5)));
    EXPECT_EQ(line->readAvailable(), QByteArray()) << "a pushed line has nothing to poll";
}

TEST_F(SimLoopback, SerialChunksCanTrickleOverTime) {
    connectLine(Transport::Kind::Serial);
    line->open();
    line->setChunkSizes({2});
    line->setChunkGapMs(10);
    line->write(kSizeRequest);
    // Only the first chunk is due now. Five bytes in twos make 2, 2 and 1, arriving at 0, 10 and
    // 20 ms.
    scheduler.advance(0);
    EXPECT_EQ(chunks, std::vector<QByteArray>{kSizeAnswer.left(2)});
    scheduler.advance(100);
    EXPECT_EQ(joined(), kSizeAnswer);
    EXPECT_EQ(chunkTimes, (std::vector<qint64>{0, 10, 20}));
}

TEST_F(SimLoopback, BluetoothKeepsAnswersUntilPolled) {
    SimOptions o;
    o.bluetoothPrefix = true;
    connectLine(Transport::Kind::Bluetooth, o);
    ASSERT_TRUE(line->open());
    EXPECT_EQ(line->readAvailable(), QByteArray());
    line->write(kSizeRequest);
    line->write(kSizeRequest);
    scheduler.advance(0);
    EXPECT_TRUE(chunks.empty());
    // Both answers have piled up, each with its own prefix byte, and one poll takes them all. The
    // next poll finds the buffer empty.
    EXPECT_EQ(line->readAvailable(), char(0x0F) + kSizeAnswer + char(0x0F) + kSizeAnswer);
    // An empty array means that nothing has come yet; a broken line returns nullopt instead.
    EXPECT_EQ(line->readAvailable(), QByteArray());
}

TEST_F(SimLoopback, ClosedLineNeitherSendsNorDelivers) {
    connectLine(Transport::Kind::Serial);
    // The line was not opened, so the write is refused and the request does not reach the
    // simulator.
    EXPECT_FALSE(line->write(kSizeRequest));
    EXPECT_EQ(sim->totalRequests(), 0);

    SimOptions o;
    o.answerDelayMs = 50;
    connectLine(Transport::Kind::Serial, o);
    line->open();
    line->write(kSizeRequest);
    // Closed while the answer is still 50 ms away. It falls due during the closed time and must
    // not turn up after the line is opened again.
    line->close();
    scheduler.advance(100);
    line->open();
    scheduler.advance(100);
    EXPECT_TRUE(chunks.empty()) << "an answer to a closed line is lost";
}

TEST_F(SimLoopback, FailedWriteIsOneOffAndLeavesTheLineUsable) {
    connectLine(Transport::Kind::Serial);
    line->open();
    line->failNextWrite();
    EXPECT_FALSE(line->write(kSizeRequest));
    // A failed write alone is not a disconnect: the status stays 0, no failure is signalled, and
    // the next write goes through without reopening.
    EXPECT_EQ(line->status(), 0);
    EXPECT_EQ(sim->totalRequests(), 0);
    EXPECT_TRUE(line->write(kSizeRequest));
    scheduler.advance(0);
    EXPECT_EQ(joined(), kSizeAnswer);
    EXPECT_EQ(failures, 0);
}

TEST_F(SimLoopback, DisconnectedLineFailsOnceAndRefusesEverything) {
    for (auto kind : {Transport::Kind::Serial, Transport::Kind::Bluetooth}) {
        connectLine(kind);
        line->open();
        line->setDisconnected(true);
        // Repeated on purpose: the failure is signalled for the change of state, not for each
        // call.
        line->setDisconnected(true);
        EXPECT_EQ(failures, 1);
        EXPECT_NE(line->status(), 0);
        EXPECT_FALSE(line->errorString().isEmpty());
        EXPECT_FALSE(line->write(kSizeRequest));
        // Only the Bluetooth kind is polled for data, so only there does the lost line have to
        // show in readAvailable().
        if (kind == Transport::Kind::Bluetooth) {
            EXPECT_EQ(line->readAvailable(), std::nullopt);
        }
        // Closing and opening does not cure a disconnected line. The status goes back to 0 only
        // with setDisconnected(false), and the line is then opened again before the write.
        line->close();
        EXPECT_FALSE(line->open());
        line->setDisconnected(false);
        EXPECT_EQ(line->status(), 0);
        EXPECT_TRUE(line->open());
        EXPECT_TRUE(line->write(kSizeRequest));
    }
}

TEST_F(SimLoopback, SimulatorDisconnectTakesTheLineDownAfterItsLastAnswer) {
    SimOptions o;
    o.disconnectAfterAnswers = 2;
    connectLine(Transport::Kind::Serial, o);
    line->open();
    // Both requests are written before time moves, so a single advance brings two answers and the
    // disconnect. The second answer must still arrive whole before the line fails.
    line->write(kSizeRequest);
    line->write(kSizeRequest);
    scheduler.advance(0);
    EXPECT_EQ(joined(), kSizeAnswer + kSizeAnswer);
    EXPECT_EQ(failures, 1);
    EXPECT_NE(line->status(), 0);
    EXPECT_FALSE(line->write(kSizeRequest));
}
