#pragma once

#include "features/config_record.h"
#include "oscilloscope/osc_file.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vodash {

class Clock;
struct GEN_Channels;

using OscSample = std::array<qint16, kOscChannels>;

// One sample of the live channels as a recording stores it: the low 16 bits of each raw value,
// the operating times (channels 23 and 24) in hundreds.
OscSample OSC_TakeSample(const GEN_Channels& channels);

// The file of a running recording. Samples are buffered and appended in blocks of
// kOscFlushSamples; the header goes in front of the first block, which makes the file anew. The
// file is opened only for each block. A write that fails (folder gone, disk full) keeps every
// sample in memory and leaves the file as it was before the failed block; the next sample tries
// again, so a folder that comes back gets the whole recording. While writes fail the memory
// held is bounded: past `maxHeldSamples` unwritten samples the newest are not kept.
class OscRecordingFile {
public:
    static constexpr int kOscFlushSamples = 100;
    // About 48 MB: days of answers at the controller's pace.
    static constexpr qint64 kMaxHeldSamples = 1'000'000;

    // `identity` is copied: the header names the controller that was there when recording began.
    OscRecordingFile(QString path, const Clock& clock, const Config_Record& identity,
                     qint64 maxHeldSamples = kMaxHeldSamples);

    const QString& OSC_File_Name() const { return m_path; }
    bool stopped() const { return m_stopped; }
    // Samples taken and kept, written or not.
    qint64 samplesTaken() const { return m_taken; }
    // Samples not kept because writes failed for too long.
    qint64 samplesDropped() const { return m_dropped; }
    // Whether the file on disk holds the header and every sample kept, and nothing else.
    bool whole() const;

    // Takes one sample; a full buffer is written first. A failed write is given once until a
    // write succeeds again; the first sample not kept is given as a problem too.
    std::optional<OscProblem> OSC_Sample(const OscSample& sample);
    // Recording ended now: the period of a header still to be written counts up to here.
    void OSC_Stop();
    // Writes what the buffer holds (and the header when the file does not hold it yet), as when
    // the user keeps the recording. Gives the problem of every failed write; the samples stay
    // for another try.
    std::optional<OscProblem> OSC_Flush();
    // The user did not keep the recording: the file goes, whatever it holds.
    void discard();

private:
    std::optional<OscProblem> write();
    qint64 heldSamples() const { return qint64(m_buffer.size()) / kOscChannels; }

    QString m_path;
    const Clock& m_clock;
    Config_Record m_identity;
    QDateTime m_start;
    QDateTime m_end;
    qint64 m_maxHeld;
    std::vector<qint16> m_buffer;
    QByteArray m_header;  // as written in front of the first block
    qint64 m_written = 0; // bytes of the file that hold what was written, header included
    qint64 m_taken = 0;
    qint64 m_dropped = 0;
    bool m_failing = false; // the last write failed (reported once)
    bool m_stopped = false;
};

} // namespace vodash
