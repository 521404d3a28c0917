#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

namespace vodash {

// The byte pipe to the controller. The frame engine knows only this.
//
// Serial-like transports push what arrives through received(), chunk by chunk, as it comes.
// Bluetooth-like transports are polled: readAvailable() returns at once with whatever waits,
// possibly nothing, or nullopt when the read itself failed.
class Transport : public QObject {
    Q_OBJECT
public:
    enum class Kind { Serial, Bluetooth };

    using QObject::QObject;
    ~Transport() override = default;

    virtual Kind kind() const = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Hands bytes to the line; false when they could not be written.
    virtual bool write(const QByteArray& bytes) = 0;
    // Polled transports only; pushed transports return an empty array.
    virtual std::optional<QByteArray> readAvailable() { return QByteArray(); }
    // 0 while the transport is usable; any other value is a fault (the port's status code).
    virtual int status() const = 0;
    virtual QString errorString() const { return {}; }
    // The engine awaits this many more bytes of the answer under way. A transport may gather
    // them and hand them on together instead of waking for every byte, as long as the last one
    // is handed on the moment it comes.
    virtual void awaiting(int bytes) { Q_UNUSED(bytes); }

signals:
    void received(const QByteArray& chunk);
    // The transport failed on its own (device gone, read error): status() says how.
    void failed();
};

} // namespace vodash
