/*
 * Reaches devices over Bluetooth through Qt, and through BlueZ on D-Bus for the paired list. The
 * stack object lists, searches for and pairs devices, and makes a socket transport from an
 * address. That transport connects in the background after connectToService(), reports the outcome
 * by signal, and from then on is read by asking readAvailable(), as it emits nothing when bytes
 * arrive. Searching and pairing likewise return at once, while the paired list blocks for its
 * D-Bus reply.
 */
#include "transport/bluetooth.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothSocket>
#include <QBluetoothUuid>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTransport)

namespace vodash {

int BT_Index(const QList<PairedDevice>& paired, const QString& address) {
    for (int i = 0; i < paired.size(); ++i)
        if (paired[i].address.compare(address, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// An RFCOMM socket whose errors are sorted by time: connectFailed() before the first connection,
// failed() after it.
class QtSocketTransport final : public BluetoothSocketTransport {
public:
    explicit QtSocketTransport(const QBluetoothAddress& address) : m_address(address) {
        m_socket.setPreferredSecurityFlags(QBluetooth::Security::NoSecurity);
        QObject::connect(&m_socket, &QBluetoothSocket::connected, this,
                         [this] { emit connected(); });
        QObject::connect(&m_socket, &QBluetoothSocket::errorOccurred, this, [this] {
            m_status = 1;
            if (!m_connectedOnce)
                emit connectFailed(m_socket.errorString());
            else
                emit failed();
        });
        QObject::connect(&m_socket, &QBluetoothSocket::connected, this,
                         [this] { m_connectedOnce = true; });
    }
    void connectToService() override {
        m_socket.connectToService(m_address,
                                  QBluetoothUuid(QString::fromLatin1(kSerialPortProfileUuid)));
    }
    // Starts nothing: connecting is connectToService()'s work, so this is false until the socket
    // is connected.
    bool open() override { return isOpen(); }
    void close() override { m_socket.abort(); }
    bool isOpen() const override {
        return m_socket.state() == QBluetoothSocket::SocketState::ConnectedState;
    }
    bool write(const QByteArray& bytes) override {
        // True means the socket took all the bytes, not that they have been sent; a partial write
        // counts as failed.
        return isOpen() && m_socket.write(bytes) == bytes.size();
    }
    std::optional<QByteArray> readAvailable() override {
        // No value tells the poller that the line is down; an empty array only that nothing has
        // come yet.
        if (!isOpen())
            return std::nullopt;
        return m_socket.readAll();
    }
    int status() const override { return m_status; }
    QString errorString() const override { return m_socket.errorString(); }

private:
    QBluetoothAddress m_address;
    QBluetoothSocket m_socket{QBluetoothServiceInfo::RfcommProtocol};
    int m_status = 0;
    bool m_connectedOnce = false;
};

class SystemBluetoothStack final : public BluetoothStack {
public:
    bool BT_Available() override {
        // Made on first use and kept; BT_Pair() relies on this call to have created it.
        if (!m_local)
            m_local = std::make_unique<QBluetoothLocalDevice>();
        return m_local->isValid() && m_local->hostMode() != QBluetoothLocalDevice::HostPoweredOff;
    }

    QList<PairedDevice> BT_Paired() override {
        QList<PairedDevice> out;
        if (!BT_Available())
            return out;
        // BlueZ keeps the paired devices as objects with the org.bluez.Device1 interface.
        QDBusMessage call =
            QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                           QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                           QStringLiteral("GetManagedObjects"));
        // Holds up the calling thread for up to 3000 ms; an error or time-out gives an empty list.
        const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, 3000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return out;
        using Properties = QMap<QString, QVariantMap>;
        // Object path to interface name to property name and value. The map sorts by path, which
        // sets the order of the result.
        QMap<QDBusObjectPath, Properties> objects;
        const QDBusArgument arg = reply.arguments().first().value<QDBusArgument>();
        arg >> objects;
        for (const Properties& interfaces : objects) {
            // Objects that are not devices, such as the adapter, lack this interface and yield an
            // empty map.
            const QVariantMap device = interfaces.value(QStringLiteral("org.bluez.Device1"));
            if (device.isEmpty() || !device.value(QStringLiteral("Paired")).toBool())
                continue;
            out.append({device.value(QStringLiteral("Address")).toString(),
                        device.value(QStringLiteral("Name")).toString()});
        }
        return out;
    }

    std::unique_ptr<BluetoothSocketTransport> BT_Socket_Create(const QString& address) override {
        const QBluetoothAddress a(address);
        // Text that does not parse as an address gives a null one; whether the device is paired is
        // not looked at.
        if (a.isNull())
            return nullptr;
        return std::make_unique<QtSocketTransport>(a);
    }

    void BT_Discovery_Start() override {
        m_found.clear();
        // Qt's discovery time-out applies to low-energy searches only; the classic search this
        // is runs until stopped.
        m_agent = std::make_unique<QBluetoothDeviceDiscoveryAgent>();
        QObject::connect(m_agent.get(), &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                         [this](const QBluetoothDeviceInfo& info) {
                             m_found.append({info.address().toString(), info.name()});
                         });
        QObject::connect(m_agent.get(), &QBluetoothDeviceDiscoveryAgent::finished, this,
                         &BluetoothStack::discoveryFinished);
        // A search that breaks off ends like one that completes; the error itself is not passed
        // on.
        QObject::connect(m_agent.get(), &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
                         &BluetoothStack::discoveryFinished);
        m_agent->start(QBluetoothDeviceDiscoveryAgent::ClassicMethod);
    }

    void BT_Discovery_Stop() override {
        // The agent answers stop() with canceled(), which is not connected here, so
        // discoveryFinished() stays silent.
        if (m_agent)
            m_agent->stop();
    }

    QList<PairedDevice> BT_Discovered() override { return m_found; }

    bool BT_Pair(const QString& address) override {
        if (!BT_Available())
            return false;
        const QBluetoothAddress a(address);
        if (a.isNull())
            return false;
        // Runs in the background; its outcome signals are not connected, so true says only that
        // the request was made.
        m_local->requestPairing(a, QBluetoothLocalDevice::Paired);
        return true;
    }

private:
    std::unique_ptr<QBluetoothLocalDevice> m_local;
    std::unique_ptr<QBluetoothDeviceDiscoveryAgent> m_agent;
    QList<PairedDevice> m_found;
};

} // namespace

std::unique_ptr<BluetoothStack> makeSystemBluetoothStack() {
    return std::make_unique<SystemBluetoothStack>();
}

} // namespace vodash
