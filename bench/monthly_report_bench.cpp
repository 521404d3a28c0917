// The monthly report of a vehicle with 31 drives in the month (one a day, an hour and a half
// each at 1 s a sample, about 8.5 MB) as `vodash --report` writes it: once with no summary
// cache (every drive read), then with the cache the first run left, as PDF and as HTML.
//
//   bench_monthly_report

#include "features/config_record.h"
#include "recording/log_files.h"
#include "review/ui/monthly_report.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>

using namespace vodash;

namespace {

constexpr int kDrives = 31;
constexpr int kSamplesPerDrive = 5700;

void writeDrive(const QString& log, const QDate& day, QRandomGenerator& rng) {
    const QString vehicle = QStringLiteral("KA 1234");
    const QDateTime start(day, QTime(7 + int(rng.bounded(10)), int(rng.bounded(60))));
    const LogPaths paths{log, QStringLiteral("vodash")};
    QDir().mkpath(paths.monthFolder(vehicle, start));
    const QString file = paths.dataFile(vehicle, start);
    if (!LOG_BeginDataFile(file, Config_Record{}, 1, start).isEmpty())
        qFatal("cannot write %s", qPrintable(file));
    QByteArray body(kSamplesPerDrive * 48, '\0');
    double rpm = 800, speed = 0, tps = 100;
    for (int k = 0; k < kSamplesPerDrive; ++k) {
        rpm = std::clamp(rpm + rng.bounded(200.0) - 100, 700.0, 3500.0);
        speed = std::clamp(speed + rng.bounded(6.0) - 3, 0.0, 120.0);
        tps = std::clamp(tps + rng.bounded(20.0) - 10, 50.0, 450.0);
        const bool gas = (k / 600) % 5 != 0;
        qint16 s[24] = {};
        s[0] = qint16(rpm);
        s[1] = qint16(tps);
        s[12] = 1350;
        s[15] = gas ? 25 : 100;
        s[16] = gas ? 60 : 0;
        s[17] = gas ? 0 : 900;
        s[18] = gas ? 250 : 0;
        s[21] = qint16(speed);
        s[22] = 1200;
        s[23] = 800;
        for (int c = 0; c < 24; ++c)
            qToLittleEndian<qint16>(s[c], body.data() + k * 48 + c * 2);
    }
    QFile f(file);
    if (!f.open(QIODevice::Append) || f.write(body) != body.size())
        qFatal("cannot write %s", qPrintable(file));
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("Log"));
    QRandomGenerator rng(7);
    for (int d = 1; d <= kDrives; ++d)
        writeDrive(log, QDate(2026, 12, d), rng);
    const CatalogueSources sources{log, QString(), QStringLiteral("vodash")};
    const QDateTime made(QDate(2027, 1, 1), QTime(8, 0));
    struct Run {
        const char* what;
        QString out;
    };
    const Run runs[] = {
        {"PDF, no summary cache (every drive read)", QString()},
        {"PDF, summaries from the cache", QString()},
        {"HTML, summaries from the cache", dir.filePath(QStringLiteral("report.html"))},
    };
    for (const Run& r : runs) {
        QElapsedTimer t;
        t.start();
        const ReportRun run = runMonthlyReport(sources, SummaryOptions{}, QStringLiteral("KA 1234"),
                                               QStringLiteral("2026.12"), r.out, made);
        const qint64 ms = t.elapsed();
        if (run.status != ReportRun::Written || run.drives != kDrives)
            qFatal("%s", qPrintable(run.message));
        std::printf("%-45s %6lld ms  %7lld bytes\n", r.what, static_cast<long long>(ms),
                    static_cast<long long>(QFileInfo(run.path).size()));
    }
    return 0;
}
