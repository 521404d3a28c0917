#pragma once

#include "oscilloscope/osc_header.h"

#include <QString>

#include <array>
#include <vector>

namespace vodash {

// What can be wrong with an oscilloscope file or its companion. None of these stops a file from
// being shown as far as it can be read; the caller decides what the user is told.
enum class OscProblemKind {
    Missing,              // the file does not exist or cannot be opened
    ShorterThanHeader,    // fewer bytes than a header: no samples
    PeriodNotNumber,      // the period field is not a number (a foreign file); period 0
    PartialSample,        // the size is not a whole number of samples: the tail is ignored
    CompanionUnreadable,  // the ".cp" file exists but cannot be read: every position is channel 1
    CompanionMissingCode, // a position has no code: it stands for channel 1
    CompanionAbsurdCode,  // a position's code is not one of the known codes: channel 1
    Vanished,             // the file went away after it was opened
    Shrunk,               // the file is now shorter than when it was opened
    ReadFailed,           // the file could not be read where it should hold samples
    WriteFailed,          // a recording could not be written (folder missing, disk full, ...)
};

struct OscProblem {
    OscProblemKind kind;
    QString detail; // the file, and for the companion the position, for the user's message
    bool operator==(const OscProblem&) const = default;
};

enum class OscFormat { New, Old };

// The channel (1..24) that a code of an old file's companion stands for; unknown codes give 1.
int oscOldCodeChannel(int code);
// The companion of a data file: its full name without the last 4 characters, plus ".cp".
QString oscCompanionPath(const QString& dataPath);

// A window of samples read from a file. `first` is where the window really starts after it was
// kept inside the file; `values` holds count() samples of channels() values each.
struct OscWindow {
    qint64 first = 0;
    std::vector<qint16> values;
    int channels = kOscChannels;
    qint64 count() const { return channels > 0 ? qint64(values.size()) / channels : 0; }
    // A value of the window: sample s (from 0), position c (from 0).
    qint16 at(qint64 s, int c) const { return values[size_t(s * channels + c)]; }
};

// An oscilloscope file shown by an oscilloscope. Opening reads only the header (or the
// companion) and the size; each window is read on its own, so a file of any size opens at
// once. The file is opened for each window read and closed again, which also notices a file
// that vanished, shrank or grew (a recording still being written) since the last read.
class OscFile {
public:
    static OscFile open(const QString& path);

    const QString& path() const { return m_path; }
    OscFormat format() const { return m_format; }
    int OSC_Channels() const { return m_format == OscFormat::Old ? kOscOldChannels : kOscChannels; }
    int OSC_Header_Size() const { return m_format == OscFormat::Old ? 0 : kOscHeaderSize; }
    int OSC_Sample_Size() const { return OSC_Channels() * 2; }
    // Milliseconds per sample; 0 when the header does not state a period.
    int OSC_Period() const { return m_period; }
    const OSC_Header& header() const { return m_header; }
    // The old format's companion codes (positions 1..8 at 0..7; 0 where the key is missing).
    const std::array<int, kOscOldChannels>& OSC_Old_Codes() const { return m_oldCodes; }
    // The channel that position c (0-based) of a sample stands for: c + 1 in the current
    // format, the mapped companion code in the old one.
    int channelAt(int position) const;

    // Whole samples in the file, as of the last open or window read.
    qint64 sampleCount() const { return m_samples; }
    // Whether there is anything to show: the file exists and held a header (or is old).
    bool readable() const { return m_readable; }
    // Every problem met so far, in order, each kind and detail once.
    const std::vector<OscProblem>& problems() const { return m_problems; }
    bool hasProblem(OscProblemKind kind) const;

    // Reads `count` samples from sample `first` on, kept inside the file the way scrolling
    // stops: past the end the window ends at the last sample, and a file shorter than the
    // window is given whole from its first sample.
    OscWindow readWindow(qint64 first, qint64 count);
    // Seconds from the start of the file to the end of samples [0, sampleEnd), for the time
    // label at the right edge of a window.
    qint64 elapsedSeconds(qint64 sampleEnd) const { return sampleEnd * m_period / 1000; }

private:
    void report(OscProblemKind kind, const QString& detail);
    void takeSize(qint64 bytes);
    void readCompanion(const QString& companion);

    QString m_path;
    OscFormat m_format = OscFormat::New;
    int m_period = 0;
    OSC_Header m_header;
    std::array<int, kOscOldChannels> m_oldCodes{};
    qint64 m_samples = 0;
    qint64 m_bytes = 0;
    bool m_readable = false;
    std::vector<OscProblem> m_problems;
};

} // namespace vodash
