#include "core/program_module.h"

#include <QDir>
#include <QLibrary>

namespace vodash {

QFunctionPointer programModuleEntry(const QString& folder, const char* name, const char* entry,
                                    QString* why) {
    QLibrary module(QDir(folder).absoluteFilePath(QString::fromLatin1(name)));
    const QFunctionPointer found = module.resolve(entry);
    if (!found && why)
        *why = module.errorString();
    return found;
}

} // namespace vodash
