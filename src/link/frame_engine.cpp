#include "link/frame_engine.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLink, "vodash.link", QtWarningMsg)

namespace vodash {

namespace {
constexpr quint8 kWriteEnable = 0x25;
constexpr quint8 kWrite = 0x2F;
} // namespace

FrameEngine::FrameEngine(Scheduler& scheduler, ProgramFlags& flags, FrameHost& host)
    : m_flags(flags), m_host(host), m_transmit(scheduler.createTimer([this] { Transmit_Tick(); })),
      m_rxWait(scheduler.createTimer([this] { RxWait_Tick(); })) {
    m_transmit->setInterval(kSendDelayMs);
    m_rxWait->setInterval(kBluetoothTimeoutMs);
}

FrameEngine::~FrameEngine() = default;

void FrameEngine::setTransport(Transport* transport) {
    if (m_receivedConnection)
        QObject::disconnect(m_receivedConnection);
    m_transport = transport;
    // Every line pushes what arrives; a Bluetooth socket's polling and its filler bytes are
    // handled beneath, in its transport.
    if (transport)
        m_receivedConnection = QObject::connect(transport, &Transport::received, transport,
                                                [this](const QByteArray& b) { Receive_Append(b); });
}

bool FrameEngine::bluetooth() const {
    return m_transport && m_transport->kind() == Transport::Kind::Bluetooth;
}

quint8 FrameEngine::checksum(const quint8* bytes, int count) {
    unsigned sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    return quint8(sum & 0xFF);
}

void FrameEngine::expectData(int dataBytes) {
    // An answer longer than 255 bytes cannot be held: expect the most there is room for,
    // so that such an answer times out instead of being matched against a wrapped length.
    RX_Expected = quint8(std::clamp(dataBytes + 3, 3, 255));
}

void FrameEngine::Frame_Finish() {
    m_host.Script_Stop_Set();
    m_transmit->stop();
    TX_Length = std::clamp<quint8>(TX_Length, 2, quint8(TX_Frame.size()));
    TX_Frame[TX_Length - 1] = checksum(TX_Frame.data(), TX_Length - 1);
    m_transmit->start(kSendDelayMs);
    Answer_Wait = false;
}

void FrameEngine::Transmit_Tick() {
    if (!Answer_Wait) {
        Frame_Send();
        return;
    }
    const int limit = bluetooth() ? 1 : 10;
    if (m_flags.Link_Active && Timeout_Count >= limit) {
        m_transmit->stop();
        m_host.Link_Stop();
        m_flags.Link_Interrupted = true;
        m_host.Link_Interrupted_Show();
        return;
    }
    if (Timeout_Count < 255)
        ++Timeout_Count;
    switch (TX_Sent[1]) {
    case kWriteEnable:
        m_host.Script_Back(1);
        break;
    case kWrite:
        m_host.Script_Back(2);
        break; // the write-enable before it runs again
    default:
        Frame_Send();
        break;
    }
}

void FrameEngine::Frame_Send() {
    m_transmit->stop();
    std::copy_n(TX_Frame.begin(), TX_Length, TX_Sent.begin());
    const QByteArray bytes(reinterpret_cast<const char*>(TX_Frame.data()), TX_Length);
    bool ok = false;
    if (bluetooth()) {
        ok = m_transport->write(bytes);
    } else if (!m_transport || m_transport->status() != 0) {
        m_host.ComPort_Error();
    } else if (!m_transport->write(bytes) || m_transport->status() != 0) {
        m_host.ComPort_Error();
    } else {
        ok = true;
        m_transmit->start(kSerialTimeoutMs); // the serial answer time-out
    }
    m_host.Exchange_Progress(0);
    RX_Count = 0;
    if (ok) {
        Answer_Wait = true;
        if (bluetooth())
            Receiver_Start();
    } else {
        m_transmit->start(); // try the same frame again at the next tick
    }
}

void FrameEngine::Receiver_Start() {
    if (m_flags.Link_Active)
        m_rxWait->start(kBluetoothTimeoutMs);
}

void FrameEngine::appendByte(quint8 b) {
    // At most 255 bytes are held between two sends; the rest (noise, an over-long answer) is
    // dropped here so the count never wraps and nothing lands outside the buffer.
    if (RX_Count == 255)
        return;
    RX_Buffer[RX_Count] = b;
    ++RX_Count;
}

void FrameEngine::Receive_Append(const QByteArray& bytes) {
    if (!m_transport || m_transport->status() != 0) {
        m_host.ComPort_Error();
        return;
    }
    for (char c : bytes)
        appendByte(quint8(c));
    // Only an awaited answer is checked: bytes that trail a taken answer (noise, an echo)
    // must not have it taken a second time before the next request goes out.
    if (Answer_Wait && RX_Count >= RX_Expected)
        Receive_Check();
    else if (Answer_Wait && m_transport)
        m_transport->awaiting(RX_Expected - RX_Count);
}

bool FrameEngine::answerValid() const {
    if (RX_Expected < 3 || RX_Count < RX_Expected)
        return false;
    return RX_Buffer[0] == TX_Sent[0] && RX_Buffer[1] == TX_Sent[1] &&
           RX_Buffer[RX_Expected - 1] == checksum(RX_Buffer.data(), RX_Expected - 1);
}

void FrameEngine::Receive_Check() {
    if (!answerValid()) {
        if (m_flags.Link_Active && !bluetooth())
            m_transmit->start(kSerialTimeoutMs); // a bad answer: count the time-out from now
        return;
    }
    m_rxWait->stop();
    m_transmit->stop();
    Answer_Wait = false; // taken: the same bytes cannot answer twice
    m_host.Exchange_Progress(kProgressMax);
    const quint8 command = RX_Buffer[1];
    m_host.Answer_Dispatch(command);
    if (command != kWriteEnable)
        Timeout_Count = 0;
    if (m_flags.Reconnect_Pending || m_flags.Discovery_Pending) {
        m_transmit->stop();
        m_host.Link_Stop();
        if (m_flags.Reconnect_Pending)
            m_host.Link_Start();
        else
            m_host.Event_Add(Stage::DiscoveryStart, 100);
        m_flags.Reconnect_Pending = false;
        m_flags.Discovery_Pending = false;
    }
}

void FrameEngine::RxWait_Tick() {
    m_rxWait->stop();
    Transmit_Tick();
}

void FrameEngine::stopTimers() {
    m_transmit->stop();
    m_rxWait->stop();
}

} // namespace vodash
