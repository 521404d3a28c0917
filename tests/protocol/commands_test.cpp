#include "core/manual_scheduler.h"
#include "fakes/fake_transport.h"
#include "fakes/recording_host.h"
#include "features/device_state.h"
#include "settings/settings_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vodash;
using namespace vodash::test;

namespace {

// A conversation whose controller is the test: each request is answered by hand.
struct AnswerFixture : ::testing::Test {
    ManualScheduler clock;
    ProgramFlags flags;
    SettingsStore settings;
    const STS_Record& sts = settings.sts();
    DeviceState device;
    RecordingHost host{flags};
    Conversation conversation{clock, flags, settings, device, host, "/nonexistent/vodash.dat"};
    FakeTransport line;

    void SetUp() override { host.conversation = &conversation; }

    // The request that went out last (after its 60 ms).
    QByteArray sent() {
        // The last frame is returned even if nothing new went out in these 60 ms, so a test that
        // expects silence has to compare the number of writes instead.
        clock.advance(60);
        return line.writes.isEmpty() ? QByteArray() : line.writes.last();
    }
    void reply(quint8 command, const QByteArray& data) {
        line.arrive(withChecksum(bytesOf({0x69, command}) + data));
    }
    // Identity data: level, name, date, version, counters and the two lengths.
    static QByteArray identity(int level, const QByteArray& version, int gasMinutes,
                               int generalLength = 66, int configLength = 139) {
        QByteArray d;
        // With the start byte and the command in front, the level is answer byte 2, the name 3 to
        // 18, the date 19 to 28, the version 29 to 32, the counters 33 to 38 and the lengths 39
        // and 40: 39 data bytes in all.
        d.append(char(level));
        d.append(QByteArray("  Test ECU      ").left(16));
        d.append(QByteArray("2021.06.10"));
        d.append(version.left(4));
        // The counter takes three bytes, high byte first: 300 minutes are 0x00, 0x01, 0x2C.
        d.append(char(gasMinutes >> 16)).append(char(gasMinutes >> 8)).append(char(gasMinutes));
        d.append(char(0)).append(char(0x01)).append(char(0x2C)); // 300 minutes on diesel
        d.append(char(generalLength)).append(char(configLength));
        return d;
    }
    // Runs the connect script up to the car number request.
    void connectToCarNumber(int level = 14, const QByteArray& version = "4.31") {
        conversation.Connect_Start(&line);
        ASSERT_EQ(sent(), withChecksum(bytesOf({0x69, 0x21, 0x21, 0x21})));
        reply(0x21, bytesOf({39, 0})); // identity data: bytes 2 to 40
        ASSERT_EQ(sent(), withChecksum(bytesOf({0x69, 0x22, 0x22, 0x22})));
        ASSERT_EQ(device.Ident_Length, 39);
        // 39 data bytes plus start byte, command and checksum.
        ASSERT_EQ(conversation.engine().RX_Expected, 42);
        // The car number request is now due but not yet sent; the caller lets it out with sent().
        reply(0x22, identity(level, version, 300));
    }
    // Indexes count from the start of the whole answer, so 2 is taken off for the start byte and
    // the command: index 134 lands at d[132].
    QByteArray config(std::initializer_list<std::pair<int, int>> bytes) {
        QByteArray d(137, 0); // answer bytes 2..138
        d.resize(139);
        for (auto [index, value] : bytes)
            d[index - 2] = char(value);
        return d;
    }
};

} // namespace

TEST_F(AnswerFixture, SizeAnnouncementSetsTheIdentityLength) {
    conversation.Connect_Start(&line);
    sent();
    reply(0x21, bytesOf({60, 0}));
    // The expected length changes only as the identity request goes out: 60 announced bytes and 3
    // around them.
    sent();
    EXPECT_EQ(conversation.engine().RX_Expected, 63);
}

TEST_F(AnswerFixture, IdentityAnswerDuringConnect) {
    connectToCarNumber();
    EXPECT_EQ(device.Config.ECU_Name, "Test ECU");
    EXPECT_EQ(device.Config.ECU_Date, "2021.06.10");
    EXPECT_EQ(device.Config.ECU_Version, "4.31");
    EXPECT_EQ(device.Firmware_Number, 431);
    EXPECT_EQ(device.Config.ECU_Gas, 300);
    // The channels hold hundredths of an hour: 300 minutes are 5 hours, so 500.
    EXPECT_EQ(device.Channels[23].Value, 500);
    EXPECT_EQ(device.Channels[24].Value, 500);
    EXPECT_EQ(device.General_Length, 66);
    EXPECT_EQ(device.Config_Length, 139);
    EXPECT_EQ(sent(), withChecksum(bytesOf({0x69, 0x2D, 0x08, 0x08})));
}

TEST_F(AnswerFixture, UnsupportedSoftwareLevelStopsTheConversation) {
    for (int level : {9, 10, 18, 19}) {
        ProgramFlags f;
        DeviceState d;
        RecordingHost h{f};
        Conversation c{clock, f, settings, d, h, "/nonexistent"};
        h.conversation = &c;
        FakeTransport t;
        c.Connect_Start(&t);
        clock.advance(60);
        t.arrive(withChecksum(bytesOf({0x69, 0x21, 39, 0})));
        clock.advance(60);
        t.arrive(withChecksum(bytesOf({0x69, 0x22}) + identity(level, "4.31", 0)));
        clock.advance(1000);
        const bool supported = level >= 10 && level <= 18;
        if (supported) {
            ASSERT_GE(t.writes.size(), 3) << "level " << level;
            EXPECT_EQ(t.writes[2].at(1), 0x2D) << "level " << level;
        } else {
            EXPECT_EQ(t.writes.size(), 2) << "level " << level; // nothing after the identity
        }
        EXPECT_EQ(h.messages.empty(), supported) << "level " << level;
        if (!supported) {
            EXPECT_EQ(h.messages[0], "MSG_Old_Version 20");
        }
    }
}

TEST_F(AnswerFixture, CarNumberStopsAtItsFirstEmptyByte) {
    struct Case {
        QByteArray data;
        QString number;
    };
    // 0x00 and 0xFF both end the number, even as its first byte. Spaces around what is left are
    // trimmed, and a number that fills all eight bytes needs no end mark.
    const Case cases[] = {
        {bytesOf({0x41, 0x42, 0x43, 0x00, 0x44, 0x45, 0x46, 0x47}), "ABC"},
        {bytesOf({0xFF, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47}), ""},
        {bytesOf({0x20, 0x58, 0x31, 0x20, 0xFF, 0x45, 0x46, 0x47}), "X1"},
        {QByteArray("AB123CDE"), "AB123CDE"},
    };
    for (const Case& c : cases) {
        flags = ProgramFlags{};
        connectToCarNumber();
        sent();
        reply(0x2D, c.data);
        EXPECT_EQ(device.Config.CAR_Numder, c.number);
        EXPECT_EQ(host.calls.back(), "Link_Up");
        EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "IND_Identity"),
                  host.calls.end());
        conversation.stop();
        // sent() returns the last write, so frames of this round must not stay behind for the
        // next.
        line.writes.clear();
    }
}

TEST_F(AnswerFixture, ConfigurationFollowsTheFirmwareGeneration) {
    for (const char* version : {"4.30", "4.31"}) {
        flags = ProgramFlags{};
        connectToCarNumber(14, version);
        sent();
        reply(0x2D, QByteArray("CAR00001"));
        EXPECT_EQ(sent(), withChecksum(bytesOf({0x69, 0x27, 0x27, 0x27})));
        // Pairs are low byte first here. Bytes 12 and 13 give 0x1770 = 6000, stored times 1000; 60
        // and 61 give 0x14F5 = 5365; 72 and 73 give 0x8005, which is -5 as sign and magnitude.
        reply(0x27, config({{4, 0x00},
                            {5, 0x01},
                            {6, 0x80},
                            {8, 0x40},
                            {12, 0x70},
                            {13, 0x17},
                            {16, 3},
                            {58, 5},
                            {59, 1},
                            {60, 0xF5},
                            {61, 0x14},
                            {62, 100},
                            {72, 0x05},
                            {73, 0x80},
                            {74, 0x00},
                            {75, 0x02},
                            {76, 0x10},
                            {134, 0xB1},
                            {140, 0x0A}}));
        const Config_Record& c = device.Config;
        // Both versions get the same bytes. Version 4.30 must leave the offset and factor fields
        // at 0 although bytes 72 to 76 are filled.
        if (QByteArray(version) == "4.30") {
            EXPECT_EQ(c.Pressure_1_Bar, 256);
            EXPECT_EQ(c.PS_PressVap_Offset, 0);
            EXPECT_EQ(c.PS_PressColl_Fac, 0);
        } else {
            EXPECT_EQ(c.PS_PressVap_Fac, 256);
            EXPECT_EQ(c.PS_PressVap_Offset, -5);
            EXPECT_EQ(c.PS_PressColl_Fac, 512);
            EXPECT_EQ(c.PS_PressColl_Offset, 16);
        }
        EXPECT_EQ(c.Switch_byte_1, 0x80);
        EXPECT_EQ(c.Switch_byte_3, 0x40);
        EXPECT_EQ(c.RPM_Source, 6000000);
        EXPECT_EQ(c.RPM_Div, 3);
        EXPECT_EQ(c.GLS_Type, 5);
        EXPECT_EQ(c.GLS_Options, 1);
        EXPECT_EQ(c.SWL_Etalon, 5365);
        EXPECT_EQ(c.GLS_Position[1], 100);
        EXPECT_EQ(c.Cut_Off_Flags, 0xB1);
        EXPECT_EQ(c.Gas_TPS_Factor, 1);
        EXPECT_EQ(c.CNP_Diesel_R5_In, 2);
        EXPECT_EQ(host.calls.back(), "Config_Changed");
        // Polling starts: identity and counters, then general data.
        EXPECT_EQ(sent(), withChecksum(bytesOf({0x69, 0x22, 0x22, 0x22})));
        conversation.stop();
        // Without this, values decoded for one version could satisfy the checks of the other.
        device = DeviceState{};
    }
}

TEST_F(AnswerFixture, ModeRequestCyclesThroughTheModes) {
    struct Case {
        int mode;
        int sent;
    };
    // The request carries the mode that follows the current one: 1 leads to 2, 2 to 4, and 4 back
    // to 1.
    for (Case c : {Case{1, 2}, Case{2, 4}, Case{4, 1}}) {
        device.ECU_Mode = quint8(c.mode);
        conversation.engine().setTransport(&line);
        conversation.commands().Request_Build(10);
        EXPECT_EQ(sent(), withChecksum(bytesOf({0x69, 0x23, 0x00, c.sent})));
    }
    // From a mode outside the cycle nothing goes out, least of all the last frame's byte.
    for (int mode : {0, 3, 8}) {
        device.ECU_Mode = quint8(mode);
        conversation.stop(); // no resend of the request before
        const qsizetype before = line.writes.size();
        // The build still returns true when it sends nothing, so its result does not tell whether
        // a frame went out.
        EXPECT_TRUE(conversation.commands().Request_Build(10));
        clock.advance(1000);
        EXPECT_EQ(line.writes.size(), before) << "mode " << mode;
    }
}

TEST_F(AnswerFixture, ValueAndWriteRequestsCarryTheirValues) {
    conversation.engine().setTransport(&line);
    device.SET_Value = 0x0102;
    // The value goes out high byte first, unlike the pairs in the configuration answer.
    conversation.commands().Request_Build(22);
    EXPECT_EQ(sent(), withChecksum(bytesOf({0x69, 0x24, 0x01, 0x02})));
    device.WR_Address = 94;
    device.WR_Data1 = 0x14;
    device.WR_Data2 = 0xF5;
    conversation.commands().Request_Build(23);
    EXPECT_EQ(sent(), withChecksum(bytesOf({0x69, 0x2F, 94, 0x14, 0xF5})));
    // A write is answered without data: start byte, command and checksum only.
    EXPECT_EQ(conversation.engine().RX_Expected, 3);
}

TEST(SignedMagnitude, SignBitMakesItNegative) {
    // Bit 15 is the sign and the other 15 bits the size, so 0x8005 is -5, where two's complement
    // would give -32763. A sign bit alone is still 0.
    EXPECT_EQ(Commands::signedMagnitude(0x8005), -5);
    EXPECT_EQ(Commands::signedMagnitude(0x0005), 5);
    EXPECT_EQ(Commands::signedMagnitude(0x8000), 0);
    // The point is dropped and the digits are joined. Text that is too short or does not start
    // with a digit gives 0, not a partial number such as 43.
    EXPECT_EQ(Commands::firmwareNumber("4.31"), 431);
    EXPECT_EQ(Commands::firmwareNumber("x.31"), 0);
    EXPECT_EQ(Commands::firmwareNumber("4.3"), 0);
}
