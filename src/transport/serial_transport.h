#pragma once

#include "core/transport.h"

#include <QStringList>

#include <optional>

#include <memory>

class QSerialPort;
class QSocketNotifier;
class QTimer;

namespace vodash {

// Failure codes of the serial port, as the link reports them.
enum ComPortStatus : int {
    ComPort_Ok = 0,
    ComPort_OpenFailed = 1,
    ComPort_WaitFailed = 4,
    ComPort_StateFailed = 5,
    ComPort_WriteFailed = 6,
    ComPort_ReadFailed = 7,
};

// The serial ports present on this machine, without those the Bluetooth stack provides
// (rfcomm devices): the program talks Bluetooth itself.
QStringList ComPort_List();
// The same rule on a list of port names.
QStringList ComPort_Filter(const QStringList& names);

// Whether a configured port (a device path or a bare device name) is a listed port (a bare
// name, as the system lists them).
bool ComPort_Same(const QString& configured, const QString& listed);

// Who made a port's adapter, as the system tells: a USB adapter gives its vendor and product
// numbers and mostly a serial number; a built-in port or a pseudo-terminal gives none.
struct AdapterIdentity {
    quint16 vendor = 0;
    quint16 product = 0;
    QString serialNumber;
    bool known() const { return vendor != 0 || product != 0; }
    bool operator==(const AdapterIdentity&) const = default;
};
// A serial port as the user chooses it: its device name, what the adapter calls itself and who
// made it.
struct SerialPortEntry {
    QString name;
    QString description;
    AdapterIdentity identity;
};
// The ports of ComPort_List() with their descriptions and identities.
QList<SerialPortEntry> ComPort_Describe();
// Where an adapter is now: the port that shows the same identity. Without a serial number two
// adapters of one make cannot be told apart, so such an adapter is found only when it is the
// one of its make; a port that cannot be told apart is never guessed.
std::optional<QString> ComPort_FindAdapter(const QList<SerialPortEntry>& ports,
                                           const AdapterIdentity& identity);
// Why a serial port could not be opened, as far as the system tells.
enum class OpenFailure { None, NotPresent, InUse, NoPermission, NameTooLong, Other };
// The longest port path that can be opened: a port is locked through a file named after its
// path (without "/dev/"), and a file name has at most 255 bytes.
int ComPort_MaxPathLength(const QString& port);
// A system refusal read for the user: a device that we may open but is held elsewhere is in
// use; one we may not open is a permission problem.
OpenFailure openFailureOf(int serialPortError, const QString& port);

// Whether a configured port is present: a listed name (without regard to case), or a device
// path that exists (such as the simulator's pseudo-terminal).
bool ComPort_Present(const QString& port, const QStringList& listed);
// The same question without listing every port of the machine (a scan of all serial devices
// costs far more than a connection attempt should): a bare name is looked for among the
// devices in /dev (without regard to case, never a Bluetooth rfcomm port), a path must exist.
bool ComPort_Exists(const QString& port);

// A serial port at 9600 baud, 8 data bits, no parity, one stop bit, on the main thread.
// Every chunk that arrives is pushed through received() as it comes.
class SerialTransport final : public Transport {
    Q_OBJECT
public:
    explicit SerialTransport(QString port, QObject* parent = nullptr);
    ~SerialTransport() override;

    Kind kind() const override { return Kind::Serial; }
    bool open() override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    void awaiting(int bytes) override;
    int status() const override { return m_status; }
    QString errorString() const override { return m_error; }
    // Why the last open failed.
    OpenFailure openFailure() const { return m_openFailure; }
    QString portName() const { return m_port; }

private:
    void onError();
    void resumeReading();
    bool devicePresent() const;

    QString m_port;
    std::unique_ptr<QSerialPort> m_serial;
    int m_status = ComPort_Ok;
    QString m_error;
    OpenFailure m_openFailure = OpenFailure::None;
    bool m_failed = false;
    int m_emptyReads = 0; // read errors in a row with nothing received between them
    QSocketNotifier* m_readNotifier = nullptr; // the port's own, paused while an answer comes
    QTimer* m_gather = nullptr;
    static constexpr int kEmptyReadsTolerated = 3;
};

} // namespace vodash
