// What the controller answers to each read request, byte for byte.

#include "sim_fixture.h"

#include <gtest/gtest.h>

using vodash::sim::SimOptions;

using SimAnswers = SimFixture;

TEST_F(SimAnswers, SizeAnswerAnnouncesTheIdentityDataLength) {
    // The last byte is the low byte of the sum of all bytes before it: 0x69 + 0x21 + 42 = 0xB4,
    // and with 60 in place of 42 it is 0xC6. No options are given before this request, so 42 is
    // the length announced by default.
    EXPECT_EQ(ask(kSizeRequest), bytes({0x69, 0x21, 42, 0x00, 0xB4}));
    SimOptions o;
    o.identLength = 60;
    start(o);
    EXPECT_EQ(ask(kSizeRequest), bytes({0x69, 0x21, 60, 0x00, 0xC6}));
}

TEST_F(SimAnswers, IdentityCarriesLevelNameDateVersionCountersAndLengths) {
    SimOptions o;
    o.softwareLevel = 14;
    o.name = "TEST ECU";
    o.date = "2024.01.31";
    o.version = "4.31";
    o.gasMinutes = 300;
    o.dieselMinutes = 70000;
    o.identLength = 39;
    o.generalLength = 66;
    o.configLength = 139;
    start(o);
    const QByteArray a = ask(kIdentityRequest);
    // Each text has a fixed width: the name is padded with spaces to 16 bytes, the date takes 10
    // and the version 4. The minute counters are three bytes, high byte first: 300 is 00 01 2C and
    // 70000 is 01 11 70. The general and configuration lengths close the data at indexes 39 and
    // 40.
    const QByteArray expected = bytes({0x69, 0x22, 14}) + "TEST ECU        " + "2024.01.31" +
                                "4.31" + bytes({0x00, 0x01, 0x2C, 0x01, 0x11, 0x70, 66, 139});
    // An announced length leaves out the two leading bytes and the checksum, hence the + 3.
    ASSERT_EQ(a.size(), 39 + 3);
    EXPECT_EQ(a.left(a.size() - 1), expected);
    EXPECT_TRUE(checksumOk(a));

    // The name is cut at 16 bytes so that the date and all after it keep their places.
    o.name = "A NAME LONGER THAN SIXTEEN";
    start(o);
    EXPECT_EQ(ask(kIdentityRequest).mid(3, 16), QByteArray("A NAME LONGER TH"));
}

TEST_F(SimAnswers, CarNumberIsEightBytesZeroPaddedOrErasedWhenNone) {
    struct Case {
        QString car;
        QByteArray answer;
    };
    // The number field is eight bytes whatever the input: a short one is filled with zeros, a
    // ninth character is dropped, and an empty one reads as eight 0xFF. The checksum still wraps
    // at a byte: the 0xFF row sums to 0x88E and ends in 0x8E.
    const Case cases[] = {
        {"AB12", bytes({0x69, 0x2D, 'A', 'B', '1', '2', 0, 0, 0, 0, 0x7C})},
        {"", bytes({0x69, 0x2D, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x8E})},
        {"TOOLONG123", QByteArray("\x69\x2DTOOLONG1") + char(0xE9)},
    };
    for (const Case& c : cases) {
        SimOptions o;
        o.car = c.car;
        start(o);
        const QByteArray a = ask(kCarRequest);
        EXPECT_EQ(a, c.answer) << c.car.toStdString();
        EXPECT_TRUE(checksumOk(a));
    }
}

TEST_F(SimAnswers, ConfigurationCarriesTheFieldsWhereTheProgramReadsThem) {
    SimOptions o;
    o.levelSensorType = 5;
    start(o);
    const QByteArray c = config();
    // Stops the test on a short answer, since the checks below index up to byte 140. Those indexes
    // count from the start of the answer, so the data begin at 2.
    ASSERT_EQ(c.size(), 140 + 3);
    EXPECT_TRUE(checksumOk(c));
    EXPECT_EQ(c.left(2), bytes({0x69, 0x27}));
    EXPECT_EQ(word(c, 12) * 1000, 6000000); // engine speed constant, stored / 1000
    EXPECT_EQ(quint8(c[6]) & 0x80, 0);      // engine speed from the period, not pulses
    EXPECT_GT(quint8(c[16]), 0);            // a divider for pulse mode all the same
    EXPECT_EQ(quint8(c[58]), 5);            // sensor type from the options
    EXPECT_EQ(word(c, 60), 0);              // no reference yet
    // Five words, at 62 to 70, are compared in neighbouring pairs; equal thresholds fail too.
    for (int k = 62; k < 70; k += 2)
        EXPECT_LT(word(c, k), word(c, k + 2)) << "level thresholds rise, at " << k;
    // Pressure scaling of firmware 4.31: factor at 4 and 74, offsets in sign and magnitude.
    EXPECT_EQ(word(c, 4), 128);
    EXPECT_EQ(word(c, 74), 128);
    // The top bit is the sign and the rest the magnitude, not two's complement: 102 * 128 = 13056,
    // so the word is 0xB300, meaning -13056.
    EXPECT_EQ(word(c, 72), 0x8000 | 102 * 128);
    EXPECT_EQ(word(c, 76), 0x8000 | 102 * 128);
    EXPECT_EQ(quint8(c[134]), 0x84); // vehicle speed on throttle input 3
    EXPECT_EQ(quint8(c[140]), 0);
}

TEST_F(SimAnswers, EveryAnswerHasTheLengthItsAnnouncementPromises) {
    struct Case {
        // The first three are the lengths asked for, the last three those the simulator must
        // settle on. The ceiling of 252 leaves room for the three bytes around the data: 252 + 3 =
        // 255.
        int ident, general, config;
        int expectIdent, expectGeneral, expectConfig;
    };
    const Case cases[] = {
        {42, 70, 140, 42, 70, 140},     {39, 66, 139, 39, 66, 139}, {120, 200, 252, 120, 200, 252},
        {10, 10, 10, 39, 66, 139},      // raised until every field the program reads fits
        {300, 300, 300, 252, 252, 252}, // no answer can be longer than 255 bytes
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ident);
        SimOptions o;
        o.identLength = k.ident;
        o.generalLength = k.general;
        o.configLength = k.config;
        start(o);
        // The connect conversation: size, identity, car number, configuration; then data.
        const QByteArray size = ask(kSizeRequest);
        ASSERT_EQ(size.size(), 5);
        const int identLength = quint8(size[2]);
        EXPECT_EQ(identLength, k.expectIdent);
        const QByteArray ident = ask(kIdentityRequest);
        // Must hold before bytes 39 and 40 are read; the smallest identity, 39 + 3 bytes, ends
        // with its checksum at 41.
        ASSERT_EQ(ident.size(), identLength + 3);
        EXPECT_EQ(quint8(ident[39]), k.expectGeneral);
        EXPECT_EQ(quint8(ident[40]), k.expectConfig);
        const QByteArray car = ask(kCarRequest);
        const QByteArray conf = config();
        const QByteArray gen = general();
        EXPECT_EQ(car.size(), 11);
        // Compared with the length the identity announced, not with the table; the cast keeps
        // lengths above 127 from turning negative where char is signed.
        EXPECT_EQ(conf.size(), quint8(ident[40]) + 3);
        EXPECT_EQ(gen.size(), quint8(ident[39]) + 3);
        for (const QByteArray& a : {size, ident, car, conf, gen}) {
            EXPECT_TRUE(checksumOk(a)) << ::testing::PrintToString(a);
            EXPECT_EQ(a[0], char(0x69));
        }
        EXPECT_EQ(gen[1], char(0x26));
        EXPECT_EQ(conf[1], char(0x27));
    }
}
