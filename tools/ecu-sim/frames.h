#pragma once

#include <QByteArray>

#include <vector>

namespace vodash::sim {

// Wire format of the controller's conversation: every frame starts with 'i' (0x69) and ends in
// the 8-bit sum of the bytes before it. Requests are 5 bytes, except the configuration write
// with its address and two data bytes, which is 6.
namespace cmd {
constexpr char Size = 0x21;          // '!'
constexpr char Identity = 0x22;      // '"'
constexpr char Mode = 0x23;          // '#'
constexpr char Value = 0x24;         // '$'
constexpr char WriteEnable = 0x25;   // '%'
constexpr char GeneralData = 0x26;   // '&'
constexpr char Configuration = 0x27; // '\''
constexpr char CarNumber = 0x2D;     // '-'
constexpr char Write = 0x2F;         // '/'
} // namespace cmd

constexpr char kFrameStart = 0x69;

quint8 checksum(const char* data, int count);
// Appends the checksum of everything in the frame so far.
QByteArray& seal(QByteArray& frame);
// 5 or 6 for a command the controller knows, 0 otherwise.
int requestLength(char command);

// Cuts the byte stream from the program into request frames. Anything that is not a complete,
// correctly summed frame of a known command is passed over byte by byte until the next 0x69,
// which is how the controller finds its footing again after line noise.
class RequestParser {
public:
    std::vector<QByteArray> feed(const QByteArray& bytes);
    // Bytes passed over so far (noise, frames with a bad sum or an unknown command).
    qint64 droppedBytes() const { return m_dropped; }
    // Bytes of a frame begun but not yet complete.
    int pendingBytes() const { return int(m_buffer.size()); }

private:
    void dropFirst();

    QByteArray m_buffer;
    qint64 m_dropped = 0;
};

} // namespace vodash::sim
