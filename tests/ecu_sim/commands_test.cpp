// Commands: mode, configuration writes and the software level sensor's value requests.

#include "sim_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using vodash::sim::SimOptions;

namespace {
// The counter is stored as two little-endian words with the high word first: bytes 60-61 hold the
// upper half, 62-63 the lower. Bytes 01 00 02 00 from 60 on give 0x00010002, or 65538. The quint8
// casts keep a byte of 0x80 or more from being sign-extended into the higher bits.
quint32 injectorCount(const QByteArray& g) {
    return quint32(quint8(g[61])) << 24 | quint32(quint8(g[60])) << 16 |
           quint32(quint8(g[63])) << 8 | quint8(g[62]);
}
// The state sits in the upper half of byte 59 and is returned unshifted, which is why the tests
// compare with 16, 32, 64 and 128. The two lowest bits of that byte belong to the level reading.
int levelState(const QByteArray& g) {
    return quint8(g[59]) & 0xF0;
}
} // namespace

using SimCommands = SimFixture;

TEST_F(SimCommands, EachCommandIsAcknowledgedWithThreeBytes) {
    // An acknowledgement is the start byte, the command repeated and their sum: 0x69 + 0x23 =
    // 0x8C. The order of the four requests matters, because the write at the end is answered only
    // thanks to the enable just before it.
    EXPECT_EQ(ask(modeRequest(4)), bytes({0x69, 0x23, 0x8C}));
    EXPECT_EQ(ask(valueRequest(2)), bytes({0x69, 0x24, 0x8D}));
    EXPECT_EQ(ask(kWriteEnable), bytes({0x69, 0x25, 0x8E}));
    EXPECT_EQ(ask(writeRequest(68, 0, 0)), bytes({0x69, 0x2F, 0x98}));
}

TEST_F(SimCommands, ModeRequestSetsTheModeByteOfTheGeneralData) {
    struct Case {
        int requested, reported;
    };
    // Starting from gas (4): valid modes are taken, anything else leaves the mode alone.
    const Case cases[] = {{1, 1}, {2, 2}, {4, 4}, {0, 4}, {3, 4}, {7, 4}};
    for (const Case& c : cases) {
        // A fresh simulator starts in mode 1, so the request for 4 that follows gives a refused
        // mode something other than the initial value to leave in place.
        start();
        ask(modeRequest(4));
        EXPECT_EQ(ask(modeRequest(c.requested)), bytes({0x69, 0x23, 0x8C}));
        EXPECT_EQ(quint8(general()[2]), c.reported) << "requested " << c.requested;
        EXPECT_EQ(sim->mode(), c.reported);
    }
}

TEST_F(SimCommands, WriteLandsAtTwiceTheAddressLess128AndNowhereElse) {
    struct Case {
        int address, d1, d2;
        int at;
        int first, second; // answer bytes at, at + 1
    };
    // The index is address * 2 - 128: 68 gives 8, 93 gives 58, 131 gives 134. Address 94 is the
    // odd one out, as its two bytes are swapped on the way into the configuration.
    const Case cases[] = {
        {68, 0x42, 0x01, 8, 0x42, 0x01},  // switch bytes 3 and 4
        {93, 5, 1, 58, 5, 1},             // level sensor type and options
        {70, 0xB8, 0x0B, 12, 0xB8, 0x0B}, // engine speed constant 3000
        {131, 0x11, 0x22, 134, 0x11, 0x22},
        {134, 0x02, 0x00, 140, 0x02, 0x00}, // the last whole pair of a 140-byte configuration
        {94, 0x14, 0xF5, 60, 0xF5, 0x14},   // the reference: sent high byte first, kept LE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        start();
        const QByteArray before = config();
        write(c.address, c.d1, c.d2);
        QByteArray after = config();
        EXPECT_EQ(quint8(after[c.at]), c.first);
        EXPECT_EQ(quint8(after[c.at + 1]), c.second);
        // Putting the old pair back into the copy leaves the checksum as the only byte that may
        // still differ. It is cut off for the comparison and verified separately on a new answer.
        after[c.at] = before[c.at];
        after[c.at + 1] = before[c.at + 1];
        EXPECT_EQ(after.chopped(1), before.chopped(1)) << "other bytes changed";
        EXPECT_TRUE(checksumOk(config()));
    }
    start();
    write(94, 0x14, 0xF5);
    EXPECT_EQ(word(config(), 60), 0x14F5);
}

TEST_F(SimCommands, WriteOutsideTheConfigurationIsAcknowledgedAndIgnored) {
    const QByteArray before = config();
    // By the same formula, 0 and 63 fall below the answer, 64 hits bytes 0 and 1, which are the
    // frame header, and 135 gives 142, just past the last pair at 140. The write helper is used so
    // that a missing enable can't be the reason nothing changes.
    for (int address : {0, 63, 64, 135, 255}) {
        write(address, 0xAA, 0xBB);
        EXPECT_EQ(config(), before) << address;
    }
}

TEST_F(SimCommands, WriteNeedsItsOwnWriteEnable) {
    const QByteArray before = config();
    EXPECT_EQ(ask(writeRequest(68, 0x42, 0x01)), QByteArray()) << "no enable: no answer";
    // An enable with the wrong key gets the same acknowledgement as a correct one. The sender
    // finds out only when the write that follows stays unanswered.
    EXPECT_EQ(ask(request({0x69, 0x25, 0x25, 0x07})), bytes({0x69, 0x25, 0x8E}));
    EXPECT_EQ(ask(writeRequest(68, 0x42, 0x01)), QByteArray()) << "wrong key: no answer";
    EXPECT_EQ(config(), before);
    // Both refused writes are counted, since the counter covers requests received and not requests
    // carried out.
    EXPECT_EQ(sim->requestCount(0x2F), 2);

    ask(kWriteEnable);
    ask(kWriteEnable); // a repeated enable (after a lost answer) is still one enable
    EXPECT_EQ(ask(writeRequest(68, 0x42, 0x01)), bytes({0x69, 0x2F, 0x98}));
    EXPECT_EQ(ask(writeRequest(68, 0x00, 0x00)), QByteArray()) << "the enable was used up";
    EXPECT_EQ(quint8(config()[8]), 0x42);
}

TEST_F(SimCommands, TheAnswerAfterAStoredWriteReportsDataSaved) {
    // Bit 0x08 of byte 4 is reported once. Every general() call here is a request of its own, so
    // the first one after the write sees the bit and the next finds it cleared; an extra call in
    // between would use it up.
    EXPECT_EQ(general()[4] & 0x08, 0);
    write(68, 0x02, 0x00);
    EXPECT_EQ(general()[4] & 0x08, 0x08);
    EXPECT_EQ(general()[4] & 0x08, 0);
}

// The states run 0 (physical sensor), 16 (waiting), 32 (measuring the reference), 64 (reference
// taken) and 128 (working), and installing a physical sensor leads back to 0. Value request 2
// moves from 16 to 32 and from 64 to 128, while the step from 32 to 64 takes value request 2 and
// the return to gas.
TEST_F(SimCommands, SoftwareLevelSensorWalksThroughItsStatesAndCountsOnGasOnly) {
    SimOptions o;
    o.fuelUseScale = 100000; // hours of injector time in a few answers
    start(o);
    ask(modeRequest(4));
    EXPECT_EQ(levelState(general()), 0) << "a physical sensor is fitted";

    write(93, 5, 0); // install the software sensor
    QByteArray g = general();
    EXPECT_EQ(levelState(g), 16);
    EXPECT_EQ(quint8(g[58]), 0);
    EXPECT_EQ(quint8(g[59]) & 0x03, 0) << "no physical reading with the software sensor";
    EXPECT_EQ(injectorCount(g), 0u) << "waiting: not counting";

    ask(valueRequest(2));
    quint32 last = 0;
    for (int i = 0; i < 20; ++i) {
        g = general();
        ASSERT_EQ(levelState(g), 32);
        EXPECT_GT(injectorCount(g), last);
        last = injectorCount(g);
    }
    EXPECT_EQ(last, sim->levelSensor().count());
    // The count must pass 16777216 before the top byte is non-zero; below that, a mistake in the
    // place of that byte would go unnoticed.
    EXPECT_GT(last, 1u << 24) << "all four counter bytes in use";

    ask(modeRequest(1));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(injectorCount(general()), last) << "on diesel nothing is counted";

    // Leaving the reference measurement stores what was counted as the reference.
    ask(valueRequest(2));
    // Back on gas, where the counter would run if the state allowed it, so an unchanged count
    // shows that the state itself stops it.
    ask(modeRequest(4));
    g = general();
    EXPECT_EQ(levelState(g), 64);
    EXPECT_EQ(injectorCount(g), last) << "reference taken: not counting";
    // One count stands for 32 microseconds of injector time, turned into hours and then into units
    // of the stored reference. A count of 16777216 is 536.87 s or 0.14913 h, which gives a
    // reference of 8.
    const int reference = int(std::lround(last * 32e-6 / 3600 / 0.01864135));
    EXPECT_EQ(word(config(), 60), reference);

    ask(valueRequest(2)); // working: counting the used part from zero
    g = general();
    EXPECT_EQ(levelState(g), 128);
    EXPECT_GT(injectorCount(g), 0u);
    EXPECT_LT(injectorCount(g), last);

    ask(valueRequest(4)); // clear the count
    // Read from the sensor directly: a general() request here would run the engine on and, still
    // on gas, add to the count that was just cleared.
    EXPECT_EQ(sim->levelSensor().count(), 0u);
    ask(valueRequest(2));
    ask(modeRequest(1));
    g = general();
    EXPECT_EQ(levelState(g), 128) << "working is the last state";
    EXPECT_EQ(injectorCount(g), 0u);

    write(93, 2, 0); // back to a physical sensor
    g = general();
    EXPECT_EQ(levelState(g), 0);
    // The physical reading has ten bits, the low eight in byte 58 and the top two in the lowest
    // bits of byte 59. 0x10 and 1 make 0x110, or 272.
    EXPECT_GT(quint8(g[58]) | (quint8(g[59]) & 3) << 8, 0);
}
