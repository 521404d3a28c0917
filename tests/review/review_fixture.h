#pragma once

// Recordings written for the summary tests with the recorder's own writers: a data file's
// header (LOG_BeginDataFile) and samples appended whole (LOG_AppendSample).

#include "features/config_record.h"
#include "recording/log_files.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vodash::test {

using Sample = std::array<qint16, 24>;

// A live-looking sample: the battery at 12.50 V, 100 h on gas and 200 h on diesel, the engine
// standing and on diesel (diesel share 100 %), then the channels given.
inline Sample sample(std::initializer_list<std::pair<int, int>> values) {
    Sample s{};
    s[12] = 1250;
    s[15] = 100;
    s[22] = 100;
    s[23] = 200;
    for (const auto& [channel, value] : values)
        s[size_t(channel - 1)] = qint16(value);
    return s;
}

inline QByteArray bytes(const Sample& s) {
    QByteArray out(48, '\0');
    for (int c = 0; c < 24; ++c)
        qToLittleEndian<qint16>(s[size_t(c)], out.data() + 2 * c);
    return out;
}

// A recorder data file at `path` with a period of `seconds`, begun 2026.12.14 at 10:05.
inline void writeRecorderFile(const QString& path, int seconds, const std::vector<Sample>& samples,
                              const QByteArray& tail = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    Config_Record identity;
    identity.ECU_Name = QStringLiteral("VO-ECU");
    identity.ECU_Date = QStringLiteral("2021.06.10");
    identity.ECU_Version = QStringLiteral("2.11");
    ASSERT_EQ(
        LOG_BeginDataFile(path, identity, seconds, QDateTime(QDate(2026, 12, 14), QTime(10, 5, 0))),
        QString());
    for (const Sample& s : samples)
        ASSERT_EQ(LOG_AppendSample(path, bytes(s)), QString());
    if (!tail.isEmpty()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(tail);
    }
}

} // namespace vodash::test
