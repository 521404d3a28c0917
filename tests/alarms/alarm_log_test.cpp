// The alarm log as it lands on disk: its folder and name beside the recorder's files, its exact
// lines, and what happens when it cannot be written.

#include "alarms/alarm_log.h"

#include "core/clock.h"
#include "core/manual_scheduler.h"
#include "recording/log_files.h"
#include "settings/language.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "test_support.h"

#include "settings/settings_store.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

namespace {

struct AlarmLogFixture : ::testing::Test {
    QTemporaryDir dir;
    ManualScheduler scheduler;
    ManualClock clock{QDateTime(QDate(2021, 6, 30), QTime(23, 59, 58))};
    SettingsStore settings;
    Paths paths;
    Language lang{settings, paths, [] { return QString(); }};
    QString car = QStringLiteral("KA 1234");
    AlarmDefinitions defs;
    std::unique_ptr<AlarmMonitor> monitor;
    std::unique_ptr<AlarmLog> log;
    QStringList problems;
    GEN_Channels channels;

    void SetUp() override {
        paths.languageFolder = dir.path() + "/Language";
        make(logFolder());
        AlarmDefinition d = AlarmDefinition::forChannel(13);
        d.low = 1150;
        d.high = 1500;
        ASSERT_EQ(defs.set(d), AlarmRefusal::None);
        monitor = std::make_unique<AlarmMonitor>(defs, scheduler, clock);
        QObject::connect(monitor.get(), &AlarmMonitor::stateChanged,
                         [this](const AlarmChange& c) { log->record(c); });
    }
    QString logFolder() const { return dir.path() + "/Log"; }
    void make(const QString& folder) {
        log = std::make_unique<AlarmLog>(
            folder, [this] { return car; }, [this] { return ChannelTextContext{lang}; });
        QObject::connect(log.get(), &AlarmLog::problem,
                         [this](const QString& p) { problems << p; });
    }
    void answers(qint32 battery, int count) {
        for (int i = 0; i < count; ++i) {
            channels[13].Value = battery;
            monitor->feed(channels, true);
            scheduler.advance(300);
            clock.addMSecs(300);
        }
    }
    static QStringList lines(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray all = f.readAll();
        EXPECT_TRUE(all.endsWith('\n')) << path.toStdString();
        return QString::fromUtf8(all).split('\n', Qt::SkipEmptyParts);
    }
};

TEST_F(AlarmLogFixture, EveryChangeIsOneLineInTheFileOfTheVehicleAndMonth) {
    answers(1600, 8); // raised at 23:59:58 + 2.1 s: already July
    monitor->acknowledgeAll();
    answers(1400, 1);
    answers(1000, 8);
    monitor->dataLost();

    const QString june = logFolder() + "/KA 1234/2021.06/KA 1234 2021.06 alarms.csv";
    const QString july = logFolder() + "/KA 1234/2021.07/KA 1234 2021.07 alarms.csv";
    EXPECT_FALSE(QFile::exists(june));
    EXPECT_EQ(AlarmLog::filePath(logFolder(), car, clock.now()), july);
    EXPECT_EQ(lines(july),
              (QStringList{
                  "Time,Channel,Name,Limit,Limit value,Value,Unit,State",
                  "2021.07.01 00:00:00,13,Battery voltage,high,15.00,16.00,Volt,"
                  "active unacknowledged",
                  "2021.07.01 00:00:00,13,Battery voltage,high,15.00,16.00,Volt,"
                  "active acknowledged",
                  "2021.07.01 00:00:00,13,Battery voltage,high,15.00,14.00,Volt,normal",
                  "2021.07.01 00:00:02,13,Battery voltage,low,11.50,10.00,Volt,"
                  "active unacknowledged",
                  "2021.07.01 00:00:03,13,Battery voltage,low,11.50,10.00,Volt,no data",
              }));
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(AlarmLogFixture, ANewRunAppendsWithoutASecondHeaderAndALineCutShortStaysAsItWas) {
    answers(1600, 8);
    const QString path = AlarmLog::filePath(logFolder(), car, clock.now());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("2021.07.01 00:00:01,13,Batt"); // a crash in the middle of a line
    }
    make(logFolder()); // the next run
    monitor->acknowledgeAll();
    const QStringList got = lines(path);
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0], AlarmLog::headerLine());
    EXPECT_TRUE(got[1].endsWith(",active unacknowledged"));
    EXPECT_EQ(got[2], "2021.07.01 00:00:01,13,Batt");
    EXPECT_TRUE(got[3].endsWith(",active acknowledged"));
}

TEST_F(AlarmLogFixture, TheVehicleFolderIsTheRecordersSafeName) {
    car = QStringLiteral("../../etc/x\n");
    answers(1600, 8);
    const QString path = AlarmLog::filePath(logFolder(), car, clock.now());
    const QString vehicle = LOG_VehicleName(car);
    EXPECT_EQ(path, logFolder() + "/" + vehicle + "/2021.07/" + vehicle + " 2021.07 alarms.csv");
    EXPECT_TRUE(QDir(logFolder()).absoluteFilePath(path).startsWith(logFolder() + "/"));
    EXPECT_EQ(lines(path).size(), 2);
    EXPECT_EQ(AlarmLog::filePath(logFolder(), QString(), clock.now()),
              logFolder() + "/Noname/2021.07/Noname 2021.07 alarms.csv");
}

TEST_F(AlarmLogFixture, NamesWithACommaAreQuoted) {
    AlarmChange c;
    c.alarm = {13, AlarmSide::Low};
    c.to = AlarmState::ReturnedUnacknowledged;
    c.value = 1200;
    c.limit = 1150;
    c.time = QDateTime(QDate(2021, 6, 10), QTime(8, 0, 1));
    // A language whose name for the battery has a comma and a quote in it.
    QDir().mkpath(paths.languageFolder);
    QFile lng(paths.languageFolder + "/Test.lng");
    ASSERT_TRUE(lng.open(QIODevice::WriteOnly));
    lng.write("[LNG]\nBattery_Voltage=Akku, \"12 V\"\n");
    lng.close();
    {
        auto e = settings.edit();
        e->Run_App = true;
        e->Language = "Test";
    }
    lang.Lang_Load();
    EXPECT_EQ(AlarmLog::line(c, ChannelTextContext{lang}),
              "2021.06.10 08:00:01,13,\"Akku, \"\"12 V\"\"\",low,11.50,12.00,Volt,"
              "returned unacknowledged");
}

TEST_F(AlarmLogFixture, AFolderThatCannotBeWrittenIsSaidOnceAndTheLinesFollowLater) {
    // A file where the Log folder should be: nothing can be made inside it.
    const QString blocked = dir.path() + "/Blocked";
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    make(blocked);
    answers(1600, 8);
    monitor->acknowledgeAll();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("could not be made")) << problems[0].toStdString();
    EXPECT_EQ(log->pendingLines(), 2);

    // The folder becomes writable: the kept lines go first, in order.
    ASSERT_TRUE(QFile::remove(blocked));
    answers(1400, 1);
    EXPECT_EQ(log->pendingLines(), 0);
    const QStringList got = lines(AlarmLog::filePath(blocked, car, clock.now()));
    ASSERT_EQ(got.size(), 4);
    EXPECT_TRUE(got[1].endsWith(",active unacknowledged"));
    EXPECT_TRUE(got[2].endsWith(",active acknowledged"));
    EXPECT_TRUE(got[3].endsWith(",normal"));
    EXPECT_EQ(problems.size(), 1);
}

TEST_F(AlarmLogFixture, AFullDiskIsSaidAndTheLineIsKeptForLater) {
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // The month's file on a device that is always full.
    const QString path = AlarmLog::filePath(logFolder(), car, clock.now().addSecs(3));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(QFile::link("/dev/full", path));
    answers(1600, 8);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith("The alarm log could not be written:") &&
                problems[0].endsWith(": disk full"))
        << problems[0].toStdString();
    EXPECT_EQ(log->pendingLines(), 1);

    // Room again: the kept line goes out with the next.
    ASSERT_TRUE(QFile::remove(path));
    monitor->acknowledgeAll();
    EXPECT_EQ(log->pendingLines(), 0);
    EXPECT_EQ(lines(path).size(), 3);
}

TEST_F(AlarmLogFixture, ReplayedAlarmsAreNotLogged) {
    AlarmChange c;
    c.alarm = {13, AlarmSide::High};
    c.to = AlarmState::ActiveUnacknowledged;
    c.time = clock.now();
    c.replayed = true;
    EXPECT_TRUE(log->record(c));
    EXPECT_FALSE(QFile::exists(AlarmLog::filePath(logFolder(), car, clock.now())));
}

} // namespace
