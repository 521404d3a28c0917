// The recorder in virtual time against real files: when samples are written, which data file
// they go to, and what the descriptor, catalogue and vehicle files hold.

#include "recording/recorder.h"

#include "core/clock.h"
#include "core/manual_scheduler.h"
#include "features/device_state.h"
#include "file_size_limit.h"
#include "oscilloscope/osc_file.h"
#include "oscilloscope/osc_markers.h"
#include "settings/ini_file.h"
#include "settings/language.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

namespace {

struct RecorderFixture : ::testing::Test {
    QTemporaryDir dir;
    ManualScheduler scheduler;
    ManualClock clock{QDateTime(QDate(2021, 6, 10), QTime(14, 5, 0))};
    SettingsStore settings;
    const STS_Record& sts = settings.sts();
    Paths paths;
    Language lang{settings, paths, [] { return QString(); }};
    DeviceState device;
    std::unique_ptr<Recorder> recorder;
    std::vector<bool> marks;
    QStringList problems;

    void SetUp() override {
        paths.languageFolder = dir.path() + "/Language";
        settings.edit()->LOG_Active = true;
        settings.edit()->LOG_Frequency = 5;
        device.Config.CAR_Numder = "AB123";
        device.Config.ECU_Name = "Controller\nX";
        make();
    }
    QString logFolder() const { return dir.path() + "/Log"; }
    void make() {
        recorder = std::make_unique<Recorder>(scheduler, clock, sts, device, lang,
                                              LogPaths{logFolder(), "vodash"});
        QObject::connect(recorder.get(), &Recorder::recordingChanged,
                         [this](bool on) { marks.push_back(on); });
        QObject::connect(recorder.get(), &Recorder::problem,
                         [this](const QString& p) { problems << p; });
    }
    // Answers every `stepMs` for `ms`, each with channel 1 counting up.
    void answers(qint64 ms, qint64 stepMs = 300) {
        for (qint64 t = 0; t < ms; t += stepMs) {
            device.Channels[1].Value = ++m_count;
            recorder->LOG_Step();
            scheduler.advance(stepMs);
            clock.addMSecs(stepMs);
        }
    }
    QStringList dataFiles() const {
        QStringList out;
        QDirIterator it(logFolder(), {"*.osc"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(logFolder()).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    std::vector<qint16> channel1(const QString& relative) const {
        OscFile f = OscFile::open(logFolder() + "/" + relative);
        const OscWindow w = f.readWindow(0, f.sampleCount());
        std::vector<qint16> out;
        for (qint64 s = 0; s < w.count(); ++s)
            out.push_back(w.at(s, 0));
        return out;
    }
    IniFile ini(const QString& name) const {
        IniFile f;
        EXPECT_TRUE(f.load(logFolder() + "/" + name)) << name.toStdString();
        return f;
    }
    qint32 m_count = 0;
};

} // namespace

TEST_F(RecorderFixture, SamplesFollowTheAnswersOncePerPeriodIntoOneFilePerVehicleAndMonth) {
    device.Channels[23].Value = 123456;
    answers(12000); // 40 answers, 300 ms apart
    ASSERT_EQ(dataFiles(), QStringList{"AB123/2021.06/AB123 2021.06.10 14_05.osc"});
    // The first answer, then the first answer at least 5 s later: 0, 5.1 and 10.2 s.
    EXPECT_EQ(channel1(dataFiles().front()), (std::vector<qint16>{1, 18, 35}));
    OscFile file = OscFile::open(logFolder() + "/" + dataFiles().front());
    EXPECT_EQ(file.OSC_Period(), 5000); // the header states seconds
    EXPECT_EQ(file.readWindow(0, 1).at(0, 22), 1234);
    EXPECT_EQ(file.header().ECU_Name.trimmed(), "Controller X");
    EXPECT_EQ(marks, std::vector<bool>{true});

    // The descriptor, the catalogue, the vehicle file.
    IniFile d = ini("vodash v2.11.cfg");
    EXPECT_EQ(d.readString("LOG", "Type", ""), "SmallInt");
    EXPECT_EQ(d.readInteger("CAP", "Length", 0), 48);
    EXPECT_EQ(d.readString("GEN", "1_Name", ""), "R.P.M.");
    EXPECT_EQ(d.readInteger("GEN", "23_Prec", -1), 0);
    IniFile cat = ini("vodash v2.11.log");
    EXPECT_EQ(cat.readInteger("CFG", "Countner", 0), 1);
    EXPECT_EQ(cat.readString("CFG", "Name_1", ""), "AB123");
    EXPECT_EQ(cat.readString("AB123", "Name_1", ""), "AB123 2021.06.10 14_05.osc");
    IniFile v = ini("AB123.log");
    EXPECT_EQ(v.readInteger("LOG", "Frequency", 0), 5);
    // The time of the last check is stored every 30 s and when the recorder stops.
    EXPECT_EQ(v.readString("LOG", "DateTime", ""), "2021.06.10 14_05_00");
    EXPECT_EQ(v.readString("ECU", "Name", ""), "Controller X"); // one line
    EXPECT_EQ(v.readInteger("FILE", "Countner", 0), 1);
    EXPECT_EQ(v.readInteger("FILE", "Frequency_1", 0), 5);

    recorder->LOG_Stop();
    EXPECT_EQ(marks, (std::vector<bool>{true, false}));
    EXPECT_EQ(ini("AB123.log").readString("LOG", "DateTime", ""), "2021.06.10 14_05_10");
}

TEST_F(RecorderFixture, ARestartWithinTheRangeContinuesAndAnotherPeriodOrMonthBeginsAnew) {
    const QString first = "AB123/2021.06/AB123 2021.06.10 14_05.osc";
    const QString second = "AB123/2021.06/AB123 2021.06.10 14_05-2.osc";
    answers(6000); // samples at 0 and 5.1 s
    // Another period, still in the same minute: a new file beside the first, which stays whole.
    settings.edit()->LOG_Frequency = 2;
    answers(4500); // the change counts at the next sample, at 10.2 s
    ASSERT_EQ(dataFiles(), (QStringList{second, first}));
    EXPECT_EQ(channel1(first).size(), 2u);
    EXPECT_EQ(channel1(second).size(), 1u);
    IniFile v = ini("AB123.log");
    EXPECT_EQ(v.readInteger("FILE", "Countner", 0), 2);
    EXPECT_EQ(v.readInteger("FILE", "Frequency_2", 0), 2);
    EXPECT_EQ(ini("vodash v2.11.log").readInteger("AB123", "Countner", 0), 2);

    // The program ends and starts again a minute later: the last file continues.
    recorder.reset();
    clock.addMSecs(60000);
    make();
    answers(300);
    EXPECT_EQ(dataFiles().size(), 2);
    EXPECT_EQ(channel1(second).size(), 2u);
    // Switched off and on again: still the same file.
    settings.edit()->LOG_Active = false;
    answers(300);
    settings.edit()->LOG_Active = true;
    answers(300);
    EXPECT_EQ(dataFiles().size(), 2);
    EXPECT_EQ(channel1(second).size(), 3u);

    // More than two minutes after the last sample a start continues nothing.
    recorder.reset();
    clock.addMSecs(121000);
    make();
    answers(300);
    EXPECT_EQ(dataFiles().size(), 3);

    // A new month: a new folder.
    recorder.reset();
    clock.set(QDateTime(QDate(2021, 7, 1), QTime(9, 0)));
    make();
    answers(300);
    EXPECT_EQ(dataFiles().size(), 4);
    EXPECT_TRUE(dataFiles().last().startsWith("AB123/2021.07/"))
        << dataFiles().last().toStdString();
    EXPECT_EQ(ini("vodash v2.11.log").readInteger("CFG", "Countner", 0), 1); // one vehicle
}

TEST_F(RecorderFixture, VehicleNumbersAreFiledSafelyInsideTheLogFolderEachTimeTheSame) {
    struct Case {
        QString car;
        QString vehicle;
    };
    const Case cases[] = {
        {"../x", "x"},  {"a/b", "ab"},          {"a\\b", "ab"},
        {"", "Noname"}, {"\x01\x02", "Noname"}, {"[K]=1;", "_K__1_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car.toStdString());
        device.Config.CAR_Numder = c.car;
        for (int twice = 0; twice < 2; ++twice) {
            recorder.reset();
            make();
            answers(300);
        }
        EXPECT_TRUE(QFileInfo::exists(logFolder() + "/" + c.vehicle + ".log"));
        EXPECT_TRUE(QFileInfo(logFolder() + "/" + c.vehicle + "/2021.06").isDir());
        if (c.car.isEmpty()) {
            EXPECT_EQ(device.Config.CAR_Numder, "Noname");
        }
    }
    // Every data file is under the Log folder, one folder per vehicle, each listed once.
    for (const QString& f : dataFiles())
        EXPECT_FALSE(f.startsWith("..")) << f.toStdString();
    IniFile cat = ini("vodash v2.11.log");
    // "a/b" and "a\\b" are one vehicle, "" and "\x01\x02" another.
    EXPECT_EQ(cat.readInteger("CFG", "Countner", 0), 4);
    EXPECT_EQ(cat.readInteger("Noname", "Countner", 0), 1);
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.log", "*.osc"}, QDir::Files).isEmpty());
}

TEST_F(RecorderFixture, AFailingFileIsSaidOnceAndTheNextAnswerTriesAgainWithoutDoubles) {
    answers(300);
    const QString data = dataFiles().front();
    const QString month = logFolder() + "/AB123/2021.06";
    // The month's folder goes away while recording, and a file takes its place.
    ASSERT_TRUE(QDir(month).removeRecursively());
    QFile blocker(month);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    answers(15000);
    EXPECT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    // Back again: samples go on, one per period.
    ASSERT_TRUE(QFile::remove(month));
    const qint32 before = m_count;
    answers(10000);
    ASSERT_FALSE(dataFiles().isEmpty());
    const auto samples = channel1(dataFiles().last());
    ASSERT_GE(samples.size(), 2u);
    EXPECT_EQ(samples.front(), before + 1); // the first answer after the folder came back
    for (size_t k = 1; k < samples.size(); ++k)
        EXPECT_GE(samples[k] - samples[k - 1], 17); // 5 s apart at least, never twice
    EXPECT_EQ(problems.size(), 1);
}

TEST_F(RecorderFixture, AVehicleFileNamingAFileOutsideItsFolderBeginsANewFile) {
    answers(300);
    IniFile v = ini("AB123.log");
    v.writeString("FILE", "Name_1", "../../../escape.osc");
    ASSERT_TRUE(v.save(logFolder() + "/AB123.log"));
    QFile outside(dir.path() + "/escape.osc");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(QByteArray(48, ' '));
    outside.close();
    recorder.reset();
    make();
    answers(300);
    EXPECT_EQ(QFileInfo(dir.path() + "/escape.osc").size(), 48); // untouched
    EXPECT_EQ(dataFiles().size(), 2);
}

// The vehicle file is not rewritten at every sample: its time of the last check is brought up to
// date every 30 s and when the recorder stops, and a restart after that still continues.
TEST_F(RecorderFixture, TheVehicleFileKeepsStillWhileOnlyTheTimeMovesOn) {
    settings.edit()->LOG_Frequency = 1;
    answers(300);
    const QString vehicle = logFolder() + "/AB123.log";
    QStringList stamps; // the file's time of the last check, after each second
    for (int second = 0; second < 45; ++second) {
        answers(1000, 250);
        stamps << ini("AB123.log").readString("LOG", "DateTime", "");
    }
    stamps.removeDuplicates();
    EXPECT_EQ(stamps, (QStringList{"2021.06.10 14_05_00", "2021.06.10 14_05_30"}));
    const size_t samples = channel1(dataFiles().front()).size();
    EXPECT_EQ(samples, 46u); // every second still has its sample

    // The line is away for 110 s: the recorder's own last check counts, not the file's older
    // one, so the same file goes on.
    scheduler.advance(110000);
    clock.addMSecs(110000);
    answers(300);
    ASSERT_EQ(dataFiles().size(), 1);

    // Switched off: the file holds the last check, so a start 2 minutes after it continues.
    settings.edit()->LOG_Active = false;
    answers(300);
    EXPECT_EQ(ini("AB123.log").readString("LOG", "DateTime", ""), "2021.06.10 14_07_35");
    recorder.reset();
    clock.addMSecs(110000);
    settings.edit()->LOG_Active = true;
    make();
    answers(300);
    EXPECT_EQ(dataFiles().size(), 1);
    EXPECT_EQ(channel1(dataFiles().front()).size(), samples + 2);
}

// Counts in the recorder's files that no recorder wrote cost no more than the file holds.
TEST_F(RecorderFixture, HugeCountsInTheRecorderFilesAreHeldToTheirRange) {
    QDir().mkpath(logFolder());
    auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(logFolder() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    for (const char* count : {"1000000", "50000000", "2147483647", "-5"}) {
        SCOPED_TRACE(count);
        put("AB123.log", QByteArray("[LOG]\nFrequency=5\nDateTime=2021.06.10 14_04_59\n[FILE]\n"
                                    "Countner=") +
                             count + "\nName_1=old.osc\nFrequency_1=5\n");
        put("vodash v2.11.log", QByteArray("[CFG]\nCountner=") + count + "\nName_1=XY\n");
        recorder.reset();
        make();
        answers(300);
        ASSERT_FALSE(dataFiles().isEmpty());
        const QString name = QFileInfo(dataFiles().last()).fileName();
        IniFile v = ini("AB123.log");
        const int n = v.readInteger("FILE", "Countner", 0);
        EXPECT_EQ(n, 2);
        EXPECT_EQ(v.readString("FILE", "Name_1", ""), "old.osc");
        EXPECT_EQ(v.readString("FILE", QString("Name_%1").arg(n), ""), name);
        EXPECT_LT(QFileInfo(logFolder() + "/AB123.log").size(), 4096);
        IniFile cat = ini("vodash v2.11.log");
        EXPECT_EQ(cat.readInteger("CFG", "Countner", 0), 2);
        EXPECT_EQ(cat.readString("CFG", "Name_2", ""), "AB123");
        EXPECT_EQ(cat.readInteger("AB123", "Countner", 0), 1);
        EXPECT_EQ(cat.readString("AB123", "Name_1", ""), name);
        EXPECT_LT(QFileInfo(logFolder() + "/vodash v2.11.log").size(), 4096);
        for (const QString& f : dataFiles())
            QFile::remove(logFolder() + "/" + f);
    }
}

// A data file left empty or with half a header (the program ended while it began it) is begun
// afresh with its header when it is continued, instead of taking samples without one.
TEST_F(RecorderFixture, AHeadlessDataFileIsBegunAfreshWhenContinued) {
    for (const int left : {0, 20}) {
        SCOPED_TRACE(left);
        answers(300);
        const QString data = logFolder() + "/" + dataFiles().last();
        recorder.reset();
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(left));
        f.close();
        clock.addMSecs(30000);
        make();
        answers(300);
        OscFile file = OscFile::open(data);
        ASSERT_TRUE(file.readable());
        EXPECT_EQ(file.OSC_Period(), 5000);
        EXPECT_EQ(file.sampleCount(), 1);
        EXPECT_EQ(QFileInfo(data).size(), 48 + 48);
        recorder.reset();
        clock.addMSecs(130000);
        make();
    }
}

// The disk fills up while a new data file is begun: the vehicle file keeps what it held, and the
// failure is said with its reason.
TEST_F(RecorderFixture, AFullDiskKeepsTheVehicleFileWholeAndSaysWhy) {
    answers(300);
    recorder.reset();
    const QByteArray vehicle = [&] {
        QFile f(logFolder() + "/AB123.log");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(vehicle.isEmpty());
    settings.edit()->LOG_Frequency =
        2; // another period: a new file, the vehicle file is written again
    make();
    {
        test::FileSizeLimit full(300); // room for the catalogue, not for the vehicle file
        ASSERT_TRUE(full.active());
        answers(300);
    }
    QFile f(logFolder() + "/AB123.log");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), vehicle);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.front().contains("vehicle file")) << problems.front().toStdString();
    EXPECT_FALSE(problems.front().contains("Unknown error")) << problems.front().toStdString();
}

TEST_F(RecorderFixture, AMarkerStandsAtTheSampleWrittenLastBesideTheDataFile) {
    EXPECT_FALSE(recorder->dropMarker("before the first sample")) << "nothing is recorded yet";
    answers(12000); // samples at 0, 5.1 and 10.2 s
    ASSERT_TRUE(recorder->dropMarker("knock on gas"));
    answers(6000); // one more sample
    ASSERT_TRUE(recorder->dropMarker(""));
    const QString data = logFolder() + "/" + dataFiles().front();
    const MarkerRead r = OSC_ReadMarkers(OSC_MarkerPathFor(data));
    ASSERT_EQ(r.markers.size(), 2u);
    EXPECT_EQ(r.markers[0].sample, 2);
    EXPECT_EQ(r.markers[0].note, "knock on gas");
    EXPECT_EQ(r.markers[0].time, QDateTime(QDate(2021, 6, 10), QTime(14, 5, 12)));
    EXPECT_EQ(r.markers[1].sample, 3);
    EXPECT_EQ(OscFile::open(data).sampleCount(), 4) << "the data file itself is as it was";

    recorder->LOG_Stop();
    EXPECT_FALSE(recorder->dropMarker("stopped"));
}

TEST_F(RecorderFixture, ANoteTypedAfterTheMarkerJoinsItBesideTheDataFile) {
    answers(6000);
    QString why;
    const auto number = recorder->markSample(QString(), &why);
    ASSERT_TRUE(number.has_value()) << why.toStdString();
    ASSERT_TRUE(recorder->noteMarker(*number, "gearbox noise", &why)) << why.toStdString();
    const QString data = logFolder() + "/" + dataFiles().front();
    const MarkerRead r = OSC_ReadMarkers(OSC_MarkerPathFor(data));
    ASSERT_EQ(r.markers.size(), 1u);
    EXPECT_EQ(r.markers[0].note, "gearbox noise");
}
