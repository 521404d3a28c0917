/*
 * Carries requests to a simulator in the same process and brings its answers back. write() feeds
 * the simulator, whose answer signal leads to deliver(); that either fills the inbox
 * readAvailable() empties or queues chunks that emitNextChunk() sends through received(). Being
 * open and being gone are separate states, and traffic needs the first without the second.
 */
#include "loopback_transport.h"

#include "core/scheduler.h"
#include "ecu_simulator.h"

namespace vodash::sim {

LoopbackTransport::LoopbackTransport(EcuSimulator& simulator, Scheduler& scheduler, Kind kind,
                                     QObject* parent)
    : Transport(parent), m_simulator(simulator), m_kind(kind) {
    m_chunkTimer = scheduler.createTimer([this] { emitNextChunk(); }, true);
    connect(&m_simulator, &EcuSimulator::answer, this, &LoopbackTransport::deliver);
    connect(&m_simulator, &EcuSimulator::disconnectRequested, this,
            [this] { setDisconnected(true); });
}

LoopbackTransport::~LoopbackTransport() = default;

bool LoopbackTransport::open() {
    if (m_gone)
        return false;
    m_open = true;
    ++m_opens;
    return true;
}

void LoopbackTransport::close() {
    m_open = false;
    m_chunks.clear();
    m_chunkTimer->stop();
    m_inbox.clear();
}

bool LoopbackTransport::write(const QByteArray& bytes) {
    if (!m_open || m_gone)
        return false;
    if (m_failNextWrite) {
        m_failNextWrite = false;
        return false;
    }
    ++m_writes;
    m_simulator.feed(bytes);
    return true;
}

std::optional<QByteArray> LoopbackTransport::readAvailable() {
    // An empty array, not nullopt, which here stands for a closed or lost line.
    if (m_kind != Kind::Bluetooth)
        return QByteArray();
    if (!m_open || m_gone)
        return std::nullopt;
    QByteArray out;
    out.swap(m_inbox);
    return out;
}

QString LoopbackTransport::errorString() const {
    return m_gone ? QStringLiteral("The controller went away") : QString();
}

void LoopbackTransport::setChunkSizes(std::vector<int> sizes) {
    m_chunkSizes = std::move(sizes);
    m_nextSize = 0;
}

void LoopbackTransport::setDisconnected(bool gone) {
    if (gone == m_gone)
        return;
    // The open flag is kept, so a line not closed meanwhile works again after
    // setDisconnected(false).
    m_gone = gone;
    if (gone) {
        m_chunks.clear();
        m_chunkTimer->stop();
        m_inbox.clear();
        if (m_open)
            emit failed();
    }
}

void LoopbackTransport::deliver(const QByteArray& bytes) {
    if (!m_open || m_gone)
        return; // nobody listens on the line
    if (m_kind == Kind::Bluetooth) {
        m_inbox.append(bytes);
        return;
    }
    for (qsizetype at = 0; at < bytes.size();) {
        int size = int(bytes.size() - at);
        if (!m_chunkSizes.empty()) {
            // The index runs on across answers: with sizes 3 and 5, ten bytes go out as 3, 5, 2
            // and the next answer starts with 5. A size of 0 or less takes the rest.
            const int wanted = m_chunkSizes[m_nextSize++ % m_chunkSizes.size()];
            if (wanted > 0)
                size = std::min(size, wanted);
        }
        m_chunks.push_back(bytes.mid(at, size));
        at += size;
    }
    // A running timer means earlier chunks still wait; the new ones follow in order.
    if (!m_chunkTimer->isActive())
        emitNextChunk();
}

void LoopbackTransport::emitNextChunk() {
    while (!m_chunks.empty()) {
        const QByteArray chunk = m_chunks.front();
        // Removed before the signal, since a receiver may write or close and so change the queue.
        m_chunks.pop_front();
        emit received(chunk);
        if (m_gapMs > 0 && !m_chunks.empty()) {
            m_chunkTimer->start(m_gapMs);
            return;
        }
    }
}

} // namespace vodash::sim
