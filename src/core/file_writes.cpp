#include "core/file_writes.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>

namespace vodash {

namespace {

QString systemText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// A device that says nothing about its failure: Qt's default text, or none.
bool saysNothing(const QFileDevice& file) {
    const QString text = file.errorString();
    return file.error() == QFileDevice::NoError || text.isEmpty() ||
           text == QLatin1String("Unknown error");
}

} // namespace

QString fileErrorText(const QFileDevice& file) {
    const QString text = file.errorString();
    if (text == systemText(ENOSPC) || text == systemText(EDQUOT))
        return QStringLiteral("disk full");
    if (saysNothing(file)) {
        // A write that stopped short without a reason: the usual cause is a disk with no room.
        const QStorageInfo where(QFileInfo(file.fileName()).absolutePath());
        if (where.isValid() && where.bytesAvailable() < 64 * 1024)
            return QStringLiteral("disk full");
        return QStringLiteral("the data could not be written");
    }
    return text;
}

bool writeAllFlushed(QFileDevice& file, const QByteArray& bytes, QString* error) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    bool ok = done == bytes.size() && file.flush();
    if (!ok && saysNothing(file)) {
        // The system says why only when the next write fails: try the rest once more.
        if (done < bytes.size())
            file.write(bytes.constData() + done, bytes.size() - done);
        ok = file.flush() && done == bytes.size();
    }
    if (!ok && error)
        *error = fileErrorText(file);
    return ok;
}

bool commitWhole(QSaveFile& save, const QByteArray& bytes, QString* error) {
    if (!writeAllFlushed(save, bytes, error)) {
        save.cancelWriting();
        return false;
    }
    if (!save.commit()) {
        if (error)
            *error = fileErrorText(save);
        return false;
    }
    return true;
}

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = fileErrorText(f);
        return false;
    }
    return commitWhole(f, bytes, error);
}

} // namespace vodash
