#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vodash {

struct Config_Record;

// The layout of an oscilloscope data file. The recorder writes the same format.
inline constexpr int kOscHeaderSize = 48;
inline constexpr int kOscChannels = 24;
inline constexpr int kOscSampleSize = kOscChannels * 2;
// The older 8-channel files: no header, 8 values a sample, a fixed period.
inline constexpr int kOscOldChannels = 8;
inline constexpr int kOscOldSampleSize = kOscOldChannels * 2;
inline constexpr int kOscOldPeriod = 250;
// A period field of this many or fewer units is a recorder's seconds, more is milliseconds.
inline constexpr int kOscSecondsLimit = 60;

// The 48-byte text header, field by field as the file holds it (without padding removed).
struct OSC_Header {
    QString Frequency;   // 3: the period, right-aligned
    QString File_Date;   // 10: "yyyy.MM.dd"
    QString File_Time;   // 5: "hh_mm"
    QString ECU_Name;    // 16
    QString ECU_Date;    // 10
    QString ECU_Version; // 4
};

// Exactly kOscHeaderSize bytes whatever the fields hold: each field is cut or padded with
// spaces to its width (the period on the left, the others on the right), characters outside
// Latin-1 become "?" and control characters become spaces, so that no field shifts the
// samples and the header never holds a line break.
QByteArray encodeOscHeader(const OSC_Header& header);
// The fields of the first kOscHeaderSize bytes (fewer bytes give the fields they reach).
OSC_Header decodeOscHeader(const QByteArray& bytes);

// The period field for a recording whose first flush wrote `samples` samples `elapsedMs` after
// it started: the mean milliseconds per sample, kept between the smallest value a reader takes
// as milliseconds and the largest the field can hold.
QString oscPeriodField(qint64 elapsedMs, qint64 samples);

// The header of a new recording: its period, the date and time now, the controller's identity.
OSC_Header makeOscHeader(qint64 elapsedMs, qint64 samples, const QDateTime& now,
                         const Config_Record& identity);

// The period in milliseconds that a header's period field states, or -1 when the field is not
// a number. Up to kOscSecondsLimit the field is a recorder's seconds.
int oscPeriodOf(const QByteArray& headerBytes);

} // namespace vodash
