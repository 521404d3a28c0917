#include "session/lifecycle.h"

#include "features/gls.h"
#include "shell/program.h"

#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcLink)

namespace vodash {

SerialPorts systemSerialPorts() {
    return {ComPort_List,
            [](const QString& port) { return std::make_unique<SerialTransport>(port); },
            ComPort_Exists, ComPort_Describe};
}

void Connection_FirstRun(SettingsStore& settings, const QStringList& ports) {
#if defined(Q_OS_LINUX)
    auto e = settings.edit();
    e->CON_Type = false;
    e->CON_Port = ports.value(0);
#else
    Q_UNUSED(settings);
    Q_UNUSED(ports);
#endif
}

LinkLifecycle::LinkLifecycle(Program& program, std::unique_ptr<BluetoothStack> bluetooth,
                             SerialPorts ports)
    : m_program(program), m_bluetooth(std::move(bluetooth)),
      m_conversation(program.scheduler(), program.flags(), program.settings(), program.Device,
                     *this, program.paths().temperatureFile),
      m_ports(std::move(ports)) {
    // The link's flags start clear with its lifecycle.
    program.setLinkActive({}, false);
    program.setLinkInterrupted({}, false);
    program.setLinkBehind({}, false);
    program.setRestartPending({}, false, false);
    if (!m_ports.present)
        m_ports.present = [list = m_ports.list](const QString& port) {
            return ComPort_Present(port, list ? list() : QStringList());
        };
    m_failure = program.scheduler().createTimer([this] { Transport_Failed(); }, true);
    m_retry = program.scheduler().createTimer([this] { Link_Retry(); }, true);
    m_attempt = program.scheduler().createTimer([this] { Link_Lost(); }, true);
    // With automatic connection, the port error's OK is the moment to try again: the user has
    // read why the port would not open.
    connect(&program.messages(), &MessageModel::answered, this, [this](MsgKind kind, int button) {
        if (kind == MsgKind::Error && button == MsgOK && m_portErrorShown) {
            m_portErrorShown = false;
            const bool retry =
                m_program.settings().sts().CON_Auto ||
                (m_program.settings().sts().CON_BGnd && m_program.flags().Link_Interrupted);
            if (retry && !m_shutdown && !m_program.flags().Link_Active)
                m_program.Event_Add(Stage::LinkStart, 1000);
        }
    });
    m_provision = program.Roles.session.provide(*this);
}

LinkLifecycle::~LinkLifecycle() {
    m_conversation.stop();
    m_conversation.engine().setTransport(nullptr);
}

void LinkLifecycle::Discovery_Start() {
    emit discoveryRequested();
}

void LinkLifecycle::RC_Queue_Add(RcCommand command) {
    m_conversation.queue().RC_Queue_Add(int(command));
}

Transport* LinkLifecycle::transport() const {
    if (m_serial)
        return m_serial.get();
    return m_socket.get();
}

void LinkLifecycle::Link_Start() {
    if (m_shutdown)
        return;
    // An attempt the user sees replaces the quiet retries.
    m_retry->stop();
    m_attempt->stop();
    m_quiet = false;
    m_portErrorShown = false;
    setState(LinkState::Connecting);
    m_program.MSG_Show(true, MsgKind::Connecting, QStringLiteral("MSG_Connect_Start"),
                       m_program.color(Msg_Action));
    m_program.Event_Add(Stage::LinkConnect, 100);
    emit connectStarting();
}

bool LinkLifecycle::retryAllowed() const {
    const STS_Record& s = m_program.settings().sts();
    return !m_shutdown && !m_program.flags().Link_Active && m_program.flags().Link_Interrupted &&
           (s.CON_Auto || s.CON_BGnd);
}

void LinkLifecycle::scheduleRetry(int delayMs) {
    if (retryAllowed())
        m_retry->start(delayMs);
}

bool LinkLifecycle::serialPortThere() {
    const QString port = m_program.settings().sts().CON_Port;
    return m_ports.present(port) || adapterMovedFrom(port).has_value();
}

void LinkLifecycle::Link_Retry() {
    if (!retryAllowed())
        return;
    if (!m_program.settings().sts().CON_Type && !serialPortThere()) {
        // Nothing to open: looked for again in a second, with the reason in the header.
        const QString port = m_program.settings().sts().CON_Port;
        const Reason why =
            port.isEmpty() ? reason("Link_No_Port") : reason("Link_Not_Present", {port});
        if (m_reason != why || m_state != LinkState::Down) {
            m_reason = why;
            setState(LinkState::Down);
        }
        m_retry->start(kPortWatchMs);
        return;
    }
    m_quiet = true;
    m_portErrorShown = false;
    setState(LinkState::Connecting);
    m_attempt->start(kAttemptMs);
    m_program.Event_Add(Stage::LinkConnect, 100);
}

void LinkLifecycle::Link_Connect() {
    if (m_shutdown)
        return;
    if (m_program.settings().sts().CON_Type) {
        Link_Start_Bluetooth();
        return;
    }
    const QString configured = m_program.settings().sts().CON_Port;
    QString port = configured;
    if (m_ports.present(port)) {
        m_adapterNote = {};
    } else if (const std::optional<QString> moved = adapterMovedFrom(port)) {
        // A USB adapter plugged in again often comes back under another name: the same adapter
        // is the same line to the controller. The setting keeps the port the user chose.
        port = *moved;
        m_adapterNote = reason("Link_Adapter_Moved", {configured, port});
        qCInfo(lcLink).noquote() << "link:" << text(m_adapterNote);
    } else {
        m_reason = port.isEmpty() ? reason("Link_No_Port") : reason("Link_Not_Present", {port});
        Link_Failed();
        return;
    }
    if (m_serial && m_serialPort == port)
        return; // already open: polling goes on until the connecting message runs out
    Link_Reset();
    Link_Close();
    m_serial = m_ports.make(port);
    m_serialPort = port;
    if (!m_serial || !m_serial->open()) {
        const auto* serial = dynamic_cast<const SerialTransport*>(m_serial.get());
        m_reason = serial ? openFailure(*serial) : reason("Link_Cannot_Open", {port});
        // A quiet retry says why in the header and tries again shortly: a port that has just
        // come back may not be ready to open yet.
        if (!m_quiet)
            portOpenError();
        Link_Failed();
        return;
    }
    watch(m_serial.get());
    startScript(m_serial.get());
}

std::optional<QString> LinkLifecycle::adapterMovedFrom(const QString& port) {
    if (!m_adapter.known() || !m_ports.describe)
        return std::nullopt;
    const std::optional<QString> found = ComPort_FindAdapter(m_ports.describe(), m_adapter);
    if (!found || ComPort_Same(port, *found) || !m_ports.present(*found))
        return std::nullopt;
    return found;
}

// Remembered at every connection, so that the adapter is recognised when it comes back under
// another name; a port whose adapter names no maker keeps what was remembered before.
void LinkLifecycle::rememberAdapter() {
    if (!m_serial || !m_ports.describe)
        return;
    for (const SerialPortEntry& e : m_ports.describe())
        if (ComPort_Same(m_serialPort, e.name) && e.identity.known())
            m_adapter = e.identity;
}

QList<SerialPortEntry> LinkLifecycle::portEntries() const {
    QList<SerialPortEntry> out;
    if (m_ports.describe)
        out = m_ports.describe();
    else
        for (const QString& name : portList())
            out << SerialPortEntry{name, {}, {}};
    return out;
}

void LinkLifecycle::watch(Transport* transport) {
    QPointer<Transport> guard(transport);
    connect(transport, &Transport::failed, this, [this, guard] {
        // Acted on from a timer of its own: stopping the link frees the transport, which must
        // not happen inside the transport's own signal.
        if (guard && guard == this->transport())
            m_failure->start(0);
    });
}

void LinkLifecycle::Transport_Failed() {
    Transport* t = transport();
    if (!t || m_shutdown)
        return;
    const QString why = t->errorString();
    m_reason = why.isEmpty() ? reason("Link_Lost") : reason("Link_Lost_Why", {why});
    qCWarning(lcLink).noquote() << "link:" << text(m_reason);
    const ProgramFlags& f = m_program.flags();
    if (!f.Link_Active) {
        Link_Failed(); // an attempt under way lost its port
        return;
    }
    // A line lost while the link is up is a broken link, as when the controller falls silent:
    // the interruption is shown once and the reconnection rules take over.
    Link_Stop();
    m_program.setLinkInterrupted({}, true);
    m_program.MSG_Show(true, MsgKind::Interrupted, QStringLiteral("MSG_Connect_Interrupt"),
                       m_program.color(Msg_Error));
}

void LinkLifecycle::Link_Start_Bluetooth() {
    if (!m_bluetooth || !m_bluetooth->BT_Available())
        return; // the connecting message will run out
    const QList<PairedDevice> paired = m_bluetooth->BT_Paired();
    if (BT_Index(paired, m_program.settings().sts().CON_Addr) < 0) {
        // The attempt ends with its own message and no retry, quiet or not.
        m_attempt->stop();
        m_quiet = false;
        m_program.MSG_Show(true, MsgKind::Notice, QStringLiteral("MSG_NotPaired_Devices"),
                           m_program.color(Msg_Warning));
        return;
    }
    if (!m_socket) {
        m_socket = m_bluetooth->BT_Socket_Create(m_program.settings().sts().CON_Addr);
        if (!m_socket) {
            m_reason = reason("Link_No_Bluetooth");
            Link_Failed();
            return;
        }
        // Once per socket: a later attempt that finds this socket connects it again.
        BluetoothSocketTransport* socket = m_socket.get();
        QObject::connect(socket, &BluetoothSocketTransport::connected, this, [this, socket] {
            if (socket == m_socket.get())
                startScript(socket);
        });
        QObject::connect(socket, &BluetoothSocketTransport::connectFailed, this,
                         [this, socket](const QString& reason) {
                             qCWarning(lcLink) << "Bluetooth connect failed:" << reason;
                             if (socket == m_socket.get()) {
                                 m_reason =
                                     LinkLifecycle::reason("Link_Bluetooth_Failed", {reason});
                                 Link_Failed();
                             }
                         });
        watch(socket);
    }
    // The socket connects in the background; the window stays responsive meanwhile.
    m_socket->connectToService();
}

void LinkLifecycle::startScript(Transport* transport) {
    if (m_socket && transport == m_socket.get()) {
        // The engine hears every line alike; the socket is polled beneath it.
        if (!m_socketReceiver)
            m_socketReceiver =
                std::make_unique<BluetoothReceiver>(m_program.scheduler(), *m_socket);
        transport = m_socketReceiver.get();
    }
    m_conversation.Connect_Start(transport);
}

void LinkLifecycle::Link_Up() {
    m_retry->stop();
    m_attempt->stop();
    m_quiet = false;
    const ProgramFlags& f = m_program.flags();
    m_program.setLinkActive({}, true);
    m_program.setLinkInterrupted({}, false);
    m_reason = {};
    rememberAdapter();
    setState(LinkState::Up);
    emit connectEnabledChanged(false);
    if (m_program.settings().sts().CON_BGnd && f.Link_Behind) {
        m_program.setLinkBehind({}, false);
        emit windowToTop();
    }
    emit linkUp();
    m_program.Event_Add(Stage::ConnectSucceeded, 100);
}

void LinkLifecycle::Link_Reset() {
    m_program.setLinkActive({}, false);
    m_program.setRestartPending({}, false, false); // they were asks of the link that stopped
    emit connectEnabledChanged(true);
    m_conversation.stop();
    m_conversation.engine().Timeout_Count = 0;
    emit linkReset();
}

void LinkLifecycle::Link_Close() {
    m_conversation.engine().setTransport(nullptr);
    m_failure->stop();
    // The link may stop from inside a transport's own signal (an answer that asks for a new
    // connection, a failing port): transports are closed now and freed once that has returned.
    auto release = [this](Transport* t) {
        t->disconnect(this);
        t->close();
        t->setParent(this);
        t->deleteLater();
    };
    if (m_socketReceiver)
        release(m_socketReceiver.release());
    if (m_socket)
        release(m_socket.release());
    if (m_serial)
        release(m_serial.release());
    m_serialPort.clear();
}

void LinkLifecycle::Link_Stop() {
    Link_Reset();
    Link_Close();
    if (m_state != LinkState::Off)
        setState(LinkState::Down);
}

void LinkLifecycle::Link_Shutdown() {
    m_shutdown = true;
    m_retry->stop();
    m_attempt->stop();
    m_quiet = false;
    Link_Stop();
}

void LinkLifecycle::setState(LinkState state) {
    m_state = state;
    emit linkStateChanged(state, stateDetail());
}

QString LinkLifecycle::text(const Reason& r) const {
    if (r.key.isEmpty())
        return {};
    const QString t = m_program.lang().Lang_Text(r.key);
    // Filled in one pass: a port name holding "%2" stays as it is.
    switch (r.args.size()) {
    case 0:
        return t;
    case 1:
        return t.arg(r.args[0]);
    default:
        return t.arg(r.args[0], r.args[1]);
    }
}

LinkLifecycle::Reason LinkLifecycle::openFailure(const SerialTransport& port) const {
    const QString name = port.portName();
    switch (port.openFailure()) {
    case OpenFailure::NotPresent:
        return reason("Link_Not_Present", {name});
    case OpenFailure::InUse:
        return reason("Link_In_Use", {name});
    case OpenFailure::NoPermission:
        return reason("Link_No_Permission", {name});
    case OpenFailure::NameTooLong:
        return reason("Link_Path_Too_Long", {name, QString::number(ComPort_MaxPathLength(name))});
    default:
        break;
    }
    const QString why = port.errorString();
    return why.isEmpty() ? reason("Link_Cannot_Open", {name})
                         : reason("Link_Cannot_Open_Why", {name, why});
}

void LinkLifecycle::Link_Failed() {
    Link_Stop();
    if (m_quiet) {
        // A quiet retry that failed at once (the port went, or would not open): the next one
        // follows in a second, still without a message.
        m_quiet = false;
        m_attempt->stop();
        scheduleRetry(kPortWatchMs);
        return;
    }
    // A port that is there but would not open has said why, with the remedy, in a message
    // that stays until it is read: the short failure message must not replace it.
    if (!m_program.flags().Link_Interrupted && !m_portErrorShown)
        m_program.Event_Add(Stage::ConnectFailed, 100);
}

void LinkLifecycle::Link_Lost() {
    if (m_shutdown)
        return;
    m_quiet = false;
    m_attempt->stop();
    Link_Stop();
    const ProgramFlags& f = m_program.flags();
    if (!f.Link_Interrupted) {
        m_program.Event_Add(Stage::ConnectFailed, 100);
        return;
    }
    const STS_Record& s = m_program.settings().sts();
    if (!s.CON_BGnd && !s.CON_Auto)
        return;
    if (s.CON_BGnd && !f.Link_Behind) {
        m_program.setLinkBehind({}, true);
        emit windowToBottom();
    }
    scheduleRetry(1000);
}

void LinkLifecycle::Event_Add(Stage stage, int delayMs) {
    m_program.Event_Add(stage, delayMs);
}

void LinkLifecycle::MSG_Show(const QString& key, MsgKind kind, ColItem color) {
    m_program.MSG_Show(true, kind, key, m_program.color(color));
}

bool LinkLifecycle::closingMessageShown() const {
    const MsgKind kind = m_program.messages().MSG_Kind();
    return kind == MsgKind::OldVersion || kind == MsgKind::ProgramCloses;
}

void LinkLifecycle::ComPort_Error() {
    // The frame engine met a port that no longer works: the same as the port reporting it.
    if (transport() && !m_failure->isActive())
        m_failure->start(0);
}

void LinkLifecycle::portOpenError() {
    Language& lang = m_program.lang();
    QString text = lang.Lang_Text(QStringLiteral("MSG_ERR_ComPort"));
    if (!m_reason.key.isEmpty())
        text += u'\n' + this->text(m_reason);
    const auto* port = dynamic_cast<const SerialTransport*>(m_serial.get());
    const char* remedy = nullptr;
    if (port && port->openFailure() == OpenFailure::NoPermission)
        remedy = "Link_Fix_Permission";
    else if (port && port->openFailure() == OpenFailure::InUse)
        remedy = "Link_Fix_In_Use";
    else if (port && port->openFailure() == OpenFailure::NameTooLong)
        remedy = "Link_Fix_Path";
    if (remedy)
        text += QStringLiteral(". ") + lang.Lang_Text(QString::fromLatin1(remedy));
    m_portErrorShown = true;
    m_program.MSG_Show(false, MsgKind::Error, text, 0xFFFF0000);
}

void LinkLifecycle::Exchange_Progress(int value) {
    emit exchangeProgress(value);
}

void LinkLifecycle::Plain_Message(const QString& text) {
    emit plainMessage(text);
}

void LinkLifecycle::IND_Identity() {
    emit identityChanged();
}

void LinkLifecycle::Config_Changed() {
    GLS_ConfigChanged(m_program.Device, m_program.settings().sts());
    emit configChanged();
}

void LinkLifecycle::General_Decoded(quint8 statusByte) {
    ++m_generalAnswers;
    emit generalDecoded(statusByte);
    if (m_program.oscRecording())
        m_program.use(m_program.Roles.oscilloscope, [](OscilloscopeRole& o) { o.OSC_Sample(); });
}

void LinkLifecycle::Link_Interrupted() {
    m_program.setLinkInterrupted({}, true);
    MSG_Show(QStringLiteral("MSG_Connect_Interrupt"), MsgKind::Interrupted, Msg_Error);
}

void LinkLifecycle::requestReconnect() {
    if (m_program.flags().Link_Active)
        m_program.setRestartPending({}, true, m_program.flags().Discovery_Pending);
}

void LinkLifecycle::requestDiscovery() {
    if (m_program.flags().Link_Active)
        m_program.setRestartPending({}, m_program.flags().Reconnect_Pending, true);
}

bool LinkLifecycle::RC_Strip_Exists() const {
    return m_program.flags().RC_Strip_Built;
}

} // namespace vodash
