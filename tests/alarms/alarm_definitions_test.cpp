// Alarm definitions: what is taken and why not, the ready-made suggestions, and the settings
// file's [ALM] section read and written through the program's settings.

#include "alarms/alarm_definitions.h"

#include "core/clock.h"
#include "core/manual_scheduler.h"
#include "settings/ini_file.h"
#include "settings/paths.h"
#include "shell/program.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

namespace {

struct RefusalCase {
    const char* name;
    int channel;
    std::optional<qint32> low;
    std::optional<qint32> high;
    qint32 delayMs;
    qint32 hysteresis;
    AlarmRefusal expected;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, AreGivenWithTheirReasonAndLeaveTheStoredDefinition) {
    const RefusalCase& c = GetParam();
    AlarmDefinitions defs;
    AlarmDefinition stored =
        AlarmDefinition::forChannel(GEN_Channels::valid(c.channel) ? c.channel : 13);
    stored.high = stored.channel == 13 ? 1500 : 100;
    ASSERT_EQ(defs.set(stored), AlarmRefusal::None);

    AlarmDefinition d;
    d.channel = c.channel;
    d.low = c.low;
    d.high = c.high;
    d.delayMs = c.delayMs;
    d.hysteresis = c.hysteresis;
    EXPECT_EQ(alarmRefusal(d), c.expected);
    EXPECT_EQ(defs.set(d), c.expected);
    if (c.expected != AlarmRefusal::None) {
        EXPECT_EQ(defs.definition(stored.channel), stored);
        EXPECT_FALSE(alarmRefusalKey(c.expected).isEmpty());
    } else {
        EXPECT_EQ(defs.definition(c.channel), d);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    ::testing::Values(
        RefusalCase{"BatteryRange", 13, 1150, 1500, 2000, 40, AlarmRefusal::None},
        RefusalCase{"HighOnly", 14, std::nullopt, 350, 2000, 10, AlarmRefusal::None},
        RefusalCase{"LowEqualsHigh", 13, 1200, 1200, 2000, 40, AlarmRefusal::None},
        RefusalCase{"FullScaleIsInRange", 13, 0, 2000, 2000, 40, AlarmRefusal::None},
        RefusalCase{"AboveFullScale", 13, std::nullopt, 2001, 2000, 40,
                    AlarmRefusal::LimitOutsideRange},
        RefusalCase{"BelowZero", 15, -1, std::nullopt, 2000, 2, AlarmRefusal::LimitOutsideRange},
        RefusalCase{"ColdVaporizer", 6, -200, std::nullopt, 2000, 30, AlarmRefusal::None},
        RefusalCase{"BelowTheColdestReading", 6, -1501, std::nullopt, 2000, 30,
                    AlarmRefusal::LimitOutsideRange},
        RefusalCase{"LowAboveHigh", 13, 1500, 1150, 2000, 40, AlarmRefusal::LowAboveHigh},
        RefusalCase{"NegativeDelay", 13, 1150, 1500, -1, 40, AlarmRefusal::DelayOutOfRange},
        RefusalCase{"AnHourIsTheLongestDelay", 13, 1150, 1500, 3600000, 40, AlarmRefusal::None},
        RefusalCase{"DelayAboveAnHour", 13, 1150, 1500, 3600001, 40, AlarmRefusal::DelayOutOfRange},
        RefusalCase{"NegativeHysteresis", 13, 1150, 1500, 2000, -1,
                    AlarmRefusal::HysteresisOutOfRange},
        RefusalCase{"NoLimit", 13, std::nullopt, std::nullopt, 2000, 40, AlarmRefusal::NoLimit},
        RefusalCase{"TheOscilloscopeHasNoAlarm", 25, std::nullopt, 1, 2000, 0,
                    AlarmRefusal::UnknownChannel},
        RefusalCase{"NoChannel", 0, std::nullopt, 1, 2000, 0, AlarmRefusal::UnknownChannel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlarmDefinition, DefaultsAreTwoSecondsAndTwoPercentOfTheChannelsFullScale) {
    const AlarmDefinition battery = AlarmDefinition::forChannel(13);
    EXPECT_EQ(battery.delayMs, 2000);
    EXPECT_EQ(battery.hysteresis, 40); // 0.40 V of 20.00 V
    EXPECT_TRUE(battery.enabled);
    EXPECT_EQ(AlarmDefinition::forChannel(15).hysteresis, 2); // 2 %
    EXPECT_EQ(AlarmDefinition::forChannel(6).hysteresis, 30); // 3.0 °C
    EXPECT_EQ(AlarmDefinition::forChannel(1).hysteresis, 160);
}

TEST(AlarmDefinition, TheAllowedValuesAreShownInTheChannelsUnitsAndDecimals) {
    EXPECT_EQ(alarmAllowedText(AlarmRefusal::LimitOutsideRange, 13), "0.00 … 20.00");
    EXPECT_EQ(alarmAllowedText(AlarmRefusal::LimitOutsideRange, 6), "-150.0 … 150.0");
    EXPECT_EQ(alarmAllowedText(AlarmRefusal::LimitOutsideRange, 1), "0 … 8000");
    EXPECT_EQ(alarmAllowedText(AlarmRefusal::DelayOutOfRange, 13), "0 … 3600");
    EXPECT_EQ(alarmAllowedText(AlarmRefusal::LowAboveHigh, 13), "");
}

TEST(AlarmDefinition, TheSuggestionsAreValidAndNoneIsOn) {
    const auto suggestions = alarmSuggestions();
    std::vector<int> channels;
    for (const AlarmDefinition& d : suggestions) {
        EXPECT_EQ(alarmRefusal(d), AlarmRefusal::None) << d.channel;
        EXPECT_FALSE(d.enabled) << d.channel;
        channels.push_back(d.channel);
    }
    EXPECT_EQ(channels, (std::vector<int>{15, 6, 13, 14}));
    EXPECT_TRUE(suggestions[1].onlyOnGas); // the vaporizer, while on gas
    EXPECT_TRUE(suggestions[2].low && suggestions[2].high);
}

// The program's settings, read and written as at start and close.
struct AlarmSettings : ::testing::Test {
    QTemporaryDir dir;
    ManualScheduler scheduler;
    ManualClock clock;
    Paths paths = Paths_Init(dir.filePath("opt/Vendor/Prog/vodash"), dir.filePath("Documents"));

    std::unique_ptr<Program> start() {
        auto p = std::make_unique<Program>(scheduler, clock, paths, [] { return QString(); });
        p->Settings_Default(QRect(0, 0, 1920, 1040));
        return p;
    }
    void close(Program& p) { ASSERT_TRUE(p.Settings_Write(WindowPlace{})); }
    QByteArray file() const {
        QFile f(paths.settingsFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QByteArray& bytes) {
        QFile f(paths.settingsFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray section() const {
        const QByteArray all = file();
        const qsizetype at = all.indexOf("[ALM]");
        return at < 0 ? QByteArray() : all.mid(at);
    }
};

// Counts the warnings of the alarms' category while it lives.
struct AlarmWarnings {
    static inline QStringList seen;
    QtMessageHandler previous;
    AlarmWarnings() {
        seen.clear();
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& ctx, const QString& text) {
                if (type == QtWarningMsg && QByteArray(ctx.category) == "vodash.alarms")
                    seen << text;
            });
    }
    ~AlarmWarnings() { qInstallMessageHandler(previous); }
};

TEST_F(AlarmSettings, DefinitionsComeBackAsTheyWereAndTheSectionReadsAsDocumented) {
    {
        auto p = start();
        for (AlarmDefinition d : alarmSuggestions()) {
            d.enabled = d.channel != 14;
            ASSERT_EQ(p->Alarms.set(d), AlarmRefusal::None);
        }
        close(*p);
    }
    EXPECT_EQ(section(), "[ALM]\n"
                         "6_Low=300\n6_Delay=2000\n6_Hysteresis=30\n6_Enabled=1\n6_On_Gas=1\n"
                         "13_Low=1150\n13_High=1500\n13_Delay=5000\n13_Hysteresis=40\n"
                         "13_Enabled=1\n13_On_Gas=0\n"
                         "14_High=350\n14_Delay=1000\n14_Hysteresis=10\n14_Enabled=0\n"
                         "14_On_Gas=0\n"
                         "15_Low=10\n15_Delay=10000\n15_Hysteresis=2\n15_Enabled=1\n"
                         "15_On_Gas=0\n");
    auto again = start();
    std::vector<AlarmDefinition> expected;
    for (AlarmDefinition d : alarmSuggestions()) {
        d.enabled = d.channel != 14;
        expected.push_back(d);
    }
    std::sort(expected.begin(), expected.end(),
              [](const auto& a, const auto& b) { return a.channel < b.channel; });
    EXPECT_EQ(again->Alarms.all(), expected);
    EXPECT_FALSE(again->Alarms.changedSinceRead());

    // Every alarm removed: the section goes with them.
    for (const AlarmDefinition& d : expected)
        again->Alarms.remove(d.channel);
    close(*again);
    EXPECT_FALSE(file().contains("[ALM]"));
}

TEST_F(AlarmSettings, WithoutAlarmsTheFileIsTheOneTheSettingsAloneWrite) {
    // A file of an earlier run, without [ALM].
    {
        auto p = start();
        p->settings().edit()->Run_App = true;
        close(*p);
    }
    const QByteArray before = file();
    ASSERT_FALSE(before.contains("[ALM]"));
    auto p = start();
    EXPECT_TRUE(p->Alarms.empty());
    close(*p);
    EXPECT_EQ(file(), before);

    // The same record written by the settings alone gives the same bytes.
    STS_Record sts = p->settings().sts();
    ColorTables col = p->settings().colors();
    ASSERT_TRUE(QFile::remove(paths.settingsFile));
    ASSERT_TRUE(Settings_Write(sts, col, paths, WindowPlace{}));
    EXPECT_EQ(file(), before);
}

TEST_F(AlarmSettings, ADamagedSectionGivesWhatIsReadableWithOneLogLineAndStaysUntilChanged) {
    {
        auto p = start();
        p->settings().edit()->Run_App = true;
        close(*p);
    }
    const QByteArray damaged = "\n[ALM]\n"
                               "13_Low=1150\n"
                               "13_High=lots\n"      // not a number: no high limit
                               "13_Delay=99999999\n" // longer than an hour: the default
                               "14_High=350\n"
                               "14_Low=400\n"   // low above high: the alarm is not taken
                               "15_Low=-5\n"    // outside the range, and then no limit at all
                               "99_High=1\n"    // no such channel
                               "6_Colour=red\n" // no such field
                               "garbage\n"
                               "22_High=200\n"
                               "22_Enabled=0\n"
                               "22_Hysteresis=-3\n";
    writeFile(file() + damaged);
    const QByteArray onDisk = file();

    std::unique_ptr<Program> p;
    {
        AlarmWarnings warnings;
        p = start();
        EXPECT_EQ(warnings.seen.size(), 1) << warnings.seen.join("\n").toStdString();
    }
    AlarmDefinition battery = AlarmDefinition::forChannel(13);
    battery.low = 1150;
    AlarmDefinition speed = AlarmDefinition::forChannel(22);
    speed.high = 200;
    speed.enabled = false;
    EXPECT_EQ(p->Alarms.all(), (std::vector<AlarmDefinition>{battery, speed}));

    // Closing without a change to the alarms keeps the damaged section's entries as they
    // stand, for the user to see (a line that is no entry goes, as in every section).
    close(*p);
    EXPECT_EQ(QString(file()), QString(QByteArray(onDisk).replace("garbage\n", "")));

    // A change the user makes writes the section afresh, from what is held.
    ASSERT_TRUE(p->Alarms.setEnabled(22, true));
    close(*p);
    EXPECT_EQ(section(), "[ALM]\n13_Low=1150\n13_Delay=2000\n13_Hysteresis=40\n13_Enabled=1\n"
                         "13_On_Gas=0\n22_High=200\n22_Delay=2000\n22_Hysteresis=5\n"
                         "22_Enabled=1\n22_On_Gas=0\n");
}

TEST_F(AlarmSettings, HostileSectionsAreReadWithoutHarm) {
    for (const QByteArray& body :
         {QByteArray("[ALM]\n13_Low=\n13_High=\n"), QByteArray("[ALM]\n=\n_=\n13_=1\n"),
          QByteArray("[ALM]\n13_Low=0x7FFFFFFF\n13_High=-2147483648\n"),
          QByteArray("[ALM]\n13_Low=99999999999999999999\n"),
          QByteArray("[ALM]\n000000013_Low=1\n13_low=1200\n13_LOW=1300\n"),
          QByteArray("[ALM]\n") + QByteArray(100000, 'x') + "=1\n"}) {
        writeFile(body);
        AlarmWarnings warnings;
        auto p = start();
        EXPECT_LE(warnings.seen.size(), 1);
        for (const AlarmDefinition& d : p->Alarms.all())
            EXPECT_EQ(alarmRefusal(d), AlarmRefusal::None);
    }
}

} // namespace
