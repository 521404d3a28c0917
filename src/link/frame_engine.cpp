#include "link/frame_engine.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcLink, "vodash.link", QtWarningMsg)

namespace vodash {

namespace {
constexpr quint8 kWriteEnable = 0x25;
constexpr quint8 kWrite = 0x2F;
} // namespace

FrameEngine::FrameEngine(Scheduler& scheduler, const ProgramFlags& flags, FrameHost& host)
    : m_scheduler(scheduler), m_flags(flags), m_host(host),
      m_transmit(scheduler.createTimer([this] { Transmit_Tick(); })),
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
    if (m_flags.Link_Active && (Timeout_Count >= limit || noAnswerTooLong())) {
        m_transmit->stop();
        m_host.Link_Stop();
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
    // The first send of a request (not a resend) starts the wait for an answer afresh, even
    // when the line rested before it.
    if (Timeout_Count == 0)
        m_lastAnswerMs = m_scheduler.nowMs();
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
    m_received = 0;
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
    if (!Answer_Wait) {
        // Nothing awaited: collected, and discarded at the next send.
        for (char c : bytes)
            appendByte(quint8(c));
        return;
    }
    m_received = int(std::min<qint64>(qint64(m_received) + bytes.size(), 1 << 20));
    // Noise before an answer (a few junk bytes, a burst on the line) is passed over: the answer
    // starts where the request's first two bytes come back, and it is taken only whole, with
    // its checksum right. A frame that fails its check gives up its first byte, and the search
    // goes on from there.
    for (char c : bytes) {
        appendByte(quint8(c));
        realign();
        if (RX_Count < RX_Expected || RX_Count == 0)
            continue;
        if (answerValid()) {
            takeAnswer(); // bytes after the answer are of no use
            return;
        }
        dropFront(1);
        realign();
    }
    // As many bytes as the answer has came, and no answer among them.
    if (m_received >= RX_Expected)
        badAnswer();
    else if (m_transport)
        m_transport->awaiting(RX_Expected - RX_Count);
}

void FrameEngine::dropFront(int n) {
    n = std::min<int>(n, RX_Count);
    std::copy(RX_Buffer.begin() + n, RX_Buffer.begin() + RX_Count, RX_Buffer.begin());
    RX_Count = quint8(RX_Count - n);
}

void FrameEngine::realign() {
    while (RX_Count > 0) {
        if (RX_Buffer[0] == TX_Sent[0] && (RX_Count < 2 || RX_Buffer[1] == TX_Sent[1]))
            return;
        // The next place the first byte comes back, or nothing.
        int next = 1;
        while (next < RX_Count && RX_Buffer[next] != TX_Sent[0])
            ++next;
        dropFront(next);
    }
}

bool FrameEngine::answerValid() const {
    if (RX_Expected < 3 || RX_Count < RX_Expected)
        return false;
    return RX_Buffer[0] == TX_Sent[0] && RX_Buffer[1] == TX_Sent[1] &&
           RX_Buffer[RX_Expected - 1] == checksum(RX_Buffer.data(), RX_Expected - 1);
}

bool FrameEngine::noAnswerTooLong() const {
    return m_scheduler.nowMs() - m_lastAnswerMs >= kNoAnswerLimitMs;
}

void FrameEngine::Receive_Check() {
    if (answerValid())
        takeAnswer();
    else
        badAnswer();
}

void FrameEngine::badAnswer() {
    if (!m_flags.Link_Active || bluetooth())
        return; // the running time-out decides
    // The time-out counts again from now, but never past the time a link may go without a
    // valid answer: a line of noise must not keep it up.
    const qint64 left = m_lastAnswerMs + kNoAnswerLimitMs - m_scheduler.nowMs();
    m_transmit->start(int(std::clamp<qint64>(left, 0, kSerialTimeoutMs)));
}

void FrameEngine::takeAnswer() {
    m_rxWait->stop();
    m_transmit->stop();
    Answer_Wait = false; // taken: the same bytes cannot answer twice
    m_lastAnswerMs = m_scheduler.nowMs();
    m_host.Exchange_Progress(kProgressMax);
    const quint8 command = RX_Buffer[1];
    m_host.Answer_Dispatch(command);
    if (command != kWriteEnable)
        Timeout_Count = 0;
    if (m_flags.Reconnect_Pending || m_flags.Discovery_Pending) {
        // Stopping the link ends what was pending: which it was is read first.
        const bool reconnect = m_flags.Reconnect_Pending;
        m_transmit->stop();
        m_host.Link_Stop();
        if (reconnect)
            m_host.Link_Start();
        else
            m_host.Event_Add(Stage::DiscoveryStart, 100);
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
