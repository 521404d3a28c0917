#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace vodash {

class Scheduler;

// The temperature file beside the program: one signed 16-bit little-endian temperature (tenths
// of a degree) per 10-bit sensor reading. The file is looked at again at most once a second
// (a look-up per answer must not cost a file-system call): a changed file is read anew, a
// file that went away reads 0 from then on.
class TemperatureTable {
public:
    static constexpr int kCheckEveryMs = 1000;
    static constexpr qint64 kTableBytes = 1024 * 2; // 1024 signed 16-bit entries

    // missingReport is called with the message when a file that was read goes missing.
    TemperatureTable(Scheduler& scheduler, QString path,
                     std::function<void(const QString&)> missingReport);
    qint16 Temperature_Lookup(int reading);

private:
    // Looks at the file when it was last looked at a second or more ago.
    void check();

    enum class State { Missing, Unreadable, Loaded };

    Scheduler& m_scheduler;
    QString m_path;
    std::function<void(const QString&)> m_report;
    bool m_openedSinceReport = false;
    State m_state = State::Missing;
    qint64 m_checkedAtMs = 0;
    bool m_checked = false;
    QByteArray m_data;
    QDateTime m_modified;
    qint64 m_size = -1;
};

} // namespace vodash
