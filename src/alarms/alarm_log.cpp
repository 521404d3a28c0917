#include "alarms/alarm_log.h"

#include "core/file_writes.h"
#include "recording/log_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAlarms)

namespace vodash {

namespace {

// A field that holds a comma, a quote or a line break is quoted, its quotes doubled.
QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString failed(const QString& what, const QString& path, const QString& why) {
    return what + QLatin1Char(' ') + QDir::toNativeSeparators(path) +
           (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
}

} // namespace

AlarmLog::AlarmLog(QString logFolder, std::function<QString()> carNumber,
                   std::function<ChannelTextContext()> texts)
    : m_folder(std::move(logFolder)), m_carNumber(std::move(carNumber)), m_texts(std::move(texts)) {
}

AlarmLog::~AlarmLog() = default;

QString AlarmLog::headerLine() {
    return QStringLiteral("Time,Channel,Name,Limit,Limit value,Value,Unit,State");
}

QString AlarmLog::line(const AlarmChange& c, const ChannelTextContext& ctx) {
    const int ch = c.alarm.channel;
    const QStringList fields{
        c.time.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")),
        QString::number(ch),
        csvField(GEN_LongName(ch, ctx)),
        c.alarm.side == AlarmSide::High ? QStringLiteral("high") : QStringLiteral("low"),
        GEN_ValueText(ch, c.limit),
        GEN_ValueText(ch, c.value),
        csvField(GEN_UnitText(ch, ctx)),
        alarmStateName(c.to),
    };
    return fields.join(QLatin1Char(','));
}

QString AlarmLog::filePath(const QString& logFolder, const QString& carNumber,
                           const QDateTime& at) {
    const QString vehicle = LOG_VehicleName(carNumber);
    return LogPaths{logFolder, {}}.monthFolder(vehicle, at) + QLatin1Char('/') + vehicle +
           QLatin1Char(' ') + at.toString(QStringLiteral("yyyy.MM")) +
           QStringLiteral(" alarms.csv");
}

QString AlarmLog::append(const QString& path, const QByteArray& line) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("The alarm log's folder could not be made:"), folder, {});
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return failed(QStringLiteral("The alarm log could not be opened:"), path, fileErrorText(f));
    const qint64 size = f.size();
    QByteArray bytes;
    if (size == 0) {
        bytes = headerLine().toUtf8() + '\n';
    } else {
        // A line cut short by a crash stays as it is; the new one starts on a line of its own.
        char last = '\n';
        if (f.seek(size - 1) && f.read(&last, 1) == 1 && last != '\n')
            bytes = "\n";
    }
    bytes += line;
    QString why;
    if ((size > 0 && !f.seek(size)) || !writeAllFlushed(f, bytes, &why)) {
        if (why.isEmpty())
            why = fileErrorText(f);
        f.resize(size); // no part of a line stays behind
        return failed(QStringLiteral("The alarm log could not be written:"), path, why);
    }
    return {};
}

bool AlarmLog::record(const AlarmChange& change) {
    if (change.replayed)
        return true;
    m_pending.push_back(
        {filePath(m_folder, m_carNumber(), change.time), line(change, m_texts()).toUtf8() + '\n'});
    while (m_pending.size() > size_t(kMostPending))
        m_pending.pop_front();
    while (!m_pending.empty()) {
        const QString why = append(m_pending.front().path, m_pending.front().line);
        if (!why.isEmpty()) {
            if (!m_failing) {
                m_failing = true;
                qCWarning(lcAlarms).noquote() << why;
                emit problem(why);
            }
            return false;
        }
        m_pending.pop_front();
    }
    m_failing = false;
    return true;
}

} // namespace vodash
