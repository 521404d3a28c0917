#include "review/drive_catalogue.h"

#include "recording/log_files.h"
#include "review/recording_vehicle.h"
#include "review/summary_cache.h"
#include "settings/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace vodash {

namespace {

const QString kCountner = QStringLiteral("Countner");

// Names listed in a section of the recorder's catalogue, as many as the recorder keeps.
QStringList listedNames(const IniFile& ini, const QString& section) {
    QStringList out;
    const int n = std::clamp(ini.readInteger(section, kCountner, 0), 0, kLogMostListed);
    for (int k = 1; k <= n; ++k) {
        const QString name = ini.readString(section, QStringLiteral("Name_%1").arg(k), QString());
        // A listed name is a plain name in a folder of the Log folder, never a path.
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) &&
            !name.contains(QLatin1Char('\\')) && name != QLatin1String("..") &&
            name != QLatin1String("."))
            out << name;
    }
    return out;
}

// The month a data file's name gives ("… yyyy.MM.dd hh_mm.osc"), for a file not on disk.
QString monthOfName(const QString& name) {
    static const QRegularExpression re(QStringLiteral(R"((\d{4}\.\d{2})\.\d{2} \d{2}_\d{2})"));
    const auto m = re.match(name);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("?");
}

DriveStatus statusOf(const Summary& s) {
    if (s.failed())
        return DriveStatus::Unreadable;
    return s.untrusted.none() && s.problems.empty() ? DriveStatus::Fine : DriveStatus::Marked;
}

bool byStart(const DriveItem& a, const DriveItem& b) {
    if (a.summary.start != b.summary.start)
        return a.summary.start < b.summary.start;
    return a.name < b.name;
}

// The recordings of one folder: "*.osc", and old files that have a ".cp" companion.
QFileInfoList recordingsIn(const QDir& dir) {
    const QFileInfoList all = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    QFileInfoList out;
    QSet<QString> companions;
    for (const QFileInfo& f : all)
        if (f.fileName().endsWith(QStringLiteral(".cp"), Qt::CaseInsensitive))
            companions.insert(f.fileName().chopped(3));
    for (const QFileInfo& f : all) {
        const QString name = f.fileName();
        if (name.endsWith(QStringLiteral(".osc"), Qt::CaseInsensitive) ||
            (name.size() > 4 && companions.contains(name.chopped(4)) &&
             !name.endsWith(QStringLiteral(".cp"), Qt::CaseInsensitive)))
            out << f;
    }
    return out;
}

struct Lister {
    const SummaryOptions& base;
    const std::function<bool(int, int)>& progress;
    DriveCatalogue& out;
    int total = 0;
    bool stopped = false;

    // The folder's drives, each summarised from the cache or from the file.
    std::vector<DriveItem> folder(const QString& path, const QFileInfoList& files,
                                  ConsumptionBasis basis, const QString& logFolder) {
        std::vector<DriveItem> items;
        SummaryCache cache(path);
        cache.load();
        for (const QFileInfo& f : files) {
            if (stopped)
                break;
            SummaryOptions o = base;
            o.basis = basis;
            if (basis == ConsumptionBasis::Unknown)
                o.basis = consumptionBasisFor(f.filePath(), logFolder);
            const QString key = summaryOptionsKey(o);
            DriveItem item;
            item.path = f.filePath();
            item.name = f.fileName();
            if (auto cached = cache.find(f, key)) {
                item.summary = std::move(*cached);
                ++out.fromCache;
            } else {
                item.summary = summarizeRecording(f.filePath(), o);
                cache.put(f, key, item.summary);
            }
            item.status = statusOf(item.summary);
            items.push_back(std::move(item));
            ++out.drives;
            if (progress && !progress(out.drives, total))
                stopped = true;
        }
        QString why;
        if (!stopped && !cache.save(&why))
            out.problems << why;
        std::sort(items.begin(), items.end(), byStart);
        return items;
    }
};

} // namespace

DriveCatalogue listDrives(const CatalogueSources& sources, const SummaryOptions& options,
                          const std::function<bool(int, int)>& progress) {
    DriveCatalogue out;
    Lister lister{options, progress, out};

    // What is on disk: a folder per vehicle, in it a folder per month.
    struct Found {
        QString folder;
        QFileInfoList files;
    };
    std::map<QString, std::map<QString, Found>> disk; // vehicle -> month -> files
    const QDir log(sources.logFolder);
    const bool one = !sources.onlyVehicle.isEmpty();
    for (const QFileInfo& v : log.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (one && v.fileName() != sources.onlyVehicle)
            continue;
        auto& months = disk[v.fileName()];
        for (const QFileInfo& m :
             QDir(v.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (!sources.onlyMonth.isEmpty() && m.fileName() != sources.onlyMonth)
                continue;
            Found found{m.filePath(), recordingsIn(QDir(m.filePath()))};
            lister.total += int(found.files.size());
            months[m.fileName()] = std::move(found);
        }
    }
    const QFileInfoList oscFiles = one || sources.oscilloscopeFolder.isEmpty()
                                       ? QFileInfoList()
                                       : recordingsIn(QDir(sources.oscilloscopeFolder));
    lister.total += int(oscFiles.size());

    // What the recorder's catalogue lists.
    IniFile catalogue;
    const LogPaths logPaths{sources.logFolder, sources.baseName};
    std::map<QString, QStringList> listed;
    if (catalogue.load(logPaths.catalogue()))
        for (const QString& vehicle : listedNames(catalogue, QStringLiteral("CFG")))
            listed[vehicle] = listedNames(catalogue, vehicle);
    for (const auto& [vehicle, files] : listed)
        if (!one || vehicle == sources.onlyVehicle)
            disk[vehicle]; // a catalogued vehicle without a folder is listed too

    for (auto& [vehicleName, months] : disk) {
        VehicleItem vehicle;
        vehicle.name = vehicleName;
        const auto cat = listed.find(vehicleName);
        vehicle.catalogued = cat != listed.end();
        QSet<QString> listedFiles;
        if (vehicle.catalogued)
            for (const QString& f : cat->second)
                listedFiles.insert(f);
        // The unit of consumption is the vehicle's, read once.
        const QString vehicleFile = logPaths.vehicleFile(vehicleName);
        ConsumptionBasis basis = ConsumptionBasis::Unknown;
        if (QFileInfo(vehicleFile).isFile()) {
            IniFile v;
            if (v.load(vehicleFile) &&
                v.hasKey(QStringLiteral("CFG"), QStringLiteral("Cut_Off_Flags")))
                basis =
                    (v.readInteger(QStringLiteral("CFG"), QStringLiteral("Cut_Off_Flags"), 0) & 32)
                        ? ConsumptionBasis::Per100Km
                        : ConsumptionBasis::PerHour;
        }
        QSet<QString> seen;
        std::map<QString, MonthItem> monthItems;
        for (auto& [monthName, found] : months) {
            MonthItem& month = monthItems[monthName];
            month.name = monthName;
            month.drives = lister.folder(found.folder, found.files, basis, sources.logFolder);
            for (DriveItem& d : month.drives) {
                d.catalogued = listedFiles.contains(d.name);
                seen.insert(d.name);
            }
        }
        // A stopped listing has not looked everywhere: nothing is taken for missing.
        for (const QString& f : listedFiles) {
            if (seen.contains(f) || lister.stopped)
                continue;
            if (!sources.onlyMonth.isEmpty() && monthOfName(f) != sources.onlyMonth)
                continue;
            DriveItem missing;
            missing.name = f;
            missing.catalogued = true;
            missing.status = DriveStatus::Missing;
            missing.summary.error =
                QStringLiteral("Listed in the recorder's catalogue but not on disk");
            const QString month = monthOfName(f);
            missing.path =
                log.filePath(vehicleName + QLatin1Char('/') + month + QLatin1Char('/') + f);
            missing.summary.path = missing.path;
            MonthItem& m = monthItems[month];
            m.name = month;
            m.drives.push_back(std::move(missing));
        }
        for (auto& [name, month] : monthItems) {
            std::sort(month.drives.begin(), month.drives.end(), byStart);
            for (const DriveItem& d : month.drives) {
                month.totals.add(d.summary);
                vehicle.totals.add(d.summary);
            }
            vehicle.months.push_back(std::move(month));
        }
        out.vehicles.push_back(std::move(vehicle));
    }
    if (!oscFiles.isEmpty())
        out.recordings = lister.folder(sources.oscilloscopeFolder, oscFiles,
                                       ConsumptionBasis::Unknown, sources.logFolder);
    return out;
}

} // namespace vodash
