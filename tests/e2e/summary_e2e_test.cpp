// `vodash --summary` run as a user runs it, without a display: on a month's recorder file
// with figures worked out by hand (the settings' optimal range and the vehicle file's unit of
// consumption taken into account), on a recording without a vehicle file, on a file that is
// not there, and on a drive the recorder wrote from the simulator.

#include "../review/review_fixture.h"
#include "live_window.h"
#include "recording/log_files.h"
#include "settings/paths.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>

using namespace vodash;
using test::sample;

namespace {

struct SummaryRun {
    int exitCode = -1;
    std::vector<QJsonObject> lines;
    QString err;
};

SummaryRun summary(const QString& home, const QStringList& files) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME"})
        env.remove(name);
    env.insert("HOME", home);
    p.setProcessEnvironment(env);
    p.start(VODASH_EXE, QStringList{"--summary"} + files);
    SummaryRun r;
    EXPECT_TRUE(p.waitForFinished(30000));
    r.exitCode = p.exitCode();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError e;
        r.lines.push_back(QJsonDocument::fromJson(line, &e).object());
        EXPECT_EQ(e.error, QJsonParseError::NoError) << line.toStdString();
    }
    return r;
}

TEST(SummaryE2E, EachRecordingGivesOneLineAndAFileThatFailedGivesTheStatus) {
    QTemporaryDir home;
    // Where the program keeps its files with this HOME: its settings narrow the optimal range
    // of engine speed, and the vehicle file says consumption is per 100 km.
    const Paths paths = Paths_Resolve(VODASH_EXE, home.path() + "/Documents");
    ASSERT_TRUE(QDir().mkpath(paths.userDataFolder));
    {
        QFile ini(paths.settingsFile);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[OMR]\nMin_1=1400\nMax_1=2600\n");
    }
    const QString drive = paths.logFolder + "/KA 1234/2026.12/KA 1234 2026.12.14 10_05.osc";
    // On diesel at 2000 rpm and 36 km/h with 8.00 L/100 km; on gas at 1500 and 2500 rpm, 72
    // and 108 km/h with 5.0 and 8.0 L/100 km of gas.
    test::writeRecorderFile(
        drive, 5,
        {sample({{1, 2000}, {22, 36}, {18, 800}, {20, 880}}),
         sample({{1, 1500}, {22, 72}, {16, 30}, {17, 50}, {19, 300}, {21, 630}}),
         sample({{1, 2500}, {22, 108}, {16, 20}, {17, 80}, {19, 200}, {21, 700}})});
    Config_Record config;
    config.Cut_Off_Flags = 32 | 128;
    ASSERT_EQ(LOG_WriteVehicleFile(paths.logFolder + "/KA 1234.log", config, 5,
                                   QDateTime::currentDateTime(), QFileInfo(drive).fileName()),
              QString());
    const QString recording = paths.oscilloscopeFolder + "/XY 9 2026.12.15 07_30_12.osc";
    test::writeRecorderFile(recording, 5, {sample({{1, 900}})});

    const SummaryRun r = summary(home.path(), {drive, recording, home.path() + "/gone.osc"});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("1 of 3 recordings could not be read")) << r.err.toStdString();
    ASSERT_EQ(r.lines.size(), 3u);

    const QJsonObject& d = r.lines[0];
    EXPECT_EQ(d["file"].toString(), drive);
    EXPECT_EQ(d["kind"].toString(), "recorder");
    EXPECT_EQ(d["start"].toString(), "2026-12-14T10:05:00");
    EXPECT_EQ(d["duration_s"].toDouble(), 15);
    EXPECT_DOUBLE_EQ(d["distance_km"].toDouble(), 0.3); // 216 km/h for 5 s
    EXPECT_EQ(d["time_on_gas_s"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(d["share_on_gas"].toDouble(), 0.6667);
    EXPECT_EQ(d["rpm_average"].toDouble(), 2000);
    EXPECT_EQ(d["rpm_max"].toDouble(), 2500);
    EXPECT_EQ(d["consumption_per"].toString(), "100km");
    // 5.0 L/100 km over 0.1 km and 8.0 over 0.15 km; 8.00 over 0.05 km.
    EXPECT_DOUBLE_EQ(d["fuel_gas_l_m3"].toDouble(), 0.017);
    EXPECT_DOUBLE_EQ(d["fuel_diesel_on_diesel_l_m3"].toDouble(), 0.004);
    const QJsonArray optimal = d["optimal"].toArray();
    ASSERT_FALSE(optimal.isEmpty());
    EXPECT_EQ(optimal[0].toObject()["channel"].toInt(), 1);
    EXPECT_EQ(optimal[0].toObject()["min"].toDouble(), 1400);
    EXPECT_EQ(optimal[0].toObject()["share"].toDouble(), 1); // all three inside 1400..2600
    EXPECT_TRUE(d["trusted"].toBool()) << QJsonDocument(d).toJson().toStdString();

    const QJsonObject& o = r.lines[1];
    EXPECT_EQ(o["kind"].toString(), "recorder"); // its header states seconds
    EXPECT_EQ(o["start"].toString(), "2026-12-15T07:30:12");
    EXPECT_EQ(o["consumption_per"].toString(), "unknown");
    EXPECT_FALSE(o["trusted"].toBool());
    EXPECT_TRUE(o["untrusted"].toArray().contains("fuel_gas_l_m3"));

    EXPECT_TRUE(r.lines[2]["error"].toString().contains("could not be read"));
    EXPECT_FALSE(r.lines[2].contains("duration_s"));

    // Every file read: status 0.
    EXPECT_EQ(summary(home.path(), {drive}).exitCode, 0);
}

TEST(SummaryE2E, ADriveTheRecorderWroteFromTheSimulatorIsSummarisedAsItsSamplesSay) {
    test::LiveWindow harness;
    ASSERT_TRUE(harness.startSimulator({"--full-speed", "--car", "KA 1234"}));
    harness.makeProgram([](STS_Record& s) {
        s.LOG_Active = true;
        s.LOG_Frequency = 1;
    });
    ASSERT_TRUE(harness.showConnected());
    test::runFor(5500);
    harness.closeProgram();
    QStringList files;
    QDirIterator it(harness.dir.path(), {"*.osc"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    ASSERT_EQ(files.size(), 1);
    QFile f(files.front());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const qint64 n = (bytes.size() - 48) / 48;
    ASSERT_GE(n, 3);
    qint64 speedSum = 0;
    int rpmMax = 0;
    for (qint64 k = 0; k < n; ++k) {
        auto v = [&](int c) {
            return qFromLittleEndian<qint16>(bytes.constData() + 48 + k * 48 + 2 * (c - 1));
        };
        speedSum += v(22);
        rpmMax = std::max<int>(rpmMax, v(1));
    }

    const SummaryRun r = summary(harness.dir.path(), {files.front()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(r.lines.size(), 1u);
    const QJsonObject& j = r.lines[0];
    std::cout << QJsonDocument(j).toJson(QJsonDocument::Compact).toStdString() << '\n';
    EXPECT_EQ(j["kind"].toString(), "recorder");
    EXPECT_EQ(j["period_ms"].toInt(), 1000);
    EXPECT_EQ(j["samples"].toInt(), n);
    EXPECT_EQ(j["duration_s"].toDouble(), double(n));
    EXPECT_NEAR(j["distance_km"].toDouble(), speedSum / 3600.0, 0.0005);
    EXPECT_EQ(j["rpm_max"].toInt(), rpmMax);
    const double onEither = j["time_on_gas_s"].toDouble() + j["time_on_diesel_s"].toDouble() +
                            j["time_engine_off_s"].toDouble() + j["time_mode_unknown_s"].toDouble();
    EXPECT_EQ(onEither, double(n));
    // The recorder's vehicle file beside the vehicle's folder tells the unit.
    EXPECT_NE(j["consumption_per"].toString(), "unknown");
    // A genuine drive has nothing to mark.
    EXPECT_TRUE(j["trusted"].toBool()) << QJsonDocument(j).toJson().toStdString();
}

} // namespace
