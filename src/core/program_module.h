#pragma once

#include <QString>
#include <QtGlobal>

namespace vodash {

// The entry `entry` of the module `name` (without the system's prefix and suffix) in `folder`,
// the program's own folder; null with the loader's reason in `why` when it is not there. Only
// that folder is looked in, by its full path: never the system's search path or the working
// folder, where any library of that name could stand. A module once loaded stays loaded for the
// program's life, as the objects it makes run its code.
QFunctionPointer programModuleEntry(const QString& folder, const char* name, const char* entry,
                                    QString* why);

} // namespace vodash
