/*
 * Keeps the simulated configuration and builds the answers that need no running engine. Each
 * answer starts as a zero-filled frame from header(), gets its fields at fixed positions, and is
 * finished by seal(). Positions count from the start of the frame, so data begins at byte 2.
 * Configuration stores its frame without the checksum and seals a copy for each answer, so writes
 * between answers act on plain data.
 */
#include "controller_memory.h"

#include "frames.h"

#include <algorithm>

namespace vodash::sim {

namespace {
// Text fields are fixed-width, Latin-1, padded with the given byte.
void putText(QByteArray& out, int at, int width, const QString& text, char pad) {
    // A longer text is cut to the field, so it cannot run into the next one.
    const QByteArray t = text.toLatin1().left(width);
    for (int i = 0; i < width; ++i)
        out[at + i] = i < t.size() ? t.at(i) : pad;
}

// High byte first, unlike the configuration words: 60000 goes out as 00 EA 60. Values outside 24
// bits are held at the nearest limit.
void putBe24(QByteArray& out, int at, int value) {
    const quint32 v = quint32(std::clamp(value, 0, 0xFFFFFF));
    out[at] = char(v >> 16);
    out[at + 1] = char(v >> 8);
    out[at + 2] = char(v);
}

// Bytes that no field sets stay 0. The length must cover the last field written: identity byte 40
// needs at least 39 data bytes, configuration byte 140 at least 139.
QByteArray header(char command, int dataLength) {
    QByteArray a(2 + dataLength, '\0');
    a[0] = kFrameStart;
    a[1] = command;
    return a;
}
} // namespace

Configuration::Configuration(const SimOptions& options)
    : m_bytes(header(cmd::Configuration, options.configLength)) {
    // Pressure sensors: 0.5 hundredths of a bar per count above 102 counts (0.5 V).
    setWord(PressureFactor, 128);
    // The offset cancels the factor at 102 counts. -13056 is stored as sign and magnitude, 0xB300.
    setSignedWord(VaporizerOffset, -102 * 128);
    setWord(ManifoldFactor, 128);
    setSignedWord(ManifoldOffset, -102 * 128);
    setByte(Switch1, 0x05);
    setByte(Switch1 + 1, 0x00);
    setByte(Switch3, 0x02);
    setByte(Switch3 + 1, 0x00);
    setWord(RpmSource, 6000); // a period counter of 6 MHz
    setByte(RpmDiv, 4);
    setByte(GiDiv, 2);
    setByte(LevelSensorType, quint8(options.levelSensorType));
    setByte(LevelSensorOptions, 0);
    setWord(Reference, 0);
    const quint16 thresholds[5] = {180, 300, 450, 600, 750};
    for (int i = 0; i < 5; ++i)
        setWord(Thresholds + 2 * i, thresholds[i]);
    setByte(CutOffFlags, 0x84); // vehicle speed arrives on throttle input 3
    setByte(DieselInput, 0);
}

// Not two's complement: 0xB300 reads as -0x3300, and 0x8000 as 0.
int Configuration::signedWord(int k) const {
    const int w = word(k);
    return (w & 0x8000) ? -(w & 0x7FFF) : w;
}

void Configuration::setWord(int k, quint16 v) {
    m_bytes[k] = char(v & 0xFF);
    m_bytes[k + 1] = char(v >> 8);
}

// The magnitude stops at 0x7FFF so that it cannot spill into the sign bit: -40000 is stored as
// -32767.
void Configuration::setSignedWord(int k, int v) {
    const quint16 magnitude = quint16(std::min(0x7FFF, v < 0 ? -v : v));
    setWord(k, v < 0 ? quint16(magnitude | 0x8000) : magnitude);
}

bool Configuration::write(int address, quint8 d1, quint8 d2) {
    // Address 94 gives 188 - 128 = 60, the Reference position. The lower bound of 2 keeps writes
    // off the header.
    const int k = 2 * address - 128;
    if (k < 2 || k + 1 >= size())
        return false;
    if (address == ReferenceAddress) {
        // Sent as 12 34, the reference is stored as 34 12.
        setWord(k, quint16(d1 << 8 | d2));
    } else {
        setByte(k, d1);
        setByte(k + 1, d2);
    }
    return true;
}

QByteArray Configuration::answer() const {
    QByteArray a = m_bytes;
    return seal(a);
}

int firmwareNumber(const QString& version) {
    if (version.size() != 4 || version.at(1) != u'.' || !version.at(0).isDigit() ||
        !version.at(2).isDigit() || !version.at(3).isDigit())
        return 0;
    return 100 * version.at(0).digitValue() + version.mid(2, 2).toInt();
}

QByteArray sizeAnswer(const SimOptions& options) {
    QByteArray a = header(cmd::Size, 2);
    a[2] = char(options.identLength);
    return seal(a);
}

QByteArray identityAnswer(const SimOptions& options, int gasMinutes, int dieselMinutes) {
    QByteArray a = header(cmd::Identity, options.identLength);
    a[2] = char(options.softwareLevel);
    putText(a, 3, 16, options.name, ' ');
    putText(a, 19, 10, options.date, ' ');
    putText(a, 29, 4, options.version, ' ');
    putBe24(a, 33, gasMinutes);
    putBe24(a, 36, dieselMinutes);
    // These announce the same lengths that the general-data and configuration answers are built
    // with.
    a[39] = char(options.generalLength);
    a[40] = char(options.configLength);
    return seal(a);
}

QByteArray carNumberAnswer(const SimOptions& options) {
    QByteArray a = header(cmd::CarNumber, 8);
    // A number never programmed reads as erased memory.
    putText(a, 2, 8, options.car, options.car.isEmpty() ? char(0xFF) : '\0');
    return seal(a);
}

QByteArray acknowledgement(char command) {
    QByteArray a = header(command, 0);
    return seal(a);
}

} // namespace vodash::sim
