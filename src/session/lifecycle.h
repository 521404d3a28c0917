#pragma once

#include "protocol/conversation.h"
#include "protocol/conversation_host.h"
#include "shell/roles.h"
#include "transport/bluetooth.h"
#include "transport/bluetooth_receiver.h"
#include "transport/serial_transport.h"

#include <QObject>

#include <functional>

#include <memory>

namespace vodash {

class Program;
class SettingsStore;

// What the user should know about the link at a glance.
enum class LinkState { Off, Connecting, Up, Down };

// How serial ports are listed and opened; the program uses the machine's own.
struct SerialPorts {
    std::function<QStringList()> list; // for the user to choose from
    std::function<std::unique_ptr<Transport>(const QString& port)> make;
    // Whether the configured port is there, asked by every connection attempt; without it, a
    // port is there when it is listed.
    std::function<bool(const QString& port)> present = {};
    // The ports with their adapters' descriptions and identities; without it, the listed names
    // with neither.
    std::function<QList<SerialPortEntry>()> describe = {};
};
SerialPorts systemSerialPorts();

// The connection of a first run, when no settings file exists yet: on Linux a serial port, the
// first of `ports` (none when there is none), rather than a Bluetooth device that was never
// chosen.
void Connection_FirstRun(SettingsStore& settings, const QStringList& ports);

// When the device link starts, how it opens over the chosen transport, when it counts as up,
// and what follows when it fails, is cancelled or breaks: a message, nothing more, or a new
// attempt, with the main window sent behind the others until the link is back.
class LinkLifecycle final : public QObject, public ConversationHost, public SessionRole {
    Q_OBJECT
public:
    // bluetooth may be null: the machine then has no Bluetooth the program can use.
    LinkLifecycle(Program& program, std::unique_ptr<BluetoothStack> bluetooth,
                  SerialPorts ports = systemSerialPorts());
    ~LinkLifecycle() override;

    void Link_Start() override;
    void Link_Connect() override;
    void Link_Reset();
    void Link_Close();
    void Link_Failed();
    void Link_Lost() override;
    // After the link broke: a new attempt without a message over the boxes (the header shows
    // it). While the serial port is missing, none starts: the port is looked for every second
    // and the attempt starts as soon as it is back.
    void Link_Retry();
    // How often a missing port is looked for while the link is interrupted, and how long a
    // retry may take before it counts as failed (as long as the connecting message lasts).
    static constexpr int kPortWatchMs = 1000;
    static constexpr int kAttemptMs = 20000;
    void Discovery_Start() override;
    void RC_Queue_Add(RcCommand command) override;
    // The program is closing: the link stops and nothing starts it again.
    void Link_Shutdown();
    // The close was called off (the settings could not be saved): the link may start again.
    void Link_Resume() { m_shutdown = false; }

    LinkState state() const { return m_state; }
    // Why the last attempt or the last link failed, in the user's words and language; empty when
    // unknown.
    QString failureReason() const { return text(m_reason); }
    // What the band says after the state: why the link is down, or, while it is up, that the
    // adapter was found again under another name. Said in the language chosen when asked, so a
    // language change reaches a reason given before it.
    QString stateDetail() const {
        return text(m_state == LinkState::Up ? m_adapterNote : m_reason);
    }
    // The adapter the serial link last came up through; unknown for a port that names none.
    AdapterIdentity adapter() const { return m_adapter; }

    Conversation& conversation() { return m_conversation; }
    Transport* transport() const;
    BluetoothStack* bluetooth() const { return m_bluetooth.get(); }
    QStringList portList() const { return m_ports.list ? m_ports.list() : QStringList(); }
    QList<SerialPortEntry> portEntries() const;
    bool portPresent(const QString& port) const { return m_ports.present(port); }

    // ConversationHost
    void Link_Up() override;
    void Link_Stop() override;
    void Event_Add(Stage stage, int delayMs) override;
    void MSG_Show(const QString& key, MsgKind kind, ColItem color) override;
    bool closingMessageShown() const override;
    void ComPort_Error() override;
    void Exchange_Progress(int value) override;
    void Plain_Message(const QString& text) override;
    void IND_Identity() override;
    void Config_Changed() override;
    void General_Decoded(quint8 statusByte) override;
    bool RC_Strip_Exists() const override;
    void Link_Interrupted() override;

    // The link stops at its next answer and connects anew, or starts a Bluetooth discovery
    // (nothing while it is down).
    void requestReconnect();
    void requestDiscovery();

    // How many general-data answers were decoded since the program started.
    quint64 generalAnswers() const { return m_generalAnswers; }

signals:
    void connectEnabledChanged(bool enabled);
    void exchangeProgress(int value);
    void plainMessage(const QString& text);
    void windowToBottom();
    void windowToTop();
    void linkStateChanged(LinkState state, const QString& reason);
    // The follow-ups of the conversation, for the display, its indicators and the window.
    void linkUp();    // side forms close, fuel-mix pictures start afresh
    void linkReset(); // the status line shows "No connect", the strip its idle pattern
    void identityChanged();
    void configChanged();
    void generalDecoded(quint8 statusByte); // lamps, boxes, status indicators, in that order
    // A connection attempt starts (the connection dialog closes); discovery is asked for.
    void connectStarting();
    void discoveryRequested();

private:
    void Link_Start_Bluetooth();
    void startScript(Transport* transport);
    void watch(Transport* transport);
    void Transport_Failed();
    void portOpenError();
    void setState(LinkState state);
    void scheduleRetry(int delayMs);
    bool retryAllowed() const;
    bool serialPortThere();
    std::optional<QString> adapterMovedFrom(const QString& port);
    void rememberAdapter();

    Program& m_program;
    std::unique_ptr<BluetoothStack> m_bluetooth;
    Conversation m_conversation;
    SerialPorts m_ports;
    std::unique_ptr<Transport> m_serial;
    QString m_serialPort;
    std::unique_ptr<BluetoothSocketTransport> m_socket;
    std::unique_ptr<BluetoothReceiver> m_socketReceiver; // what the engine hears the socket by
    quint64 m_generalAnswers = 0;
    // A reason as the language table has it: its key and what fills its places (port names,
    // the system's own words, which no table translates).
    struct Reason {
        QString key;
        QStringList args;
        bool operator==(const Reason&) const = default;
    };
    static Reason reason(const char* key, QStringList args = {}) {
        return {QString::fromLatin1(key), std::move(args)};
    }
    QString text(const Reason& r) const;
    Reason openFailure(const SerialTransport& port) const;
    LinkState m_state = LinkState::Off;
    Reason m_reason;
    AdapterIdentity m_adapter;
    Reason m_adapterNote;
    bool m_shutdown = false;
    bool m_portErrorShown = false;
    std::unique_ptr<Timer> m_failure; // acts on a transport failure outside its signal
    std::unique_ptr<Timer> m_retry;   // the next quiet attempt, or the next look for the port
    std::unique_ptr<Timer> m_attempt; // the time a quiet attempt may take
    bool m_quiet = false;             // the attempt under way is a quiet retry
    RoleSlot<SessionRole>::Provision m_provision;
};

} // namespace vodash
