#include "review/ui/monthly_report.h"

#include "review/drive_catalogue_model.h"
#include "review/ui/report_module.h"
#include "settings/ini_file.h"
#include "shell/version.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <map>

namespace vodash {

namespace {

const QString kMark = QStringLiteral("*");
const QString kNone = QStringLiteral("-");

QString num(std::optional<double> v, int decimals) {
    return v ? QString::number(*v, 'f', decimals) : kNone;
}

// A figure's text, with the mark when it cannot be trusted.
template <typename Of>
QString cell(const Of& of, Figure f, const FigureSet& untrusted, int decimals, double scale = 1) {
    const auto v = of.value(f);
    QString text = f == Figure::Duration ? DriveCatalogueModel::durationText(v)
                                         : num(v ? std::optional(*v * scale) : v, decimals);
    if (text.isEmpty())
        text = kNone;
    return v && untrusted.test(size_t(f)) ? text + kMark : text;
}

template <typename Of> QStringList figureCells(const Of& of, const FigureSet& untrusted) {
    return {
        cell(of, Figure::Duration, untrusted, 0),        cell(of, Figure::Distance, untrusted, 1),
        cell(of, Figure::ShareOnGas, untrusted, 0, 100), cell(of, Figure::RpmAverage, untrusted, 0),
        cell(of, Figure::RpmMax, untrusted, 0),          cell(of, Figure::FuelGas, untrusted, 2),
        cell(of, Figure::FuelDiesel, untrusted, 2),      cell(of, Figure::Cost, untrusted, 2)};
}

QString statusWord(DriveStatus s) {
    switch (s) {
    case DriveStatus::Fine:
        return {};
    case DriveStatus::Marked:
        return QStringLiteral("marked");
    case DriveStatus::Unreadable:
        return QStringLiteral("unreadable");
    case DriveStatus::Missing:
        return QStringLiteral("missing");
    }
    return {};
}

// Time per band as a share of the time in all bands, in per cent.
template <size_t N> std::vector<double> shares(const std::array<double, N>& seconds) {
    double all = 0;
    for (double s : seconds)
        all += s;
    std::vector<double> out;
    for (double s : seconds)
        out.push_back(all > 0 ? s / all * 100 : 0);
    return out;
}

struct Day {
    DriveFigures figures;
};

} // namespace

bool isVehicleName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    for (QChar c : name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool isReportMonth(const QString& month) {
    static const QRegularExpression re(QStringLiteral(R"(^\d{4}\.(0[1-9]|1[0-2])$)"));
    return re.match(month).hasMatch();
}

QString monthlyReportPath(const QString& logFolder, const QString& vehicle, const QString& month) {
    return QDir(logFolder).filePath(vehicle + QLatin1Char('/') + vehicle + QLatin1Char(' ') +
                                    month + QStringLiteral(" report.pdf"));
}

ReportDocument monthlyReport(const QString& vehicle, const QString& month,
                             const VehicleItem* listed, const QString& vehicleFile,
                             const QDateTime& made) {
    ReportDocument doc;
    const QDate first =
        QDate::fromString(month + QStringLiteral(".01"), QStringLiteral("yyyy.MM.dd"));
    const QString monthName =
        first.isValid() ? QLocale::c().toString(first, QStringLiteral("MMMM yyyy")) : month;
    doc.title = QStringLiteral("%1: %2").arg(vehicle, monthName);
    doc.facts.push_back({QStringLiteral("Vehicle"), vehicle});
    doc.facts.push_back({QStringLiteral("Month"), month});

    // Who the vehicle's controller is, as the recorder wrote it for its latest data file.
    IniFile ini;
    if (!vehicleFile.isEmpty() && ini.load(vehicleFile)) {
        const QString ecu = QStringLiteral("ECU");
        auto fact = [&](const char* label, const QString& section, const char* key) {
            const QString v =
                ini.readString(section, QString::fromLatin1(key), QString()).trimmed();
            doc.facts.push_back({QString::fromLatin1(label), v.isEmpty() ? kNone : v});
        };
        fact("Controller", ecu, "Name");
        fact("Controller version", ecu, "Version");
        fact("Controller date", ecu, "Date");
        const int every = ini.readInteger(QStringLiteral("LOG"), QStringLiteral("Frequency"), -1);
        if (every > 0)
            doc.facts.push_back(
                {QStringLiteral("Recorded every"), QStringLiteral("%1 s").arg(every)});
        const QString cfg = QStringLiteral("CFG"), flags = QStringLiteral("Cut_Off_Flags");
        if (ini.hasKey(cfg, flags))
            doc.facts.push_back(
                {QStringLiteral("Consumption stated"), (ini.readInteger(cfg, flags, 0) & 32) == 32
                                                           ? QStringLiteral("per 100 km")
                                                           : QStringLiteral("per hour")});
    } else {
        doc.facts.push_back({QStringLiteral("Controller"),
                             QStringLiteral("unknown (no vehicle file %1.log)").arg(vehicle)});
    }

    const MonthItem* m = nullptr;
    if (listed)
        for (const MonthItem& candidate : listed->months)
            if (candidate.name == month)
                m = &candidate;
    doc.footer =
        QStringLiteral("Made by VoDash %1 on %2")
            .arg(QLatin1String(kVersion), made.toString(QStringLiteral("yyyy.MM.dd hh:mm")));
    if (!m || m->drives.empty()) {
        doc.facts.push_back({QStringLiteral("Drives"), QStringLiteral("0")});
        doc.heading(QStringLiteral("Drives"));
        doc.paragraph(QStringLiteral("No drives were recorded for %1 in %2.").arg(vehicle, month));
        return doc;
    }
    const SummaryTotals& totals = m->totals;
    doc.facts.push_back({QStringLiteral("Drives"),
                         totals.failedFiles > 0 ? QStringLiteral("%1 (%2 unreadable or missing)")
                                                      .arg(totals.files)
                                                      .arg(totals.failedFiles)
                                                : QString::number(totals.files)});

    // The drives, one row each, and the month's totals.
    ReportTable table;
    table.header = {QStringLiteral("Date"),
                    QStringLiteral("Start"),
                    QStringLiteral("Duration"),
                    QStringLiteral("Distance, km"),
                    QStringLiteral("On gas, %"),
                    QStringLiteral("Avg. RPM"),
                    QStringLiteral("Max. RPM"),
                    QStringLiteral("Gas, L (m³)"),
                    QStringLiteral("Diesel, L (m³)"),
                    QStringLiteral("Cost"),
                    QStringLiteral("Note")};
    table.numeric = {2, 3, 4, 5, 6, 7, 8, 9};
    QStringList notes;
    std::map<QDate, Day> days;
    bool undated = false;
    for (const DriveItem& d : m->drives) {
        const Summary& s = d.summary;
        QStringList row{s.start.isValid() ? s.start.toString(QStringLiteral("yyyy.MM.dd")) : kNone,
                        s.start.isValid() ? s.start.toString(QStringLiteral("hh:mm")) : kNone};
        if (s.failed()) {
            for (int c = 0; c < 8; ++c)
                row << kNone;
        } else {
            row << figureCells(s, s.untrusted);
        }
        row << statusWord(d.status);
        table.rows.push_back(row);
        const QString when =
            s.start.isValid() ? s.start.toString(QStringLiteral("yyyy.MM.dd hh:mm")) : d.name;
        if (s.failed())
            notes << QStringLiteral("%1 (%2): %3").arg(when, d.name, s.error);
        else
            for (const SummaryProblem& p : s.problems)
                notes << QStringLiteral("%1: %2").arg(when, p.text);
        if (!s.failed()) {
            if (s.start.isValid())
                days[s.start.date()].figures.add(s.figures);
            else
                undated = true;
        }
    }
    QStringList total{QStringLiteral("Month"), QString()};
    total << figureCells(totals, totals.marked()) << QString();
    table.rows.push_back(total);
    table.totalRow = true;
    doc.heading(QStringLiteral("Drives"));
    doc.table(std::move(table));
    doc.paragraph(QStringLiteral("A figure marked * cannot be trusted; \"-\" is a figure the "
                                 "recording does not give. Fuel in L (gas in m³ where the "
                                 "controller counts it so), cost in the controller's money."));
    if (!notes.isEmpty()) {
        doc.heading(QStringLiteral("Notes"));
        for (const QString& n : notes)
            doc.paragraph(QStringLiteral("* ") + n);
    }

    // Per day of the month, and the time per band of engine speed and throttle.
    doc.heading(QStringLiteral("Charts"));
    ReportChart distance{
        QStringLiteral("Distance per day of the month"), QStringLiteral("km"), {}, {}};
    ReportChart gas{
        QStringLiteral("Share on gas per day of the month"), QStringLiteral("%"), {}, {}};
    ReportChart::Series km{QStringLiteral("Distance"), {}, 0xff4080c0};
    ReportChart::Series onGas{QStringLiteral("On gas"), {}, 0xff40a060};
    for (int day = 1; first.isValid() && day <= first.daysInMonth(); ++day) {
        const QDate date(first.year(), first.month(), day);
        distance.categories << QString::number(day);
        gas.categories << QString::number(day);
        const auto it = days.find(date);
        const DriveFigures f = it == days.end() ? DriveFigures{} : it->second.figures;
        km.values.push_back(f.distanceKm);
        const double judged = f.onGasS + f.onDieselS;
        onGas.values.push_back(judged > 0 ? f.onGasS / judged * 100 : 0);
    }
    distance.series.push_back(std::move(km));
    gas.series.push_back(std::move(onGas));
    doc.chart(std::move(distance));
    doc.chart(std::move(gas));
    ReportChart rpm{QStringLiteral("Engine speed (RPM): time per band (engine turning)"),
                    QStringLiteral("% of time"),
                    {},
                    {}};
    for (int b = 0; b < kRpmBands; ++b)
        rpm.categories
            << (b + 1 < kRpmBands
                    ? QStringLiteral("%1-%2").arg(b * kRpmBandWidth).arg((b + 1) * kRpmBandWidth)
                    : QStringLiteral("%1+").arg(b * kRpmBandWidth));
    rpm.series.push_back({QStringLiteral("RPM"), shares(totals.figures.rpmBandS), 0xffc06040});
    doc.chart(std::move(rpm));
    ReportChart tps{QStringLiteral("Throttle (TPS 1, V): time per band (engine turning)"),
                    QStringLiteral("% of time"),
                    {},
                    {}};
    for (int b = 0; b < kTpsBands; ++b)
        tps.categories << QStringLiteral("%1-%2")
                              .arg(b * kTpsBandWidth / 100.0, 0, 'f', 1)
                              .arg((b + 1) * kTpsBandWidth / 100.0, 0, 'f', 1);
    tps.series.push_back({QStringLiteral("TPS 1"), shares(totals.figures.tpsBandS), 0xff8060c0});
    doc.chart(std::move(tps));
    if (undated)
        doc.paragraph(QStringLiteral("Drives whose start is not known are in the totals and the "
                                     "histograms, not in the charts per day."));
    if (totals.marked().any())
        doc.paragraph(QStringLiteral("The charts include figures marked * in the table."));
    return doc;
}

ReportRun runMonthlyReport(const CatalogueSources& sources, const SummaryOptions& options,
                           const QString& vehicle, const QString& month, const QString& out,
                           const QDateTime& made,
                           const std::function<bool(int done, int total)>& progress) {
    ReportRun run;
    if (!isVehicleName(vehicle)) {
        run.status = ReportRun::Usage;
        run.message = QStringLiteral("'%1' is not a vehicle name.").arg(vehicle);
        return run;
    }
    if (!isReportMonth(month)) {
        run.status = ReportRun::Usage;
        run.message = QStringLiteral("The month '%1' is not in the form YYYY.MM.").arg(month);
        return run;
    }
    CatalogueSources only = sources;
    only.onlyVehicle = vehicle;
    only.onlyMonth = month;
    only.oscilloscopeFolder.clear();
    const DriveCatalogue listing = listDrives(only, options, progress);
    const QString vehicleFile = QDir(sources.logFolder).filePath(vehicle + QStringLiteral(".log"));
    const bool hasFile = QFileInfo(vehicleFile).isFile();
    if (listing.vehicles.empty() && !hasFile) {
        run.status = ReportRun::Usage;
        run.message = QStringLiteral("There is no vehicle '%1' in %2.")
                          .arg(vehicle, QDir::toNativeSeparators(sources.logFolder));
        return run;
    }
    const VehicleItem* listed = listing.vehicles.empty() ? nullptr : &listing.vehicles.front();
    const ReportDocument doc =
        monthlyReport(vehicle, month, listed, hasFile ? vehicleFile : QString(), made);
    run.path = out.isEmpty() ? monthlyReportPath(sources.logFolder, vehicle, month) : out;
    if (listed)
        for (const MonthItem& m : listed->months)
            if (m.name == month)
                run.drives = int(m.drives.size());
    if (out.isEmpty())
        QDir().mkpath(QFileInfo(run.path).absolutePath());
    QString why;
    if (!writeReportWithModule(doc, run.path, &why)) {
        run.status = ReportRun::NotWritten;
        run.message = QStringLiteral("The report could not be written: ") + why;
        return run;
    }
    run.message = QStringLiteral("The report of %1 for %2 (%3 drives) is in %4")
                      .arg(vehicle, month)
                      .arg(run.drives)
                      .arg(QDir::toNativeSeparators(run.path));
    return run;
}

} // namespace vodash
