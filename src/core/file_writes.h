#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;
class QSaveFile;

namespace vodash {

// What went wrong with a file, in words a user can act on: a full disk is said as "disk full"
// whatever the system's own text is.
QString fileErrorText(const QFileDevice& file);

// Writes all of `bytes` and flushes them: true only when every byte reached the file. A short
// write tells no reason, so one more attempt is made to learn it; `error` gets the reason.
bool writeAllFlushed(QFileDevice& file, const QByteArray& bytes, QString* error = nullptr);

// Replaces the file of `save` (already open) with `bytes`: the old file is replaced only when
// every write and the flush before the commit succeeded, so a full disk keeps it whole.
bool commitWhole(QSaveFile& save, const QByteArray& bytes, QString* error = nullptr);

// The same from the start: opens `path` through a QSaveFile, writes and commits.
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace vodash
