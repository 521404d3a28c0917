/*
 * Converts between the recording header's fields and its fixed 48 bytes, and works out the sample
 * period kept in its first field. Encoding and decoding walk the same table, so the two stay in
 * step. oscPeriodField() and oscPeriodOf() share the seconds limit: the writer keeps its
 * milliseconds above it, and the reader takes anything up to it as seconds.
 */
#include "oscilloscope/osc_header.h"

#include "features/config_record.h"

#include <algorithm>

namespace vodash {

namespace {

struct Field {
    QString OSC_Header::*member;
    int width;
};

// The order and widths are the file layout. They must add up to kOscHeaderSize (3 + 10 + 5 + 16 +
// 10 + 4 = 48), or the samples behind the header would shift.
constexpr Field kFields[] = {
    {&OSC_Header::Frequency, 3}, {&OSC_Header::File_Date, 10}, {&OSC_Header::File_Time, 5},
    {&OSC_Header::ECU_Name, 16}, {&OSC_Header::ECU_Date, 10},  {&OSC_Header::ECU_Version, 4},
};

QByteArray fieldBytes(const QString& text, int width, bool rightAligned) {
    QByteArray out = text.toLatin1();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c < 0x20 || c == 0x7f)
            out[i] = ' ';
    }
    // Only the period is padded on the left: "90" becomes " 90", which oscPeriodOf() reads by
    // skipping the leading spaces.
    if (rightAligned && out.size() < width)
        out.prepend(QByteArray(width - out.size(), ' '));
    out.truncate(width);
    if (out.size() < width)
        out.append(QByteArray(width - out.size(), ' '));
    return out;
}

} // namespace

QByteArray encodeOscHeader(const OSC_Header& header) {
    QByteArray out;
    out.reserve(kOscHeaderSize);
    for (const Field& f : kFields)
        out += fieldBytes(header.*f.member, f.width, f.member == &OSC_Header::Frequency);
    return out;
}

OSC_Header decodeOscHeader(const QByteArray& bytes) {
    OSC_Header header;
    int at = 0;
    for (const Field& f : kFields) {
        header.*f.member = QString::fromLatin1(bytes.mid(at, f.width));
        at += f.width;
    }
    return header;
}

QString oscPeriodField(qint64 elapsedMs, qint64 samples) {
    const qint64 perSample = samples > 0 ? elapsedMs / samples : elapsedMs;
    // 10000 ms over 100 samples gives "100". A mean of 40 is raised to 61, as "40" would be read
    // back as 40 seconds; the top of 999 fits the three characters.
    return QString::number(std::clamp<qint64>(perSample, kOscSecondsLimit + 1, 999));
}

OSC_Header makeOscHeader(qint64 elapsedMs, qint64 samples, const QDateTime& now,
                         const Config_Record& identity) {
    OSC_Header header;
    header.Frequency = oscPeriodField(elapsedMs, samples);
    header.File_Date = now.toString(QStringLiteral("yyyy.MM.dd"));
    header.File_Time = now.toString(QStringLiteral("hh_mm"));
    header.ECU_Name = identity.ECU_Name;
    header.ECU_Date = identity.ECU_Date;
    header.ECU_Version = identity.ECU_Version;
    return header;
}

int oscPeriodOf(const QByteArray& headerBytes) {
    // The field is the start of the file's first line: a line break ends it early.
    QByteArray field = headerBytes.left(3);
    for (qsizetype k = 0; k < field.size(); ++k) {
        if (field[k] == '\n' || field[k] == '\r') {
            field.truncate(k);
            break;
        }
    }
    qsizetype i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    // An empty or blank field is no number, and neither is one with anything but digits after the
    // leading spaces.
    if (i == field.size())
        return -1;
    int value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            return -1;
        value = value * 10 + (field[i] - '0');
    }
    // "5" followed by a line break gives 5000 and "60" gives 60000, but "61" stays 61.
    return value <= kOscSecondsLimit ? value * 1000 : value;
}

} // namespace vodash
