#pragma once

#include "core/scheduler.h"
#include "core/transport.h"

#include <QPointer>

#include <memory>

namespace vodash {

// A Bluetooth socket as the frame engine meets every line: bytes pushed through received().
//
// The socket itself is polled: from each request written, readAvailable() is asked every
// 1 ms for what waits. The controller's Bluetooth module may send 0x0F filler bytes before an
// answer; they are dropped until the first byte of the answer has gone on, and kept after it
// (they are data then). A read that fails stops the polling until the next request: the
// engine's answer time-out decides what follows.
class BluetoothReceiver final : public Transport {
    Q_OBJECT
public:
    static constexpr quint8 kFiller = 0x0F;
    static constexpr int kPollMs = 1;

    // socket: a polled line; it must outlive this adapter or be closed through it.
    BluetoothReceiver(Scheduler& scheduler, Transport& socket, QObject* parent = nullptr);
    ~BluetoothReceiver() override;

    Kind kind() const override { return Kind::Bluetooth; }
    bool open() override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    int status() const override;
    QString errorString() const override;

    bool polling() const { return m_poll->isActive(); }

private:
    void poll();

    QPointer<Transport> m_socket;
    std::unique_ptr<Timer> m_poll;
    bool m_answerBegun = false; // a byte of the awaited answer has gone on
};

} // namespace vodash
