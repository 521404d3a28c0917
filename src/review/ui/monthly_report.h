#pragma once

#include "review/drive_catalogue.h"
#include "review/ui/report_document.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace vodash {

// The monthly report of one vehicle: who the vehicle and its controller are (the recorder's
// vehicle file), a table of the month's drives with their figures, the month's totals and the
// charts (distance and share on gas per day, engine speed and throttle as time per band).

// A vehicle name fit to be a folder of the Log folder: no separator, no "..", no control
// character.
bool isVehicleName(const QString& name);
// "yyyy.MM" with a month from 01 to 12.
bool isReportMonth(const QString& month);

// Where a month's report goes unless told otherwise: "<Log>/<vehicle>/<vehicle> <month>
// report.pdf", beside the month's folder.
QString monthlyReportPath(const QString& logFolder, const QString& vehicle, const QString& month);

// The report of `month` ("yyyy.MM") from the vehicle's listing (its drives of that month, or
// none) and its vehicle file (empty: none). `made` is when it is made, for its foot.
ReportDocument monthlyReport(const QString& vehicle, const QString& month,
                             const VehicleItem* listed, const QString& vehicleFile,
                             const QDateTime& made);

struct ReportRun {
    enum Status { Written = 0, NotWritten = 1, Usage = 2 };
    Status status = Written;
    QString path;    // the file written (or that could not be written)
    QString message; // what happened, in one line
    int drives = 0;  // the drives in the report
};

// Lists the vehicle's month (from the cache where it can), makes the report and writes it to
// `out` (empty: monthlyReportPath), PDF or HTML by its extension. A vehicle that is neither a
// folder of the Log folder, nor in the recorder's catalogue, nor a vehicle file is a usage
// error, as is a month not in "yyyy.MM" form.
ReportRun runMonthlyReport(const CatalogueSources& sources, const SummaryOptions& options,
                           const QString& vehicle, const QString& month, const QString& out,
                           const QDateTime& made,
                           const std::function<bool(int done, int total)>& progress = {});

} // namespace vodash
