/*
 * Cuts the program's bytes into requests and checks them. Bytes gather in one buffer across calls;
 * the command byte sets the length, then the sum decides whether the frame is handed out or
 * skipped. An incomplete frame stays there for the next call.
 */
#include "frames.h"

namespace vodash::sim {

quint8 checksum(const char* data, int count) {
    quint8 sum = 0;
    for (int i = 0; i < count; ++i)
        sum = quint8(sum + quint8(data[i]));
    return sum;
}

QByteArray& seal(QByteArray& frame) {
    frame.append(char(checksum(frame.constData(), int(frame.size()))));
    return frame;
}

int requestLength(char command) {
    switch (command) {
    case cmd::Size:
    case cmd::Identity:
    case cmd::Mode:
    case cmd::Value:
    case cmd::WriteEnable:
    case cmd::GeneralData:
    case cmd::Configuration:
    case cmd::CarNumber:
        return 5;
    case cmd::Write:
        return 6;
    default:
        return 0;
    }
}

// Searching from index 1 means at least one byte of a non-empty buffer goes, which keeps the
// caller's loop moving.
void RequestParser::dropFirst() {
    // Skip the byte that failed and everything up to the next possible frame start.
    qsizetype next = m_buffer.indexOf(kFrameStart, 1);
    if (next < 0)
        next = m_buffer.size();
    m_dropped += next;
    m_buffer.remove(0, next);
}

std::vector<QByteArray> RequestParser::feed(const QByteArray& bytes) {
    std::vector<QByteArray> frames;
    m_buffer.append(bytes);
    while (!m_buffer.isEmpty()) {
        if (m_buffer.at(0) != kFrameStart) {
            dropFirst();
            continue;
        }
        if (m_buffer.size() < 2)
            break;
        const int length = requestLength(m_buffer.at(1));
        if (length == 0) {
            // Dropping stops at the next 0x69, so 69 69 26 00 00 8F loses one byte and yields a
            // five-byte frame.
            dropFirst();
            continue;
        }
        if (m_buffer.size() < length)
            break;
        if (quint8(m_buffer.at(length - 1)) != checksum(m_buffer.constData(), length - 1)) {
            dropFirst();
            continue;
        }
        frames.push_back(m_buffer.left(length));
        m_buffer.remove(0, length);
    }
    return frames;
}

} // namespace vodash::sim
