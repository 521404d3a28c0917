#include "oscilloscope/osc_recording_file.h"

#include "core/clock.h"
#include "data/channels.h"

#include <QFile>
#include <QtEndian>

namespace vodash {

OscSample OSC_TakeSample(const GEN_Channels& channels) {
    OscSample sample{};
    for (int c = 1; c <= kOscChannels; ++c) {
        qint32 value = channels[c].Value;
        if (c == 23 || c == 24)
            value /= 100;
        sample[size_t(c - 1)] = qint16(quint16(quint32(value) & 0xffffu));
    }
    return sample;
}

OscRecordingFile::OscRecordingFile(QString path, const Clock& clock, const Config_Record& identity)
    : m_path(std::move(path)), m_clock(clock), m_identity(identity), m_start(clock.now()) {
    m_buffer.reserve(size_t(kOscFlushSamples) * kOscChannels);
}

std::optional<OscProblem> OscRecordingFile::OSC_Sample(const OscSample& sample) {
    if (m_stopped)
        return std::nullopt;
    if (m_buffer.size() >= size_t(kOscFlushSamples) * kOscChannels) {
        if (auto problem = OSC_Flush())
            return problem;
    }
    m_buffer.insert(m_buffer.end(), sample.begin(), sample.end());
    ++m_taken;
    return std::nullopt;
}

std::optional<OscProblem> OscRecordingFile::OSC_Flush() {
    if (m_stopped)
        return std::nullopt;
    QByteArray block;
    // The first block makes the file anew, whatever a file of that name held before.
    const bool fresh = !m_headerWritten;
    if (fresh) {
        const qint64 elapsed = m_start.msecsTo(m_clock.now());
        block = encodeOscHeader(makeOscHeader(elapsed, qint64(m_buffer.size()) / kOscChannels,
                                              m_clock.now(), m_identity));
    }
    const qsizetype at = block.size();
    block.resize(at + qsizetype(m_buffer.size()) * 2);
    auto* out = reinterpret_cast<uchar*>(block.data()) + at;
    for (size_t v = 0; v < m_buffer.size(); ++v)
        qToLittleEndian<qint16>(m_buffer[v], out + 2 * v);

    // Unbuffered: a write that fails half-way says so at once, and nothing of it is kept back to
    // be tried again when the file closes.
    QFile file(m_path);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered |
                                     (fresh ? QIODevice::Truncate : QIODevice::Append);
    if (!file.open(mode))
        return fail(file.errorString());
    const qint64 before = file.size();
    if (file.write(block) != block.size()) {
        const QString why = file.errorString();
        file.close();
        // Keep the file whole: a new one goes, an old one is cut back to its last block.
        if (fresh)
            QFile::remove(m_path);
        else
            QFile::resize(m_path, before);
        return fail(why);
    }
    m_buffer.clear();
    m_headerWritten = true;
    return std::nullopt;
}

void OscRecordingFile::discard() {
    m_stopped = true;
    m_buffer.clear();
    QFile::remove(m_path);
}

std::optional<OscProblem> OscRecordingFile::fail(const QString& why) {
    m_stopped = true;
    m_buffer.clear();
    return OscProblem{OscProblemKind::WriteFailed, m_path + QStringLiteral(": ") + why};
}

} // namespace vodash
