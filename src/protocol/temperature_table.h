#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace vodash {

// The temperature file beside the program: one signed 16-bit little-endian temperature (tenths
// of a degree) per 10-bit sensor reading. Every look-up reflects the file as it is now; the
// contents are read again only when the file changed.
class TemperatureTable {
public:
    // missingReport is called with the message when a file that was read goes missing.
    TemperatureTable(QString path, std::function<void(const QString&)> missingReport);
    qint16 Temperature_Lookup(int reading);

private:
    QString m_path;
    std::function<void(const QString&)> m_report;
    bool m_openedSinceReport = false;
    QByteArray m_data;
    QDateTime m_modified;
    qint64 m_size = -1;
    bool m_loaded = false;
};

} // namespace vodash
