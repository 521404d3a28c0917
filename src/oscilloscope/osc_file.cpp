/*
 * Reads oscilloscope files in two layouts and hands out windows of samples. open() picks the
 * layout by whether a companion file exists, and that choice sets the header size, sample size and
 * channel mapping used from then on. Each readWindow() opens the file anew and passes its current
 * size to takeSize(), so the sample count follows a file that grows or shrinks. Trouble is
 * gathered through report() rather than thrown, and reading goes on with what is left.
 */
#include "oscilloscope/osc_file.h"

#include "settings/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace vodash {

namespace {

// Channel of each companion code 1..17.
constexpr std::array<int, 18> kOldCodeChannel{1, 1, 5,  2, 6, 7, 12, 14, 11,
                                              9, 8, 10, 3, 4, 2, 3,  4,  13};

} // namespace

int oscOldCodeChannel(int code) {
    return code >= 1 && code < int(kOldCodeChannel.size()) ? kOldCodeChannel[size_t(code)] : 1;
}

QString oscCompanionPath(const QString& dataPath) {
    // The limit of 4 or the whole length keeps chopped() within its range for very short paths.
    // "run.osc" gives "run.cp".
    return dataPath.chopped(std::min<qsizetype>(4, dataPath.size())) + QStringLiteral(".cp");
}

OscFile OscFile::open(const QString& path) {
    OscFile file;
    file.m_path = path;
    const QString companion = oscCompanionPath(path);
    // The layout must be settled before takeSize() runs below, since the header and sample sizes
    // depend on it.
    if (QFileInfo(companion).isFile()) {
        file.m_format = OscFormat::Old;
        file.m_period = kOscOldPeriod;
        file.readCompanion(companion);
    }
    QFile data(path);
    if (!data.open(QIODevice::ReadOnly)) {
        file.report(OscProblemKind::Missing, path);
        return file;
    }
    if (file.m_format == OscFormat::New) {
        const QByteArray head = data.read(kOscHeaderSize);
        file.m_header = decodeOscHeader(head);
        if (head.size() < kOscHeaderSize) {
            file.report(OscProblemKind::ShorterThanHeader, path);
        }
        const int period = oscPeriodOf(head);
        if (period < 0)
            file.report(OscProblemKind::PeriodNotNumber, path);
        file.m_period = std::max(period, 0);
    }
    file.m_readable = true;
    file.takeSize(data.size());
    return file;
}

void OscFile::readCompanion(const QString& companion) {
    IniFile ini;
    if (!ini.load(companion))
        report(OscProblemKind::CompanionUnreadable, companion);
    for (int c = 0; c < kOscOldChannels; ++c) {
        const QString key = QString::number(c + 1);
        const auto text = ini.value(QStringLiteral("Tag"), key);
        if (!text) {
            m_oldCodes[size_t(c)] = 0;
            report(OscProblemKind::CompanionMissingCode, companion + QStringLiteral(": ") + key);
            continue;
        }
        const auto code = IniFile::parseInteger(*text);
        // A code that fits a byte is kept as read even when unknown: 200 stays 200 and 300 becomes
        // 0. Both are reported, and both stand for channel 1 in channelAt().
        m_oldCodes[size_t(c)] = code && *code >= 0 && *code <= 255 ? *code : 0;
        if (!code || *code < 1 || *code >= int(kOldCodeChannel.size()))
            report(OscProblemKind::CompanionAbsurdCode, companion + QStringLiteral(": ") + key);
    }
}

int OscFile::channelAt(int position) const {
    if (m_format == OscFormat::New)
        return position + 1;
    if (position < 0 || position >= kOscOldChannels)
        return 1;
    return oscOldCodeChannel(m_oldCodes[size_t(position)]);
}

bool OscFile::hasProblem(OscProblemKind kind) const {
    return std::any_of(m_problems.begin(), m_problems.end(),
                       [kind](const OscProblem& p) { return p.kind == kind; });
}

void OscFile::report(OscProblemKind kind, const QString& detail) {
    const OscProblem problem{kind, detail};
    // Windows are read again and again, so without this check a lasting problem would be added at
    // each read.
    if (std::find(m_problems.begin(), m_problems.end(), problem) == m_problems.end())
        m_problems.push_back(problem);
}

void OscFile::takeSize(qint64 bytes) {
    m_bytes = bytes;
    // For example, 1000 bytes in the current format leave 952 after the header: 19 samples of 48
    // bytes, and a partial one of 40 bytes that is reported.
    const qint64 body = std::max<qint64>(0, bytes - OSC_Header_Size());
    m_samples = body / OSC_Sample_Size();
    if (body % OSC_Sample_Size() != 0)
        report(OscProblemKind::PartialSample, m_path);
}

OscWindow OscFile::readWindow(qint64 first, qint64 count) {
    OscWindow window;
    window.channels = OSC_Channels();
    if (!m_readable)
        return window;
    QFile data(m_path);
    if (!data.open(QIODevice::ReadOnly)) {
        report(OscProblemKind::Vanished, m_path);
        m_samples = 0;
        return window;
    }
    const qint64 size = data.size();
    // Compared before takeSize() replaces m_bytes, so "shorter" means shorter than at the last
    // open or read.
    if (size < m_bytes)
        report(OscProblemKind::Shrunk, m_path);
    takeSize(size);

    count = std::max<qint64>(0, count);
    // The start gives way before the length does: of 1000 samples, 100 from 950 become 100 from
    // 900, while 5000 from 950 become all 1000 from 0.
    first = std::clamp<qint64>(first, 0, std::max<qint64>(0, m_samples - count));
    count = std::min(count, m_samples - first);
    window.first = first;
    if (count <= 0)
        return window;

    const qint64 bytes = count * OSC_Sample_Size();
    QByteArray raw;
    if (data.seek(OSC_Header_Size() + first * OSC_Sample_Size()))
        raw = data.read(bytes);
    if (raw.size() < bytes) {
        report(OscProblemKind::ReadFailed, m_path);
        // A short read keeps its whole samples only, so that values always divides evenly by
        // channels.
        raw.truncate(raw.size() - raw.size() % OSC_Sample_Size());
    }
    window.values.resize(size_t(raw.size() / 2));
    const auto* p = reinterpret_cast<const uchar*>(raw.constData());
    // The file is little-endian whatever the machine's own byte order.
    for (size_t v = 0; v < window.values.size(); ++v)
        window.values[v] = qFromLittleEndian<qint16>(p + 2 * v);
    return window;
}

} // namespace vodash
