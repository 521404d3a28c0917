#include "protocol/temperature_table.h"

#include <QFile>
#include <QFileInfo>

namespace vodash {

TemperatureTable::TemperatureTable(QString path, std::function<void(const QString&)> missingReport)
    : m_path(std::move(path)), m_report(std::move(missingReport)) {}

qint16 TemperatureTable::Temperature_Lookup(int reading) {
    const QFileInfo info(m_path);
    if (!info.isFile()) {
        m_loaded = false;
        if (m_openedSinceReport) {
            m_openedSinceReport = false;
            if (m_report)
                m_report(QStringLiteral("Temperature file not exists"));
        }
        return 0;
    }
    if (!m_loaded || info.lastModified() != m_modified || info.size() != m_size) {
        QFile f(m_path);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        m_data = f.readAll();
        m_modified = info.lastModified();
        m_size = info.size();
        m_loaded = true;
    }
    m_openedSinceReport = true;
    const int index = reading & 0x3FF;
    if ((index + 1) * 2 > m_data.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(m_data.constData()) + index * 2;
    return qint16(quint16(p[0] | (p[1] << 8)));
}

} // namespace vodash
