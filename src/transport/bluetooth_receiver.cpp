/*
 * Turns a polled socket into a line that pushes its bytes. write() starts the timer, poll() passes
 * on what readAvailable() gives, and a failed read or close() stops it; the timer keeps running
 * after an answer. A socket that has been destroyed reads as a failed one.
 */
#include "transport/bluetooth_receiver.h"

namespace vodash {

BluetoothReceiver::BluetoothReceiver(Scheduler& scheduler, Transport& socket, QObject* parent)
    : Transport(parent), m_socket(&socket), m_poll(scheduler.createTimer([this] { poll(); })) {
    m_poll->setInterval(kPollMs);
    connect(&socket, &Transport::failed, this, &Transport::failed);
}

BluetoothReceiver::~BluetoothReceiver() = default;

bool BluetoothReceiver::open() {
    return m_socket && m_socket->open();
}

void BluetoothReceiver::close() {
    m_poll->stop();
    if (m_socket)
        m_socket->close();
}

bool BluetoothReceiver::isOpen() const {
    return m_socket && m_socket->isOpen();
}

bool BluetoothReceiver::write(const QByteArray& bytes) {
    if (!m_socket || !m_socket->write(bytes))
        return false;
    // A new answer is awaited from now: fillers ahead of it go, and the polling starts anew.
    m_answerBegun = false;
    m_poll->start(kPollMs);
    return true;
}

int BluetoothReceiver::status() const {
    return m_socket ? m_socket->status() : 1;
}

QString BluetoothReceiver::errorString() const {
    return m_socket ? m_socket->errorString() : QString();
}

void BluetoothReceiver::poll() {
    const std::optional<QByteArray> waiting =
        m_socket ? m_socket->readAvailable() : std::optional<QByteArray>();
    if (!waiting) {
        m_poll->stop(); // a failed read: the answer time-out acts
        return;
    }
    if (waiting->isEmpty())
        return;
    // With 0F 0F 01 0F waiting, from becomes 2 and 01 0F goes on.
    qsizetype from = 0;
    if (!m_answerBegun) {
        while (from < waiting->size() && quint8(waiting->at(from)) == kFiller)
            ++from;
        if (from == waiting->size())
            return;
        // Set before received() is emitted: a listener may write the next request from there, and
        // that write's reset must stand.
        m_answerBegun = true;
    }
    emit received(from == 0 ? *waiting : waiting->mid(from));
}

} // namespace vodash
