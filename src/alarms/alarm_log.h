#pragma once

#include "alarms/alarm_monitor.h"
#include "data/channels.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

namespace vodash {

// The alarm log of a vehicle and month, beside the recorder's files:
// Log/<vehicle>/<yyyy.MM>/<vehicle> <yyyy.MM> alarms.csv. Every change of a live alarm's state
// is one CSV line (time, channel, its name, which limit, the limit, the value, the unit, the
// new state), appended whole and flushed at once; the file is never rewritten. A new file
// begins with a header line. A replayed alarm is not logged: the recording it comes from is
// the record of that drive.
class AlarmLog final : public QObject {
    Q_OBJECT
public:
    // The most lines kept for a later attempt while the file cannot be written.
    static constexpr int kMostPending = 1000;

    // `logFolder`: the Log folder. `carNumber`: the vehicle number the controller reported,
    // made safe as the recorder makes it. `texts`: the channels' names and units now.
    AlarmLog(QString logFolder, std::function<QString()> carNumber,
             std::function<ChannelTextContext()> texts);
    ~AlarmLog() override;

    // Writes the change, after any lines an earlier failure kept back. False when the file
    // could not be written: the line is kept for the next attempt and `problem` says why (once,
    // until a line is written again).
    bool record(const AlarmChange& change);
    int pendingLines() const { return int(m_pending.size()); }

    static QString headerLine();
    static QString line(const AlarmChange& change, const ChannelTextContext& ctx);
    // The file of a vehicle (as the recorder names its folder) and of the month of `at`.
    static QString filePath(const QString& logFolder, const QString& carNumber,
                            const QDateTime& at);

signals:
    void problem(const QString& text);

private:
    struct Pending {
        QString path;
        QByteArray line;
    };
    // Appends one line; empty on success, otherwise what went wrong.
    static QString append(const QString& path, const QByteArray& line);

    QString m_folder;
    std::function<QString()> m_carNumber;
    std::function<ChannelTextContext()> m_texts;
    std::deque<Pending> m_pending;
    bool m_failing = false;
};

} // namespace vodash
