// The report module's entry (see report_module.h): the report writer, with Qt Charts.

#include "review/ui/report_module.h"
#include "review/ui/report_writer.h"

extern "C" Q_DECL_EXPORT bool vodash_write_report(const vodash::ReportDocument& report,
                                                  const QString& path, QString* why) {
    return vodash::writeReport(report, path, why);
}
