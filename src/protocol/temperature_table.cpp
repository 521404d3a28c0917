/*
 * Serves temperatures from a file held in memory. Each look-up first lets check refresh the state
 * and data, then reads one entry; without a loaded file it returns 0.
 */
#include "protocol/temperature_table.h"

#include "core/scheduler.h"

#include <QFile>
#include <QFileInfo>

namespace vodash {

TemperatureTable::TemperatureTable(Scheduler& scheduler, QString path,
                                   std::function<void(const QString&)> missingReport)
    : m_scheduler(scheduler), m_path(std::move(path)), m_report(std::move(missingReport)) {}

void TemperatureTable::check() {
    const qint64 now = m_scheduler.nowMs();
    if (m_checked && now - m_checkedAtMs < kCheckEveryMs)
        return;
    m_checked = true;
    m_checkedAtMs = now;
    const QFileInfo info(m_path);
    if (!info.isFile()) {
        m_state = State::Missing;
        return;
    }
    // Only a loaded file can skip the read, so one that returns after being missing or unreadable
    // is read again even if unchanged.
    if (m_state == State::Loaded && info.lastModified() == m_modified && info.size() == m_size)
        return;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_state = State::Unreadable;
        return;
    }
    // The table is indexed by a 10-bit reading: what lies beyond its 1024 entries is never used.
    m_data = f.read(kTableBytes);
    m_modified = info.lastModified();
    m_size = info.size();
    m_state = State::Loaded;
}

qint16 TemperatureTable::Temperature_Lookup(int reading) {
    check();
    if (m_state == State::Missing) {
        // The flag is set by a look-up on a loaded file, so each disappearance is reported once
        // and a file never loaded is not reported.
        if (m_openedSinceReport) {
            m_openedSinceReport = false;
            if (m_report)
                m_report(QStringLiteral("Temperature file not exists"));
        }
        return 0;
    }
    if (m_state != State::Loaded)
        return 0;
    m_openedSinceReport = true;
    const int index = reading & 0x3FF;
    // A short file gives 0 for entries it lacks: index 5 needs bytes 10 and 11, hence 12 bytes.
    if ((index + 1) * 2 > m_data.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(m_data.constData()) + index * 2;
    return qint16(quint16(p[0] | (p[1] << 8)));
}

} // namespace vodash
