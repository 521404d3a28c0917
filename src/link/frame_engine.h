#pragma once

#include "core/program_flags.h"
#include "core/scheduler.h"
#include "core/stages.h"
#include "core/transport.h"

#include <QPointer>

#include <array>
#include <memory>

namespace vodash {

// What the frame engine calls out to: the answer dispatcher and the script, the link
// lifecycle, and the shell's messages and stages.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    virtual void Answer_Dispatch(quint8 command) = 0;
    virtual void Script_Stop_Set() = 0; // a request is ready: the script runner pauses
    virtual void Script_Back(int n) = 0;
    virtual void Link_Stop() = 0;
    virtual void Link_Start() = 0;
    virtual void Link_Interrupted_Show() = 0; // "Connection interrupted", kind 23
    virtual void Event_Add(Stage stage, int delayMs) = 0;
    virtual void ComPort_Error() = 0;
    virtual void Exchange_Progress(int value) = 0; // the header's exchange bar, 0..10
};

// Moves request frames out and answer frames in: the 60 ms send delay, the answer time-outs,
// the retries, and the check of each answer against the request it answers.
class FrameEngine {
public:
    static constexpr int kSendDelayMs = 60;
    static constexpr int kSerialTimeoutMs = 300;
    static constexpr int kBluetoothTimeoutMs = 500;
    static constexpr int kProgressMax = 10;
    // On an active link, this long without a valid answer is as many time-outs as the link
    // tolerates: a line that carries only garbage restarts the answer time-out with every
    // chunk and would otherwise never time out. Longer than the resends of a silent serial
    // line take (60 + 11 x 300 ms), so that a clean line keeps its rhythm.
    static constexpr int kNoAnswerLimitMs = 5000;

    FrameEngine(Scheduler& scheduler, const ProgramFlags& flags, FrameHost& host);
    ~FrameEngine();

    // The open transport the frames go through (nullptr: none, every send fails).
    void setTransport(Transport* transport);
    Transport* transport() const { return m_transport; }
    bool bluetooth() const;

    void Frame_Finish();
    void Transmit_Tick();
    void Frame_Send();
    void Receive_Append(const QByteArray& bytes);
    void Receive_Check();
    void RxWait_Tick();
    // A Bluetooth request went out: its answer time-out starts (on an active link only).
    void Receiver_Start();
    // Link_Stop and Link_Reset: the engine's timers stopped.
    void stopTimers();

    bool transmitActive() const { return m_transmit->isActive(); }
    int transmitInterval() const { return m_transmit->interval(); }

    // The request being built: byte 0 is always 0x69.
    std::array<quint8, 8> TX_Frame{0x69};
    quint8 TX_Length = 5;
    std::array<quint8, 8> TX_Sent{};
    quint8 RX_Expected = 0;
    quint8 RX_Count = 0;
    std::array<quint8, 256> RX_Buffer{};
    bool Answer_Wait = false;
    quint8 Timeout_Count = 0;

    // Sets RX_Expected from a data length, never wrapping past what the buffer can hold.
    void expectData(int dataBytes);
    static quint8 checksum(const quint8* bytes, int count);

private:
    bool answerValid() const;
    void appendByte(quint8 b);
    // Drops what cannot be the start of the awaited answer: its first two bytes echo the
    // request's.
    void realign();
    void dropFront(int n);
    void badAnswer();
    void takeAnswer();
    bool noAnswerTooLong() const;

    Scheduler& m_scheduler;
    const ProgramFlags& m_flags;
    FrameHost& m_host;
    qint64 m_lastAnswerMs = 0; // when the last valid answer came
    int m_received = 0;        // bytes received since the last send, kept or not
    QPointer<Transport> m_transport;
    QMetaObject::Connection m_receivedConnection;
    std::unique_ptr<Timer> m_transmit;
    std::unique_ptr<Timer> m_rxWait;
};

} // namespace vodash
