// The simulator's line at 9600 baud, 8N1: ten bit times per byte, 1.0417 ms each byte.

#include "core/manual_scheduler.h"
#include "ecu-sim/line_pacer.h"

#include <gtest/gtest.h>

#include <vector>

using vodash::ManualScheduler;
using vodash::sim::LinePacer;

namespace {

struct Line : ::testing::Test {
    ManualScheduler clock;
    QByteArray arrived;
    std::vector<qint64> arrivedAt; // per byte
    LinePacer line{clock, LinePacer::kControllerBaud, [this](const QByteArray& b) {
                       arrived += b;
                       arrivedAt.insert(arrivedAt.end(), size_t(b.size()), clock.nowMs());
                   }};
};

} // namespace

TEST_F(Line, AnAnswerCrossesOneByteEveryTenBitTimes) {
    const QByteArray general(73, 'g'); // 70 data bytes, header and checksum
    line.send(general);
    EXPECT_TRUE(arrived.isEmpty()) << "nothing before the first stop bit";
    EXPECT_EQ(line.busyMs(), 77); // 73 x 1.0417 = 76.04 ms
    // Byte k has crossed at ceil(k x 1.0417 ms), on the millisecond clock of the scheduler.
    struct Step {
        qint64 atMs;
        int bytes;
    };
    for (const Step s : {Step{1, 0}, Step{2, 1}, Step{3, 2}, Step{25, 24}, Step{26, 24},
                         Step{27, 25}, Step{76, 72}, Step{77, 73}, Step{200, 73}}) {
        clock.advance(s.atMs - clock.nowMs());
        EXPECT_EQ(arrived.size(), s.bytes) << "at " << s.atMs << " ms";
    }
    EXPECT_EQ(arrived, general);
    EXPECT_EQ(line.busyMs(), 0);
}

TEST_F(Line, BytesSentWhileOthersCrossFollowWithoutAGapAndAnIdleLineStartsAfresh) {
    line.send(QByteArray(10, 'a')); // crossed at 10.42 ms
    clock.advance(5);
    line.send(QByteArray(5, 'b')); // behind the first: bytes 11 to 15, the last at 15.63 ms
    clock.advance(10);
    EXPECT_EQ(arrived.size(), 14);
    clock.advance(1);
    EXPECT_EQ(arrived, QByteArray(10, 'a') + QByteArray(5, 'b'));
    EXPECT_EQ(arrivedAt.back(), 16);

    clock.advance(984); // idle at 1000 ms
    line.send("xyz");
    clock.advance(3);
    EXPECT_FALSE(arrived.endsWith("xyz"));
    clock.advance(1);
    EXPECT_TRUE(arrived.endsWith("xyz"));
    EXPECT_EQ(arrivedAt.back(), 1004) << "3 bytes take 3.13 ms from the moment they are sent";
}

TEST_F(Line, ClearedBytesNeverCross) {
    line.send(QByteArray(20, 'c'));
    clock.advance(10);
    line.clear();
    clock.advance(100);
    EXPECT_EQ(arrived.size(), 9);
    EXPECT_EQ(line.busyMs(), 0);
}

TEST(UnpacedLine, HandsBytesOverAtOnce) {
    ManualScheduler clock;
    QByteArray arrived;
    LinePacer line(clock, 0, [&](const QByteArray& b) { arrived += b; });
    line.send(QByteArray(73, 'g'));
    EXPECT_EQ(arrived.size(), 73);
    EXPECT_EQ(line.busyMs(), 0);
}
