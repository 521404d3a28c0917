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
// file is opened only for each block. When a write fails the recording stops: the failure is given
// to the caller once, the file is cut back to what was whole before the failed block (so what was
// written stays readable), and later samples are dropped.
class OscRecordingFile {
public:
    static constexpr int kOscFlushSamples = 100;

    // `identity` is copied: the header names the controller that was there when recording began.
    OscRecordingFile(QString path, const Clock& clock, const Config_Record& identity);

    const QString& OSC_File_Name() const { return m_path; }
    bool stopped() const { return m_stopped; }
    // Samples taken, written or not.
    qint64 samplesTaken() const { return m_taken; }

    // Takes one sample; a full buffer is written first. Gives the problem of a failed write, once.
    std::optional<OscProblem> OSC_Sample(const OscSample& sample);
    // Writes what the buffer holds (and the header when the file does not exist yet), as when
    // the user keeps the recording. Gives the problem of a failed write, once.
    std::optional<OscProblem> OSC_Flush();
    // The user did not keep the recording: the file goes, whatever it holds.
    void discard();

private:
    std::optional<OscProblem> fail(const QString& why);

    QString m_path;
    const Clock& m_clock;
    Config_Record m_identity;
    QDateTime m_start;
    std::vector<qint16> m_buffer;
    qint64 m_taken = 0;
    bool m_stopped = false;
    bool m_headerWritten = false;
};

} // namespace vodash
