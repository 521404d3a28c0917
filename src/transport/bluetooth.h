#pragma once

#include "core/transport.h"

#include <QList>
#include <QString>

#include <memory>

namespace vodash {

struct PairedDevice {
    QString address;
    QString name;
};

// A client socket to a device's serial port service. Connecting runs in the background; the
// outcome arrives as connected() or connectFailed().
class BluetoothSocketTransport : public Transport {
    Q_OBJECT
public:
    using Transport::Transport;
    Kind kind() const override { return Kind::Bluetooth; }
    virtual void connectToService() = 0;

signals:
    void connected();
    void connectFailed(const QString& reason);
};

// The machine's Bluetooth, as the link needs it. Behind an interface so that the lifecycle and
// the dialog are tested with a stack of the test's own.
class BluetoothStack : public QObject {
    Q_OBJECT
public:
    ~BluetoothStack() override = default;
    // The radio is present and on.
    virtual bool BT_Available() = 0;
    // The paired devices, in the system's order.
    virtual QList<PairedDevice> BT_Paired() = 0;
    // A socket for the serial port profile of a paired device; nullptr when none can be made.
    virtual std::unique_ptr<BluetoothSocketTransport> BT_Socket_Create(const QString& address) = 0;

    // A search for devices in range. It runs until BT_Discovery_Stop() or until the system ends
    // it (discoveryFinished()); a classic search has no time limit of its own, so the caller
    // keeps the time.
    virtual void BT_Discovery_Start() = 0;
    // Ends a search; discoveryFinished() is not emitted for it.
    virtual void BT_Discovery_Stop() = 0;
    // The devices found so far, in the order they were found.
    virtual QList<PairedDevice> BT_Discovered() = 0;
    // Asks the system to pair a device; false when it refuses at once. Whether it worked shows
    // in BT_Paired() later.
    virtual bool BT_Pair(const QString& address) = 0;

signals:
    void discoveryFinished();
};

// The serial port profile's service.
inline constexpr const char* kSerialPortProfileUuid = "00001101-0000-1000-8000-00805F9B34FB";

// Position of an address among the paired devices (letter case ignored), or -1.
int BT_Index(const QList<PairedDevice>& paired, const QString& address);

// The system's Bluetooth through Qt Bluetooth (and, for the paired list, BlueZ over D-Bus).
std::unique_ptr<BluetoothStack> makeSystemBluetoothStack();

} // namespace vodash
