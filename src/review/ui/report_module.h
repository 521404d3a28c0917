#pragma once

#include "review/ui/report_document.h"

#include <QString>

namespace vodash {

// Reports are drawn with Qt Charts and written with Qt's PDF writer in a module of their own
// beside the program, loaded the first time a report is written: a run that writes none maps
// neither Qt Charts nor what it brings along.

// The file name of the module, without the system's prefix and suffix.
inline constexpr char kReportModuleName[] = "vodash-report";
// The module's one entry: writeReport (report_writer.h) as the module has it.
using WriteReportEntry = bool (*)(const ReportDocument& report, const QString& path, QString* why);
inline constexpr char kWriteReportEntry[] = "vodash_write_report";

// writeReport through the module in the program's own folder. A module that is not there is a
// report not written, with the reason in `why`.
bool writeReportWithModule(const ReportDocument& report, const QString& path, QString* why);

} // namespace vodash
