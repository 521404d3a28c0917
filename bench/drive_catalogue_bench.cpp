// A year of drives (365 recorder files, about 100 MB) listed and summarised as the drives
// browser does it: once with no summary cache (every file read), once with the caches the
// first listing left (the target: a second or less), once after one drive changed; and the
// summaries read straight from the files, for their rate. The peak memory shows that a
// summary is read in constant memory.
//
//   bench_drive_catalogue [FOLDER]   (default: a temporary folder, removed afterwards)

#include "features/config_record.h"
#include "recording/log_files.h"
#include "review/drive_catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <QDirIterator>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

using namespace vodash;

namespace {

constexpr int kDrives = 365;
constexpr int kSamplesPerDrive = 5700; // 1 s a sample: about an hour and a half of driving

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A drive of the vehicle on `day`: engine speed, speed and the fuel channels wandering, on gas
// most of the time.
void writeDrive(const QString& log, const QDate& day, QRandomGenerator& rng) {
    const QString vehicle = QStringLiteral("KA 1234");
    const QDateTime start(day, QTime(7 + int(rng.bounded(10)), int(rng.bounded(60))));
    const LogPaths paths{log, QStringLiteral("vodash")};
    QDir().mkpath(paths.monthFolder(vehicle, start));
    const QString file = paths.dataFile(vehicle, start);
    if (!LOG_BeginDataFile(file, Config_Record{}, 1, start).isEmpty())
        qFatal("cannot write %s", qPrintable(file));
    QByteArray body(kSamplesPerDrive * 48, '\0');
    double rpm = 800, speed = 0;
    for (int k = 0; k < kSamplesPerDrive; ++k) {
        rpm = std::clamp(rpm + rng.bounded(200.0) - 100, 700.0, 3500.0);
        speed = std::clamp(speed + rng.bounded(6.0) - 3, 0.0, 120.0);
        const bool gas = (k / 600) % 5 != 0;
        qint16 s[24] = {};
        s[0] = qint16(rpm);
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

// The files out of the page cache (written to disk first), so that the first listing reads
// them from the disk as after a reboot; this touches no one else's files.
void evict(const QString& folder) {
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray path = QFile::encodeName(it.next());
        const int fd = ::open(path.constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

double listSeconds(const CatalogueSources& sources, const SummaryOptions& o, DriveCatalogue* out) {
    QElapsedTimer t;
    t.start();
    *out = listDrives(sources, o);
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    const CatalogueSources sources{root + QStringLiteral("/Log"),
                                   root + QStringLiteral("/Oscilloscope"),
                                   QStringLiteral("vodash")};
    QRandomGenerator rng(2026);
    QElapsedTimer t;
    t.start();
    qint64 bytes = 0;
    for (int d = 0; d < kDrives; ++d)
        writeDrive(sources.logFolder, QDate(2026, 1, 1).addDays(d), rng);
    bytes = qint64(kDrives) * (48 + qint64(kSamplesPerDrive) * 48);
    Config_Record config; // consumption per hour
    LOG_WriteVehicleFile(LogPaths{sources.logFolder, QStringLiteral("vodash")}.vehicleFile(
                             QStringLiteral("KA 1234")),
                         config, 1, QDateTime::currentDateTime(), QStringLiteral("x.osc"));
    std::printf("written: %d drives, %.1f MB in %.2f s\n", kDrives, bytes / 1e6,
                t.nsecsElapsed() / 1e9);

    SummaryOptions o;
    o.omrMin[1] = 1000;
    o.omrMax[1] = 2000;
    DriveCatalogue c;
    const long before = peakKb();
    const double hot = listSeconds(sources, o, &c);
    std::printf("listing without caches, files in the page cache: %.3f s\n", hot);
    for (const MonthItem& m : c.vehicles.front().months)
        QFile::remove(sources.logFolder + QStringLiteral("/KA 1234/") + m.name +
                      QStringLiteral("/vodash summaries.cache"));
    evict(root);
    const double cold = listSeconds(sources, o, &c);
    std::printf("listing without caches, files from the disk: %.3f s (%d drives, %d from a cache, "
                "%.0f MB/s), peak "
                "memory %ld kB (before %ld kB)\n",
                cold, c.drives, c.fromCache, bytes / 1e6 / cold, peakKb(), before);
    const double warm = listSeconds(sources, o, &c);
    std::printf("listing with the caches: %.3f s (%d drives, %d from a cache)%s\n", warm, c.drives,
                c.fromCache, warm <= 1.0 ? "" : "  ** over the 1 s target **");
    // One drive of the year goes on: only it is read again.
    const QString last = sources.logFolder + QStringLiteral("/KA 1234/2026.12/") +
                         QDir(sources.logFolder + QStringLiteral("/KA 1234/2026.12"))
                             .entryList({QStringLiteral("*.osc")}, QDir::Files, QDir::Name)
                             .back();
    QByteArray sample(48, '\0');
    for (const auto& [channel, value] :
         {std::pair{1, 900}, {13, 1350}, {16, 100}, {23, 1200}, std::pair{24, 800}})
        qToLittleEndian<qint16>(qint16(value), sample.data() + (channel - 1) * 2);
    LOG_AppendSample(last, sample);
    const double changed = listSeconds(sources, o, &c);
    std::printf("listing after one drive changed: %.3f s (%d from a cache)\n", changed,
                c.fromCache);
    const auto& y = c.vehicles.front().totals;
    for (const MonthItem& m : c.vehicles.front().months)
        for (const DriveItem& d : m.drives)
            if (d.status != DriveStatus::Fine)
                std::printf("marked: %s: %s\n", qPrintable(d.name),
                            qPrintable(d.summary.problems.empty() ? d.summary.error
                                                                  : d.summary.problems[0].text));
    std::printf("the year: %.1f h, %.0f km, %.1f %% on gas, marked: %s\n",
                *y.value(Figure::Duration) / 3600, *y.value(Figure::Distance),
                *y.value(Figure::ShareOnGas) * 100, y.marked().any() ? "yes" : "no");
    return warm <= 1.0 ? 0 : 1;
}
