#include "oscilloscope/osc_recording_file.h"

#include "core/clock.h"
#include "data/channels.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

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

OscRecordingFile::OscRecordingFile(QString path, const Clock& clock, const Config_Record& identity,
                                   qint64 maxHeldSamples)
    : m_path(std::move(path)), m_clock(clock), m_identity(identity), m_start(clock.now()),
      m_maxHeld(std::max<qint64>(maxHeldSamples, kOscFlushSamples)) {
    m_buffer.reserve(size_t(kOscFlushSamples) * kOscChannels);
}

bool OscRecordingFile::whole() const {
    return m_buffer.empty() && m_written > 0 && QFileInfo(m_path).size() == m_written;
}

std::optional<OscProblem> OscRecordingFile::OSC_Sample(const OscSample& sample) {
    if (m_stopped)
        return std::nullopt;
    std::optional<OscProblem> problem;
    if (heldSamples() >= kOscFlushSamples) {
        const bool reported = m_failing;
        problem = write();
        if (reported)
            problem.reset();
    }
    if (heldSamples() >= m_maxHeld) {
        if (m_dropped++ == 0 && !problem)
            problem = OscProblem{OscProblemKind::WriteFailed, m_path};
        return problem;
    }
    m_buffer.insert(m_buffer.end(), sample.begin(), sample.end());
    ++m_taken;
    return problem;
}

void OscRecordingFile::OSC_Stop() {
    if (!m_end.isValid())
        m_end = m_clock.now();
}

std::optional<OscProblem> OscRecordingFile::OSC_Flush() {
    if (m_stopped)
        return std::nullopt;
    if (auto problem = write())
        return problem;
    if (!whole()) {
        m_failing = true;
        return OscProblem{OscProblemKind::WriteFailed, m_path};
    }
    return std::nullopt;
}

std::optional<OscProblem> OscRecordingFile::write() {
    const auto fail = [this](const QString& why) {
        m_failing = true;
        return OscProblem{OscProblemKind::WriteFailed, m_path + QStringLiteral(": ") + why};
    };
    // Unbuffered: a write that fails half-way says so at once, and nothing of it is kept back to
    // be tried again when the file closes.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return fail(file.errorString());
    // The first block makes the file anew, whatever a file of that name held before. A file
    // that lost what was written (removed meanwhile) starts again with its header.
    const qint64 at = file.size() < m_written ? 0 : m_written;
    QByteArray block;
    if (at == 0) {
        if (m_header.isEmpty()) {
            // The period is the mean time a sample took up to now, or up to Stop: the time the
            // save question waited is not the recording's.
            const QDateTime end = m_end.isValid() ? m_end : m_clock.now();
            block = encodeOscHeader(
                makeOscHeader(m_start.msecsTo(end), heldSamples(), m_clock.now(), m_identity));
        } else {
            block = m_header;
        }
    }
    const qsizetype headerBytes = block.size();
    block.resize(headerBytes + qsizetype(m_buffer.size()) * 2);
    auto* out = reinterpret_cast<uchar*>(block.data()) + headerBytes;
    for (size_t v = 0; v < m_buffer.size(); ++v)
        qToLittleEndian<qint16>(m_buffer[v], out + 2 * v);

    // Whatever stands past the whole blocks (a block a failed write left half) goes first.
    if (!file.resize(at) || !file.seek(at) || file.write(block) != block.size() ||
        file.size() != at + block.size()) {
        const QString why = file.errorString();
        // Keep the file whole: a new one goes, an old one is cut back to its last block.
        file.resize(at);
        file.close();
        if (at == 0)
            QFile::remove(m_path);
        return fail(why);
    }
    if (at == 0 && m_header.isEmpty())
        m_header = block.left(headerBytes);
    m_written = at + block.size();
    m_buffer.clear();
    m_failing = false;
    return std::nullopt;
}

void OscRecordingFile::discard() {
    m_stopped = true;
    m_buffer.clear();
    QFile::remove(m_path);
}

} // namespace vodash
