#include "review/ui/report_module.h"

#include "core/program_module.h"

#include <QCoreApplication>

namespace vodash {

bool writeReportWithModule(const ReportDocument& report, const QString& path, QString* why) {
    QString reason;
    const auto write = reinterpret_cast<WriteReportEntry>(programModuleEntry(
        QCoreApplication::applicationDirPath(), kReportModuleName, kWriteReportEntry, &reason));
    if (!write) {
        if (why)
            *why = QStringLiteral("the report module is missing (%1)").arg(reason);
        return false;
    }
    return write(report, path, why);
}

} // namespace vodash
