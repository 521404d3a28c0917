#pragma once

#include "core/transport.h"

#include <QList>

namespace vodash::test {

// A transport whose other end is the test: it records every write and is handed the bytes
// that "arrive", pushed (serial) or waiting to be polled (Bluetooth).
class FakeTransport final : public Transport {
public:
    explicit FakeTransport(Kind kind = Kind::Serial) : m_kind(kind) {}

    Kind kind() const override { return m_kind; }
    bool open() override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray& bytes) override {
        if (failWrites)
            return false;
        writes.append(bytes);
        return true;
    }
    std::optional<QByteArray> readAvailable() override {
        if (failReads)
            return std::nullopt;
        QByteArray out = pending;
        pending.clear();
        return out;
    }
    int status() const override { return statusCode; }
    void awaiting(int bytes) override { awaited.push_back(bytes); }

    // Serial: the bytes arrive now. Bluetooth: they wait for the next poll.
    void arrive(const QByteArray& bytes) {
        if (m_kind == Kind::Serial)
            emit received(bytes);
        else
            pending += bytes;
    }

    QList<QByteArray> writes;
    QList<int> awaited; // what the engine said it still awaits, after each chunk
    QByteArray pending;
    int statusCode = 0;
    bool failWrites = false;
    bool failReads = false;

private:
    Kind m_kind;
    bool m_open = true;
};

// A frame with its additive checksum appended.
inline QByteArray withChecksum(QByteArray bytes) {
    unsigned sum = 0;
    for (char c : bytes)
        sum += quint8(c);
    bytes.append(char(sum & 0xFF));
    return bytes;
}

inline QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace vodash::test
