#include "session/connection_dialog.h"

#include "session/lifecycle.h"
#include "shell/program.h"
#include "transport/serial_transport.h"

namespace vodash {

ConnectionDialog::ConnectionDialog(Program& program, LinkLifecycle& link)
    : QObject(nullptr), m_program(program), m_link(link) {
    m_items.resize(FirstDeviceRow);
    m_items[RowScan].accessory = MoreAccessory;
    if (BluetoothStack* bt = m_link.bluetooth())
        connect(bt, &BluetoothStack::discoveryFinished, this, &ConnectionDialog::discoveryEnd);
    connect(&link, &LinkLifecycle::discoveryRequested, this, &ConnectionDialog::BT_Discovery_Start);
    connect(&link, &LinkLifecycle::connectStarting, this, [this] {
        if (m_open)
            emit closeRequested();
    });
}

ConnectionDialog::~ConnectionDialog() = default;

QString ConnectionDialog::text(const char* key) const {
    return m_program.lang().Lang_Text(QString::fromLatin1(key));
}

QString ConnectionDialog::header() const {
    return text("Connect_Type");
}

int ConnectionDialog::fittedRowCount() const {
    return m_items[RowBluetooth].visible ? int(m_items.size()) : 3;
}

void ConnectionDialog::FormShow() {
    m_open = true;
    // Clicks are ignored while the rows are being filled. If a search or pairing is still busy
    // from before, the found devices and the progress caption are kept.
    m_filling = true;
    BluetoothStack* bt = m_link.bluetooth();
    const bool available = bt && bt->BT_Available();
    m_items[RowBluetooth].visible = available;
    m_items[RowScan].visible = available;
    if (available && !m_busy)
        removeDevices();
    if (!m_busy)
        m_items[RowScan].caption = text("Start_Scanning");
    refresh();
    m_filling = false;
    emit changed();
}

void ConnectionDialog::FormClose() {
    m_open = false;
}

void ConnectionDialog::refresh() {
    const STS_Record& s = m_program.settings().sts();
    m_items[RowAuto].caption = text("Connect_Auto");
    m_items[RowBackground].caption = text("Connect_BGnd");
    m_items[RowPort].caption = text("ComPort");
    m_items[RowBluetooth].caption = text("Bluetooth");
    setSwitch(RowAuto, s.CON_Auto);
    setSwitch(RowBackground, s.CON_BGnd);
    m_items[RowPort].detail = s.CON_Port;
    BluetoothStack* bt = m_link.bluetooth();
    const bool paired = bt && BT_Index(bt->BT_Paired(), s.CON_Addr) >= 0;
    m_items[RowBluetooth].detail = paired ? s.CON_Name + u' ' + s.CON_Addr : text("Not_Paired");
}

// The check mark is also the state that ListBoxItemClick reads back to toggle, so detail and
// accessory have to change together.
void ConnectionDialog::setSwitch(Row row, bool on) {
    m_items[row].detail = text(on ? "Turned_On" : "Turned_Off");
    m_items[row].accessory = on ? CheckAccessory : NoAccessory;
}

void ConnectionDialog::removeDevices() {
    m_items.resize(FirstDeviceRow);
}

void ConnectionDialog::ListBoxItemClick(int row) {
    if (m_filling || row < 0 || row >= int(m_items.size()))
        return;
    switch (row) {
    case RowAuto:
    case RowBackground: {
        const bool on = m_items[row].accessory != CheckAccessory;
        {
            auto e = m_program.settings().edit();
            (row == RowAuto ? e->CON_Auto : e->CON_BGnd) = on;
        }
        setSwitch(Row(row), on);
        break;
    }
    case RowPort:
        emit selectionRequested(kSerialPorts);
        return;
    case RowBluetooth:
        emit selectionRequested(kPairedDevices);
        return;
    case RowScan:
        if (m_program.flags().Link_Active)
            m_link.requestDiscovery(); // after the next answer stops the link
        else
            m_program.Event_Add(Stage::DiscoveryStart, 100);
        return;
    default:
        BT_Pair(row);
        break;
    }
    emit changed();
}

void ConnectionDialog::BT_Discovery_Start() {
    BluetoothStack* bt = m_link.bluetooth();
    if (!bt || !bt->BT_Available())
        return;
    // A new search gives up a pairing in progress: with its timer gone, nothing waits for that
    // device any more.
    m_pairingTimer.reset();
    m_discoveryTimer.reset();
    removeDevices();
    emit fitRequested();
    bt->BT_Discovery_Start();
    m_discovering = true;
    // A classic search has no end of its own; it also runs on while a device pairs.
    m_discoveryLimit = m_program.scheduler().createTimer([this] { discoveryLimitReached(); }, true);
    m_discoveryLimit->start(kDiscoverySeconds * 1000);
    // Devices already paired count as shown, so discoveryList() leaves them out. Addresses go in
    // as upper case so that a difference in case doesn't list a device twice.
    m_shown.clear();
    for (const PairedDevice& d : bt->BT_Paired())
        m_shown << d.address.toUpper();
    // 200 * 12 / 100 is 24, which leaves 176 ticks of 100 ms, or 17.6 s. The count only feeds the
    // caption; reaching 0 doesn't end the search.
    m_discoveryTag = 200 - 200 * 12 / 100;
    m_discoveryTimer = m_program.scheduler().createTimer([this] { discoveryTick(); });
    m_discoveryTimer->start(100);
    BT_Status(true, text("Progress_Scanning"));
}

void ConnectionDialog::discoveryTick() {
    if (m_discoveryTag > 0) {
        --m_discoveryTag;
        m_items[RowScan].caption = text("Progress_Scanning") + u' ' +
                                   QString::number(m_discoveryTag / 10.0, 'f', 1) + u' ' +
                                   text("DIM_sec");
    }
    discoveryList();
    emit changed();
}

void ConnectionDialog::discoveryList() {
    BluetoothStack* bt = m_link.bluetooth();
    if (!bt)
        return;
    const size_t before = m_items.size();
    for (const PairedDevice& d : bt->BT_Discovered()) {
        if (m_shown.contains(d.address.toUpper()))
            continue;
        m_shown << d.address.toUpper();
        Item item;
        item.caption = d.name;
        item.detail = d.address;
        item.address = d.address;
        m_items.push_back(item);
    }
    if (m_items.size() != before)
        emit fitRequested();
}

void ConnectionDialog::discoveryEnd() {
    // The end of a search must not overwrite the progress of a pairing. Below, m_discovering lets
    // only the first call through, so a limit that stops the search and also brings the finish
    // signal ends it once.
    if (m_pairingTimer && m_pairingTimer->isActive())
        return;
    if (!m_discovering)
        return;
    m_discovering = false;
    // Stopped and not destroyed, because this may run inside that timer's own callback.
    if (m_discoveryLimit)
        m_discoveryLimit->stop();
    // Takes in the last finds before m_shown is cleared; afterwards the devices already listed
    // would count as new.
    discoveryList();
    m_discoveryTimer.reset();
    m_shown.clear();
    BT_Status(false, text("Complete_Scanning"));
    emit changed();
}

void ConnectionDialog::discoveryLimitReached() {
    if (BluetoothStack* bt = m_link.bluetooth())
        bt->BT_Discovery_Stop();
    discoveryEnd();
}

void ConnectionDialog::BT_Pair(int row) {
    // The limit timer is left running, so a search still going is stopped when it runs out, while
    // the cleared m_discovering keeps discoveryEnd() from touching the caption.
    m_discoveryTimer.reset();
    m_pairingTimer.reset();
    m_discovering = false;
    BluetoothStack* bt = m_link.bluetooth();
    const QString address = m_items[size_t(row)].address;
    if (!bt || !bt->BT_Pair(address)) {
        BT_Status(false, text("Error_Pairing"));
        return;
    }
    m_pairingAddress = address;
    // 200 ticks of 100 ms give the device 20 s; the error comes on the tick after the count
    // reaches 0.
    m_pairingTag = 200;
    m_pairingTimer = m_program.scheduler().createTimer([this] { pairingTick(); });
    m_pairingTimer->start(100);
    BT_Status(true, text("Progress_Pairing"));
}

// Success is read from the stack's list of paired devices: the pairing is done when the address
// turns up there.
void ConnectionDialog::pairingTick() {
    BluetoothStack* bt = m_link.bluetooth();
    const QList<PairedDevice> paired = bt ? bt->BT_Paired() : QList<PairedDevice>{};
    const int i = BT_Index(paired, m_pairingAddress);
    if (i < 0) {
        if (m_pairingTag <= 0) {
            m_pairingTimer->stop();
            BT_Status(false, text("Error_Pairing"));
        } else {
            --m_pairingTag;
            m_items[RowScan].caption = text("Progress_Pairing") + u' ' +
                                       QString::number(m_pairingTag / 10.0, 'f', 1) + u' ' +
                                       text("DIM_sec");
        }
        emit changed();
        return;
    }
    m_pairingTimer->stop();
    devicePaired(paired[i]);
}

void ConnectionDialog::devicePaired(const PairedDevice& device) {
    {
        auto e = m_program.settings().edit();
        e->CON_Name = device.name;
        e->CON_Addr = device.address;
    }
    BT_Status(false, text("Complete_Pairing"));
    m_program.settings().edit()->CON_Type = true;
    refresh();
    emit changed();
    if (m_program.flags().Link_Active)
        m_link.requestReconnect();
    else
        m_link.Link_Start();
}

// FormShow reads m_busy to decide whether the device rows and the caption are kept.
void ConnectionDialog::BT_Status(bool busy, const QString& status) {
    m_busy = busy;
    m_items[RowScan].caption = status;
    m_items[RowScan].accessory = busy ? NoAccessory : MoreAccessory;
    emit changed();
}

QList<ConnectionDialog::PortChoice> ConnectionDialog::portChoices() const {
    QList<PortChoice> out;
    const QString configured = m_program.settings().sts().CON_Port;
    bool listed = false;
    for (const SerialPortEntry& e : m_link.portEntries()) {
        listed = listed || ComPort_Same(configured, e.name);
        out << PortChoice{e.name, e.description.isEmpty()
                                      ? e.name
                                      : QStringLiteral("%1 (%2)").arg(e.name, e.description)};
    }
    if (!listed && !configured.isEmpty() && !m_program.settings().sts().CON_Type)
        out << PortChoice{configured,
                          m_link.portPresent(configured)
                              ? configured
                              : QStringLiteral("%1 (%2)").arg(configured, text("Port_Absent"))};
    return out;
}

// The order must stay that of portChoices() and BT_Paired(), since Sel_Commit uses the row number
// as an index into them.
QStringList ConnectionDialog::Sel_Entries(int kind) const {
    QStringList names;
    if (kind == kSerialPorts) {
        for (const PortChoice& c : portChoices())
            names << c.shown;
        return names;
    }
    if (kind == kPairedDevices)
        if (BluetoothStack* bt = m_link.bluetooth())
            for (const PairedDevice& d : bt->BT_Paired())
                names << d.name;
    return names;
}

int ConnectionDialog::Sel_Current(int kind) const {
    const STS_Record& s = m_program.settings().sts();
    if (kind == kSerialPorts && !s.CON_Type) {
        const QList<PortChoice> choices = portChoices();
        for (qsizetype i = 0; i < choices.size(); ++i)
            if (ComPort_Same(s.CON_Port, choices[i].name))
                return int(i);
    }
    if (kind == kPairedDevices && s.CON_Type)
        return int(Sel_Entries(kind).indexOf(s.CON_Name));
    return -1;
}

void ConnectionDialog::choosePort(const QString& port) {
    {
        auto e = m_program.settings().edit();
        e->CON_Type = false;
        e->CON_Port = port;
    }
    m_items[RowPort].detail = text("ComPort") + u' ' + m_program.settings().sts().CON_Port;
    emit changed();
    m_link.Link_Start();
}

// A typed port is taken without a look at the list of entries; only blank input is dropped.
void ConnectionDialog::Sel_Typed(const QString& port) {
    if (port.trimmed().isEmpty())
        return;
    choosePort(port.trimmed());
    m_program.Event_Add(Stage::SelectionClose, 100); // the selection list closes
}

void ConnectionDialog::Sel_Commit(int kind, int index) {
    if (kind == kSerialPorts) {
        const QList<PortChoice> ports = portChoices();
        if (index < 0 || index >= ports.size())
            return;
        choosePort(ports[index].name);
    } else if (kind == kPairedDevices) {
        BluetoothStack* bt = m_link.bluetooth();
        const QList<PairedDevice> paired = bt ? bt->BT_Paired() : QList<PairedDevice>{};
        if (index < 0 || index >= paired.size())
            return;
        {
            auto e = m_program.settings().edit();
            e->CON_Type = true;
            e->CON_Name = paired[index].name;
            e->CON_Addr = paired[index].address;
        }
        m_items[RowBluetooth].detail = m_program.settings().sts().CON_Name;
        emit changed();
        if (m_program.flags().Link_Active) {
            m_link.requestReconnect();
        } else {
            m_program.Wait_Show();
            m_link.Link_Start();
        }
    }
    m_program.Event_Add(Stage::SelectionClose, 100); // the selection list closes
}

} // namespace vodash
