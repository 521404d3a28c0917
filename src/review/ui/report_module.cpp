#include "review/ui/report_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace vodash {

bool writeReportWithModule(const ReportDocument& report, const QString& path, QString* why) {
    // Only the program's own folder is looked in (by its full path): never the system's search
    // path or the working folder, where any library of that name could stand. Once loaded it
    // stays for the program's life.
    QLibrary module(QDir(QCoreApplication::applicationDirPath())
                        .absoluteFilePath(QString::fromLatin1(kReportModuleName)));
    const auto write = reinterpret_cast<WriteReportEntry>(module.resolve(kWriteReportEntry));
    if (!write) {
        if (why)
            *why = QStringLiteral("the report module is missing (%1)").arg(module.errorString());
        return false;
    }
    return write(report, path, why);
}

} // namespace vodash
