// The alarms in the real window against the simulator over a pseudo-terminal: the simulator
// holds the battery voltage where the test wants it (--set), the user acknowledges with a click
// on the band and with Enter, the line goes away mid-alarm; the vehicle's alarm log on disk
// holds exactly the changes that happened.
#include "alarms/alarm_log.h"
#include "alarms/ui/alarm_service.h"
#include "alarms/ui/alarm_views.h"
#include "display/ui/dashboard.h"
#include "live_window.h"
#include "oscilloscope/osc_file.h"
#include "oscilloscope/osc_markers.h"
#include "recording/log_files.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace vodash;

namespace {

constexpr AlarmId kBatteryHigh{13, AlarmSide::High};

struct AlarmsE2E : ::testing::Test, test::LiveWindow {
    AlarmMonitor& live() { return window->alarms()->live(); }
    bool waitFor(AlarmState s, int ms = 20000) {
        return test::runUntil([&] { return live().state(kBatteryHigh) == s; }, ms);
    }
    QStringList alarmLogs() const {
        QStringList out;
        QDirIterator it(dir.path(), {"*alarms.csv"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        return out;
    }
};

} // namespace

TEST_F(AlarmsE2E, ACrossingRaisesOneAlarmAndTheLogHoldsEveryChange) {
    // Answers counted as the simulator counts them (every answer, about 16 a second at full
    // speed). The battery's own voltage is about 14.1 V, below the limit by more than the
    // hysteresis.
    const QString car = "../KA 12"; // a vehicle number that must not leave the Log folder
    ASSERT_TRUE(startSimulator({"--full-speed", "--car", car,
                                // a short excursion: well under the delay, no alarm
                                "--set", "13=1600@20-23",
                                // a long crossing: one alarm, not one per answer
                                "--set", "13=1600@40-100",
                                // hovering at the limit, inside the hysteresis: no chatter
                                "--set", "13=1490@101-130", "--set", "13=1510@131-160", "--set",
                                "13=1490@161-190",
                                // back below: normal (acknowledged meanwhile)
                                "--set", "13=1400@191-220",
                                // raised and returned before anyone looks
                                "--set", "13=1600@221-280", "--set", "13=1400@281-310",
                                // raised, then the line goes away
                                "--set", "13=1600@340", "--disconnect-after", "420"}));
    makeProgram();
    // The recorder writes the drive, so every change of the alarm marks its data file too.
    {
        auto e = program->settings().edit();
        e->LOG_Active = true;
        e->LOG_Frequency = 1;
    }
    AlarmDefinition d = AlarmDefinition::forChannel(13);
    d.high = 1500;
    d.delayMs = 1000;
    ASSERT_EQ(d.hysteresis, 40); // 2 % of 20.00 V
    ASSERT_EQ(program->Alarms.set(d), AlarmRefusal::None);
    ASSERT_TRUE(showConnected());

    ASSERT_TRUE(waitFor(AlarmState::ActiveUnacknowledged));
    EXPECT_TRUE(window->alarmViews()->bandText().startsWith("Alarm: Battery voltage high"));
    EXPECT_TRUE(window->alarms()->sound().wanted());
    QTest::mouseClick(window->dashboard()->bandWidget(), Qt::LeftButton);
    EXPECT_EQ(live().state(kBatteryHigh), AlarmState::ActiveAcknowledged);
    EXPECT_FALSE(window->alarms()->sound().wanted());

    ASSERT_TRUE(waitFor(AlarmState::Normal));
    ASSERT_TRUE(waitFor(AlarmState::ActiveUnacknowledged));
    ASSERT_TRUE(waitFor(AlarmState::ReturnedUnacknowledged));
    EXPECT_TRUE(window->alarmViews()->bandText().startsWith("Alarm returned, unacknowledged"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(live().state(kBatteryHigh), AlarmState::Normal);

    ASSERT_TRUE(waitFor(AlarmState::ActiveUnacknowledged));
    ASSERT_TRUE(waitFor(AlarmState::NoData));
    EXPECT_TRUE(window->alarmViews()->bandText().startsWith("Alarm, no data"));
    EXPECT_FALSE(window->alarms()->sound().wanted());
    closeProgram();

    const QStringList logs = alarmLogs();
    ASSERT_EQ(logs.size(), 1) << logs.join(' ').toStdString();
    const QString vehicle = LOG_VehicleName(car);
    EXPECT_TRUE(logs[0].startsWith(dir.path() + "/V/vodash/Log/" + vehicle + "/"))
        << logs[0].toStdString();
    EXPECT_TRUE(logs[0].endsWith(" alarms.csv"));
    QFile f(logs[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 9) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], AlarmLog::headerLine());
    struct Line {
        const char* value; // empty: whatever the value was at an acknowledgement
        const char* state;
    };
    const Line expected[] = {
        {"16.00", "active unacknowledged"},
        {"", "active acknowledged"},
        {"14.00", "normal"},
        {"16.00", "active unacknowledged"},
        {"14.00", "returned unacknowledged"},
        {"", "normal"},
        {"16.00", "active unacknowledged"},
        {"16.00", "no data"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(lines[int(i) + 1].toStdString());
        const QStringList fields = lines[int(i) + 1].split(',');
        ASSERT_EQ(fields.size(), 8);
        EXPECT_EQ(fields[1], "13");
        EXPECT_EQ(fields[2], "Battery voltage");
        EXPECT_EQ(fields[3], "high");
        EXPECT_EQ(fields[4], "15.00");
        if (*expected[i].value) {
            EXPECT_EQ(fields[5], expected[i].value);
        }
        EXPECT_EQ(fields[6], "Volt");
        EXPECT_EQ(fields[7], expected[i].state);
    }

    // The recorder's data file of that drive holds a marker for each change while it wrote.
    QDirIterator data(dir.path() + "/V/vodash/Log/" + vehicle, {"*.osc"}, QDir::Files,
                      QDirIterator::Subdirectories);
    ASSERT_TRUE(data.hasNext());
    const QString recording = data.next();
    const MarkerRead marks = OSC_ReadMarkers(OSC_MarkerPathFor(recording));
    EXPECT_TRUE(marks.problem.isEmpty());
    QStringList notes;
    for (const OscMarker& m : marks.markers)
        notes << m.note;
    const QStringList raised{"alarm: Battery voltage high",
                             "alarm: Battery voltage high: active acknowledged",
                             "alarm: Battery voltage high: normal",
                             "alarm: Battery voltage high",
                             "alarm: Battery voltage high: returned unacknowledged",
                             "alarm: Battery voltage high: normal",
                             "alarm: Battery voltage high"};
    ASSERT_GE(notes.size(), raised.size()) << notes.join('\n').toStdString();
    EXPECT_EQ(notes.mid(0, raised.size()), raised);
    const qint64 samples = OscFile::open(recording).sampleCount();
    for (const OscMarker& m : marks.markers)
        EXPECT_LT(m.sample, samples);
}
