#pragma once

#include "sim_options.h"

#include <QByteArray>

namespace vodash::sim {

// The controller's configuration as it goes out in the configuration answer: byte k here is
// byte k of the answer (0 and 1 are the header 'i' and the command, the checksum is added on
// the way out), so every position below is the one the program reads.
class Configuration {
public:
    // Positions in the answer.
    static constexpr int PressureFactor = 4; // LE; counts-per-bar on firmware before 4.31
    static constexpr int Switch1 = 6;        // bit 7: engine speed from pulses, not a period
    static constexpr int Switch3 = 8;        // bit 6: fuel consumption calculator on
    static constexpr int RpmSource = 12;     // LE, engine speed constant / 1000
    static constexpr int RpmDiv = 16;
    static constexpr int GiDiv = 17;
    static constexpr int LevelSensorType = 58;    // 5: software level sensor
    static constexpr int LevelSensorOptions = 59; // bit 0: sensor mounted inverted
    static constexpr int Reference = 60;          // LE, software sensor reference, 0.01864135 h
    static constexpr int Thresholds = 62;         // five LE words: level lamp thresholds
    static constexpr int VaporizerOffset = 72;    // LE, sign and magnitude
    static constexpr int ManifoldFactor = 74;     // LE
    static constexpr int ManifoldOffset = 76;     // LE, sign and magnitude
    static constexpr int CutOffFlags = 134;       // bit 7: speed on a throttle input (low 3 bits)
    static constexpr int DieselInput = 140;       // throttle input with a diesel flow meter
    // The write address that carries the software sensor reference as a 16-bit number.
    static constexpr int ReferenceAddress = 94;

    explicit Configuration(const SimOptions& options);

    int size() const { return int(m_bytes.size()); } // header and data, no checksum
    quint8 byte(int k) const { return quint8(m_bytes.at(k)); }
    quint16 word(int k) const { return quint16(byte(k) | byte(k + 1) << 8); }
    // A sign-and-magnitude LE word (bit 15 is the sign).
    int signedWord(int k) const;
    void setByte(int k, quint8 v) { m_bytes[k] = char(v); }
    void setWord(int k, quint16 v);
    void setSignedWord(int k, int v);

    // A configuration write: address a holds answer bytes 2a−128 and 2a−127. The reference
    // address takes its value high byte first and keeps it as an LE word. False when the
    // address lies outside the configuration (nothing is changed).
    bool write(int address, quint8 d1, quint8 d2);

    QByteArray answer() const;

private:
    QByteArray m_bytes;
};

// Firmware number of a version text "d.dd": 431 for "4.31", 0 when it is not of that form.
int firmwareNumber(const QString& version);

// Answers that depend on the identity only.
QByteArray sizeAnswer(const SimOptions& options);
QByteArray identityAnswer(const SimOptions& options, int gasMinutes, int dieselMinutes);
QByteArray carNumberAnswer(const SimOptions& options);
// A 3-byte acknowledgement of a command.
QByteArray acknowledgement(char command);

} // namespace vodash::sim
