#pragma once

#include "core/transport.h"

#include <QStringList>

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
// Why a serial port could not be opened, as far as the system tells.
enum class OpenFailure { None, NotPresent, InUse, NoPermission, Other };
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
