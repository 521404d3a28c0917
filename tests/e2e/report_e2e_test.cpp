// `vodash --report VEHICLE --month YYYY.MM` run as a user runs it, without a display: a month of
// drives written with the recorder's own writers (one with a damaged tail, one foreign file
// among them) gives a PDF beside the month's folder whose text holds the identity, the drives
// with their marks and the totals; `--out x.html` gives a self-contained page with its four
// charts; a month without drives says so; the usage errors and a report that cannot be written
// say why with their status.

#include "../review/review_fixture.h"
#include "recording/log_files.h"
#include "settings/paths.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace vodash;
using test::sample;

namespace {

struct ReportRunResult {
    int exitCode = -1;
    QString out, err;
};

ReportRunResult report(const QString& home, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME"})
        env.remove(name);
    env.insert("HOME", home);
    p.setProcessEnvironment(env);
    p.start(VODASH_EXE, args);
    ReportRunResult r;
    EXPECT_TRUE(p.waitForFinished(60000));
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct ReportE2E : ::testing::Test {
    QTemporaryDir home;
    Paths paths = Paths_Resolve(VODASH_EXE, home.path() + "/Documents");
    QString month() const { return paths.logFolder + "/KA 1234/2026.12/"; }

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(paths.userDataFolder));
        // Two days of driving: on the 14th 15 s, two thirds on gas; on the 20th on diesel.
        test::writeRecorderFile(month() + "KA 1234 2026.12.14 10_05.osc", 5,
                                {sample({{1, 2000}, {2, 120}, {22, 36}, {18, 800}}),
                                 sample({{1, 1500}, {2, 260}, {22, 72}, {16, 30}, {17, 50}}),
                                 sample({{1, 2500}, {2, 380}, {22, 108}, {16, 20}, {17, 80}})});
        test::writeRecorderFile(month() + "KA 1234 2026.12.20 08_30.osc", 5,
                                {sample({{1, 1800}, {22, 50}}), sample({{1, 1800}, {22, 50}})});
        // A drive whose file ends in part of a sample: its time figures are marked.
        test::writeRecorderFile(month() + "KA 1234 2026.12.21 17_00.osc", 5,
                                {sample({{1, 1000}, {22, 20}})}, QByteArray(7, '\x01'));
        QFile foreign(month() + "KA 1234 2026.12.22 09_00.osc");
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.write("this is no recording");
        foreign.close();
        Config_Record config;
        config.ECU_Name = "VO-ECU";
        config.ECU_Version = "2.11";
        config.ECU_Date = "2021.06.10";
        ASSERT_EQ(LOG_WriteVehicleFile(paths.logFolder + "/KA 1234.log", config, 5,
                                       QDateTime(QDate(2026, 12, 21), QTime(17, 1)),
                                       "KA 1234 2026.12.21 17_00.osc"),
                  QString());
    }
};

TEST_F(ReportE2E, AMonthGivesAPdfBesideItsFolderWithTheDrivesTheirMarksAndTheTotals) {
    const ReportRunResult r = report(home.path(), {"--report", "KA 1234", "--month", "2026.12"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString pdf = paths.logFolder + "/KA 1234/KA 1234 2026.12 report.pdf";
    EXPECT_TRUE(r.out.contains(QDir::toNativeSeparators(pdf))) << r.out.toStdString();
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    // (pdftotext gives the "fi" of the page as one ligature: the words looked for have none.)
    const QString text = pdfText(pdf);
    for (const char* expected : {"KA 1234: December 2026",
                                 "VO-ECU",
                                 "2021.06.10",
                                 "per hour",
                                 "4 (1 unreadable",
                                 "2026.12.14",
                                 "10:05",
                                 "0:00:15",
                                 "67",
                                 "2026.12.20",
                                 "08:30",
                                 "0:00:10",
                                 "2026.12.21",
                                 "marked",
                                 "2026.12.22",
                                 "unreadable",
                                 "Month",
                                 "ends in part of a sample",
                                 "could not be read",
                                 "marked * cannot be trusted"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    // The damaged drive's duration and the month's are marked; the first drive's are not.
    EXPECT_TRUE(text.contains(QRegularExpression(R"(2026\.12\.21\s+17:00\s+0:00:05\*)")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(R"(Month\s+0:00:30\*)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(R"(10:05\s+0:00:15\s)"))) << text.toStdString();
    // Nothing else in the month's folder changed but its summary cache.
    EXPECT_EQ(QDir(month()).entryList(QDir::Files).size(), 5);
}

TEST_F(ReportE2E, HtmlByItsExtensionAMonthWithoutDrivesSaysSo) {
    const QString html = home.path() + "/out/ka.html";
    QDir().mkpath(home.path() + "/out");
    ReportRunResult r =
        report(home.path(), {"--report", "KA 1234", "--month", "2026.12", "--out", html});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    EXPECT_EQ(page.count("<img src=\"data:image/png;base64,"), 4);
    for (const char* chart :
         {"Distance per day", "Share on gas per day", "Engine speed", "Throttle (TPS 1, V)"})
        EXPECT_TRUE(page.contains(chart)) << chart;

    r = report(home.path(), {"--report", "KA 1234", "--month", "2026.11", "--out",
                             home.path() + "/out/empty.pdf"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(pdfText(home.path() + "/out/empty.pdf")
                    .contains("No drives were recorded for KA 1234 in 2026.11."));
}

TEST_F(ReportE2E, UsageErrorsAndAReportThatCannotBeWrittenSayWhy) {
    struct Case {
        QStringList args;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {{"--report", "XY 9", "--month", "2026.12"}, 2, "There is no vehicle 'XY 9'"},
        {{"--report", "../KA 1234", "--month", "2026.12"}, 2, "is not a vehicle name"},
        {{"--report", "KA 1234", "--month", "2026-12"}, 2, "is not in the form YYYY.MM"},
        {{"--report", "KA 1234", "--month", "2026.13"}, 2, "is not in the form YYYY.MM"},
        {{"--report", "KA 1234"}, 2, "--report needs --month YYYY.MM"},
        {{"--month", "2026.12"}, 2, "--month goes with --report"},
        {{"--report", "KA 1234", "--month", "2026.12", "--out", "/nonexistent-folder/report.pdf"},
         1,
         "The report could not be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ReportRunResult r = report(home.path(), c.args);
        EXPECT_EQ(r.exitCode, c.status);
        EXPECT_TRUE(r.err.contains(c.said)) << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(paths.logFolder + "/XY 9"));
}

} // namespace
