#include "core/manual_scheduler.h"
#include "core/program_flags.h"
#include "data/channels.h"
#include "features/device_state.h"
#include "features/gls.h"
#include "protocol/general_decode.h"
#include "protocol/temperature_table.h"
#include "settings/language.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace vodash;

namespace {

// A general-data answer of 70 bytes built field by field.
struct Answer {
    // The bytes after the first two start at 0, so a field that a case does not set is read as 0.
    std::array<quint8, 70> b{0x69, 0x26};
    // Keeps the low 8 bits of v and returns the answer itself, so settings can be chained. k is
    // not checked and must be 0 to 69.
    Answer& byte(int k, int v) {
        b[size_t(k)] = quint8(v);
        return *this;
    }
    // Low byte first: word(24, 3000) puts 0xB8 in byte 24 and 0x0B in byte 25, as 3000 is 0x0BB8.
    // k can be 68 at most, because byte k + 1 is written too.
    Answer& word(int k, int v) { return byte(k, v & 0xFF).byte(k + 1, (v >> 8) & 0xFF); }
};

struct DecodeFixture : ::testing::Test {
    QTemporaryDir dir;
    ManualScheduler clock;
    ProgramFlags flags;
    SettingsStore settings;
    const STS_Record& sts = settings.sts();
    DeviceState d;
    std::vector<QString> reports;
    TemperatureTable temperatures{clock, dir.path() + "/vodash.dat",
                                  [this](const QString& t) { reports.push_back(t); }};
    GeneralDecoder decoder{d, settings, flags, temperatures};

    void decode(const Answer& a) { decoder.General_Decode(a.b.data(), int(a.b.size())); }
    // Writes the table as bare 16-bit values, low byte first, with no header; a value's place in
    // the list is its index. The file is closed when f goes out of scope, so the whole content is
    // on disk before the next decode.
    void writeTable(std::initializer_list<qint16> values) {
        QFile f(dir.path() + "/vodash.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (qint16 v : values) {
            const char le[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
            f.write(le, 2);
        }
    }
};

} // namespace

TEST_F(DecodeFixture, WorkedExamplesOfTheChannelFormulas) {
    struct Case {
        const char* what;
        std::function<void(DeviceState&, Answer&)> setup;
        int channel;
        qint32 expected;
    };
    const std::vector<Case> cases{
        {"injection time on gas",
         [](DeviceState&, Answer& a) {
             a.byte(2, 4).byte(3, 0b0101).word(8, 2000).word(12, 2200).word(10, 9999);
         },
         5, 210},
        {"injection time on diesel",
         [](DeviceState&, Answer& a) { a.byte(2, 1).byte(3, 0b0101).word(8, 2000).word(12, 2200); },
         5, 0},
        {"throttle full", [](DeviceState&, Answer& a) { a.word(46, 1023); }, 2, 500},
        {"throttle half", [](DeviceState&, Answer& a) { a.word(48, 512); }, 3, 250},
        {"engine speed from the period",
         [](DeviceState& d, Answer& a) {
             d.Config.RPM_Source = 6000000;
             a.word(24, 3000);
         },
         1, 2000},
        {"engine speed: no period",
         [](DeviceState& d, Answer& a) {
             d.Config.RPM_Source = 6000000;
             a.word(24, 0xFFFF);
         },
         1, 0},
        {"engine speed from pulses",
         [](DeviceState& d, Answer& a) {
             d.Config.Switch_byte_1 = 0x80;
             d.Config.RPM_Div = 3;
             a.word(24, 10);
         },
         1, 2000},
        {"engine speed without divider",
         [](DeviceState& d, Answer& a) {
             d.Config.Switch_byte_1 = 0x80;
             a.word(24, 10);
         },
         1, 0},
        {"gas consumption in tenths", [](DeviceState&, Answer& a) { a.byte(67, 0x85); }, 17, 5},
        {"gas consumption in units", [](DeviceState&, Answer& a) { a.byte(67, 0x05); }, 17, 50},
        {"pressure with sensor factor",
         [](DeviceState& d, Answer& a) {
             d.Firmware_Number = 431;
             d.Config.PS_PressVap_Fac = 256;
             d.Config.PS_PressVap_Offset = -512;
             a.word(36, 300);
         },
         10, 298},
        {"negative pressure shows 0",
         [](DeviceState& d, Answer& a) {
             d.Firmware_Number = 431;
             d.Config.PS_PressVap_Fac = 256;
             d.Config.PS_PressVap_Offset = -512;
             a.word(36, 1);
         },
         10, 0},
        {"no pressure reading",
         [](DeviceState& d, Answer& a) {
             d.Firmware_Number = 431;
             d.Config.PS_PressColl_Fac = 256;
             d.Config.PS_PressColl_Offset = 5000;
             a.word(38, 0);
         },
         11, 0},
        {"pressure of older firmware",
         [](DeviceState& d, Answer& a) {
             d.Firmware_Number = 430;
             d.Config.Pressure_1_Bar = 100;
             a.word(38, 0x0400 | 100); // bits above the 10-bit reading are dropped
         },
         11, 576},
        {"differential pressure",
         [](DeviceState& d, Answer& a) {
             d.Firmware_Number = 431;
             d.Config.PS_PressVap_Fac = 256;
             d.Config.PS_PressColl_Fac = 256;
             a.word(36, 300).word(38, 100);
         },
         12, 200},
        {"battery", [](DeviceState&, Answer& a) { a.word(40, 0xFC00 | 700); }, 13, 1400},
        {"detonation", [](DeviceState&, Answer& a) { a.word(42, 1023); }, 14, 500},
        {"thermocouple", [](DeviceState&, Answer& a) { a.word(34, 818); }, 8, 1000},
        {"speed from throttle 2",
         [](DeviceState& d, Answer& a) {
             d.Config.Cut_Off_Flags = 0x80;
             d.Config.Gas_TPS_Factor = 2;
             a.word(48, 1023);
         },
         22, 250},
        {"diesel share on diesel", [](DeviceState&, Answer& a) { a.byte(2, 1); }, 16, 100},
        {"diesel share with nothing consumed",
         [](DeviceState&, Answer& a) {
             // x = -1 * 150 / 300 = -0.5 gives Q = trunc(-5 + 5) = 0, and no gas either.
             a.byte(2, 4).word(44, 307);
         },
         16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d = DeviceState{};
        flags.Link_Active = true;
        settings.edit().sts() = STS_Record{};
        settings.edit()->FCC_Consump = -1;
        Answer a;
        c.setup(d, a);
        decode(a);
        EXPECT_EQ(d.Channels[c.channel].Value, c.expected);
    }
}

TEST_F(DecodeFixture, ConsumptionAndCostsFollowTheMode) {
    flags.Link_Active = true;
    settings.edit()->FCC_Consump = 70; // 7.0 l/100 km at 100 km/h...
    settings.edit()->FCC_Speed = 300;  // ... with 3.00 V on the auxiliary input
    settings.edit()->FCC_CostD = 110;
    settings.edit()->FCC_CostG = 60;
    Answer gas;
    gas.byte(2, 4).word(44, 614).byte(67, 0x85); // aux 3.00 V, gas 0.5
    decode(gas);
    // x = 70 * 300 / 300 = 70; Q = trunc(70 * 10 + 5) = 705
    EXPECT_EQ(d.Aux_Volt, 300);
    EXPECT_EQ(d.Channels[19].Value, 705);
    EXPECT_EQ(d.Channels[18].Value, 0);
    EXPECT_EQ(d.Channels[21].Value, 705 * 110 / 100 + 5 * 60 / 10);
    EXPECT_EQ(d.Channels[16].Value, int(705 * 100.0 / (5 * 10 + 705)));
    Answer diesel = gas;
    diesel.byte(2, 1);
    decode(diesel);
    EXPECT_EQ(d.Channels[18].Value, 705);
    EXPECT_EQ(d.Channels[19].Value, 0);
    EXPECT_EQ(d.Channels[20].Value, 705 * 110 / 100);
    EXPECT_EQ(d.Channels[21].Value, 0);
    EXPECT_EQ(d.Channels[16].Value, 100);
}

TEST_F(DecodeFixture, DieselConsumptionRules) {
    settings.edit()->FCC_Consump = 70;
    EXPECT_EQ(decoder.Diesel_Consumption(0), 700); // link down: the configured figure
    flags.Link_Active = true;
    settings.edit()->FCC_Speed = 0;
    d.Aux_Volt = 10;
    EXPECT_EQ(decoder.Diesel_Consumption(0), 705); // speed 0 becomes 10: x = 70
    EXPECT_EQ(sts.FCC_Speed, 10);
    d.Config.Cut_Off_Flags = 16;
    EXPECT_EQ(decoder.Diesel_Consumption(123), 128); // from the device: x = 12.3
    d.Config.Cut_Off_Flags = 16 | 32;
    d.Channels[22].Value = 0;
    EXPECT_EQ(decoder.Diesel_Consumption(123), 5); // per 100 km without speed: 0
    d.Channels[22].Value = 50;
    EXPECT_EQ(decoder.Diesel_Consumption(500), 105); // x = 50 per hour at 50 km/h: 10 per 100 km
}

TEST_F(DecodeFixture, TemperaturesComeFromTheTableFile) {
    Answer a;
    // The three words are table indexes: 2 for channel 6, 1 for channel 7 once bit 10 is dropped,
    // and 9 for channel 9.
    a.word(28, 2).word(30, 0x0401).word(32, 9);
    // The file is looked at again once a second has passed since it was last looked at.
    auto later = [this] { clock.advance(TemperatureTable::kCheckEveryMs); };
    decode(a); // no file from the start: 0, silently
    EXPECT_EQ(d.Channels[6].Value, 0);
    EXPECT_TRUE(reports.empty());
    writeTable({-400, 215, 853});
    later();
    decode(a);
    EXPECT_EQ(d.Channels[6].Value, 853);
    EXPECT_EQ(d.Channels[7].Value, 215); // only the low 10 bits index the table
    EXPECT_EQ(d.Channels[9].Value, 0);   // beyond the end of the table
    writeTable({-400, -125});
    // One millisecond short of the check, so the old table must still answer; the single
    // millisecond below then makes the new one count.
    clock.advance(TemperatureTable::kCheckEveryMs - 1);
    decode(a);
    EXPECT_EQ(d.Channels[7].Value, 215) << "looked at again within the second";
    clock.advance(1);
    decode(a);
    EXPECT_EQ(d.Channels[7].Value, -125); // the file's current content counts
    // Unlike a file missing from the start, one that disappears after it was read is reported. The
    // second decode finds it still missing and must not report it again.
    QFile::remove(dir.path() + "/vodash.dat");
    later();
    decode(a);
    later();
    decode(a);
    EXPECT_EQ(reports, std::vector<QString>{"Temperature file not exists"});
    EXPECT_EQ(d.Channels[6].Value, 0);
    writeTable({-400, 215, 853}); // back again: read, and missed again once it goes
    later();
    decode(a);
    EXPECT_EQ(d.Channels[6].Value, 853);
    QFile::remove(dir.path() + "/vodash.dat");
    later();
    decode(a);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(DecodeFixture, ShortAnswerReadsMissingBytesAsZero) {
    Answer a;
    a.byte(67, 0x85);
    // Byte 67 is in the buffer and would give 5, so the 0 shows that the length passed in is
    // respected.
    decoder.General_Decode(a.b.data(), 10); // bytes after 9 are not part of it
    EXPECT_EQ(d.Channels[17].Value, 0);
}

TEST(LevelSensors, SoftwareSensorLevelFromItsReference) {
    DeviceState d;
    SettingsStore settings;
    d.Config.GLS_Type = 5;
    d.Config.SWL_Etalon = 5365;
    // 25.0 h in 32 us ticks, bytes 61 (highest), 60, 63, 62 (lowest).
    const quint32 ticks = quint32(25.0 / 8.888888888888889e-9);
    std::array<quint8, 70> a{0x69, 0x26};
    a[59] = 0x80;
    a[61] = quint8(ticks >> 24);
    a[60] = quint8(ticks >> 16);
    a[63] = quint8(ticks >> 8);
    a[62] = quint8(ticks);
    GLS_Evaluate(d, settings, a.data(), 70, true);
    EXPECT_EQ(d.GLS_State, 128);
    EXPECT_NEAR(d.SWL_Hours, 25.0, 1e-6);
    EXPECT_EQ(d.Channels[15].Value, 75);
    EXPECT_TRUE(GLS_Usable(d));
    a[59] = 0x20;
    GLS_Evaluate(d, settings, a.data(), 70, true);
    EXPECT_FALSE(GLS_Usable(d));
}

TEST(LevelSensors, PhysicalSensorSmoothingAndBar) {
    DeviceState d;
    SettingsStore settings;
    const STS_Record& sts = settings.sts();
    std::array<quint8, 70> a{0x69, 0x26};
    settings.edit()->GLS_Sensitiv = 4; // the last two readings
    d.GLS_Raw = 100;
    GLS_Evaluate(d, settings, a.data(), 70, true); // window filled with 100
    EXPECT_EQ(d.GLS_Raw, 100);
    d.GLS_Raw = 300;
    GLS_Evaluate(d, settings, a.data(), 70, true);
    EXPECT_EQ(d.GLS_Raw, 200);
    settings.edit()->GLS_Sensitiv = 7; // unknown: behaves as 1 and is stored as 1
    d.GLS_Raw = 50;
    GLS_Evaluate(d, settings, a.data(), 70, true);
    EXPECT_EQ(sts.GLS_Sensitiv, 1);
    EXPECT_EQ(d.GLS_Window.size(), 101u);
    EXPECT_EQ(d.GLS_Raw, 50);
    settings.edit()->GLS_Dim = true;
    settings.edit()->GLS_Sensitiv = 4;
    d.GLS_Window.clear();
    d.GLS_Raw = 350;
    GLS_Evaluate(d, settings, a.data(), 70, true);
    EXPECT_EQ(d.Channels[15].Value, 200);
    settings.edit()->GLS_BarVolt = 0;
    GLS_Evaluate(d, settings, a.data(), 70, true);
    EXPECT_EQ(d.Channels[15].Value, 0);
}

TEST(LevelSensors, StateTextMovesTheLevel) {
    QTemporaryDir dir;
    SettingsStore settings;
    Paths paths;
    paths.languageFolder = dir.path();
    Language lang(settings, paths, [] { return QString(); });
    lang.Lang_CacheTexts();
    DeviceState d;
    d.Config.GLS_Type = 5;
    d.GLS_State = 32;
    d.ECU_Mode = 4;
    d.SWL_Hours = 1.5;
    d.Channels[15].Value = 99;
    EXPECT_EQ(SWL_StateText(d, lang), "Reference measurement 1.50000, h");
    EXPECT_EQ(d.Channels[15].Value, 100);
    SWL_StateText(d, lang);
    EXPECT_EQ(d.Channels[15].Value, 0); // past full scale: starts again
    d.GLS_State = 16;
    d.Channels[15].Value = 40;
    EXPECT_EQ(SWL_StateText(d, lang), "Waiting for reference measurement to start");
    EXPECT_EQ(d.Channels[15].Value, 0);
}

TEST(Channels, ValueTextsAndCaptions) {
    EXPECT_EQ(GEN_ValueText(2, 347), "3.47");
    EXPECT_EQ(GEN_ValueText(6, 853), "85.3");
    EXPECT_EQ(GEN_ValueText(1, 2150), "2150");
    EXPECT_EQ(GEN_ValueText(23, 123456), "1234.56");
    EXPECT_EQ(GEN_ValueText(7, -125), "-12.5");
    QTemporaryDir dir;
    SettingsStore settings;
    Paths paths;
    paths.languageFolder = dir.path();
    Language lang(settings, paths, [] { return QString(); });
    lang.Lang_CacheTexts();
    ChannelTextContext ctx{lang, false, 32};
    EXPECT_EQ(GEN_LongCaption(1, ctx), "R.P.M.");
    EXPECT_EQ(GEN_LongCaption(15, ctx), "Gas level, %");
    EXPECT_EQ(GEN_ShortCaption(2, ctx), "TPS 1, Volt");
    EXPECT_EQ(GEN_UnitText(17, ctx), "L(m3)/h");
    ctx.linkActive = true;
    EXPECT_EQ(GEN_UnitText(18, ctx), "L(m3)/100km");
    EXPECT_EQ(GEN_LongName(25, ctx), "Oscilloscope");
    EXPECT_EQ(GEN_LongName(26, ctx), "");
    GEN_Channels ch;
    EXPECT_EQ(ch[1].Value, 8000);
    EXPECT_EQ(ch[22].Value, 250);
    EXPECT_EQ(ch[23].Value, 0);
}
