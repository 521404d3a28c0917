/*
 * Finds serial ports by name and carries bytes over one of them, a QSerialPort that open() creates
 * and close() destroys. Arriving data leaves through received(); a port error passes through
 * onError(), which stores a status and text before it emits failed(). open() tells of its own
 * failures by returning false instead, since the signals are connected only once the port is
 * configured. Before open() and after close() m_serial is null, which isOpen() and write() allow
 * for.
 */
#include "link/serial_transport.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QSerialPortInfo>

Q_DECLARE_LOGGING_CATEGORY(lcLink)

namespace vodash {

QStringList ComPort_Filter(const QStringList& names) {
    QStringList out;
    for (const QString& name : names)
        if (!name.startsWith(QStringLiteral("rfcomm"))) // a Bluetooth serial port
            out << name;
    return out;
}

QStringList ComPort_List() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    return ComPort_Filter(names);
}

// Everything after "COM" must be a number: "COM12" gives 12 and "COM3 (USB)" gives 0, while a text
// without "COM" gives 1.
quint32 ComPort_Number(const QString& text) {
    const qsizetype at = text.indexOf(QStringLiteral("COM"));
    if (at < 0)
        return 1;
    bool ok = false;
    const quint32 n = text.mid(at + 3).toUInt(&ok);
    return ok ? n : 0;
}

// A name must be among the listed ones, in any letter case; a path with a slash counts as soon as
// it exists, listed or not.
bool ComPort_Present(const QString& port, const QStringList& listed) {
    for (const QString& p : listed)
        if (p.compare(port, Qt::CaseInsensitive) == 0)
            return true;
    return port.contains(u'/') && QFileInfo::exists(port);
}

SerialTransport::SerialTransport(QString port, QObject* parent)
    : Transport(parent), m_port(std::move(port)) {}

SerialTransport::~SerialTransport() {
    close();
}

bool SerialTransport::open() {
    close();
    m_serial = std::make_unique<QSerialPort>();
    // A bare name ("ttyUSB0") is one of the system's ports; a path opens that device itself.
    m_serial->setPortName(m_port);
    m_permissionDenied = false;
    if (!m_serial->open(QIODevice::ReadWrite)) {
        m_status = ComPort_OpenFailed;
        m_permissionDenied = m_serial->error() == QSerialPort::PermissionError;
        m_error = m_serial->errorString();
        qCWarning(lcLink) << "cannot open" << m_port << m_error;
        return false;
    }
    // The chain stops at the first setting refused, so errorString() below tells of that one.
    // clear() comes last and drops bytes buffered before the port was set up.
    const bool configured =
        m_serial->setBaudRate(QSerialPort::Baud9600) && m_serial->setDataBits(QSerialPort::Data8) &&
        m_serial->setParity(QSerialPort::NoParity) && m_serial->setStopBits(QSerialPort::OneStop) &&
        m_serial->clear(QSerialPort::AllDirections);
    if (!configured) {
        m_status = ComPort_OpenFailed;
        // Taken before close(), which resets the device's error text.
        m_error = m_serial->errorString();
        m_serial->close();
        return false;
    }
    m_status = ComPort_Ok;
    m_error.clear();
    QObject::connect(m_serial.get(), &QSerialPort::readyRead, this, [this] {
        if (!m_serial)
            return;
        const QByteArray chunk = m_serial->readAll();
        if (!chunk.isEmpty())
            emit received(chunk);
    });
    QObject::connect(m_serial.get(), &QSerialPort::errorOccurred, this, [this] { onError(); });
    return true;
}

void SerialTransport::onError() {
    if (!m_serial)
        return;
    const QSerialPort::SerialPortError e = m_serial->error();
    switch (e) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
        return;
    case QSerialPort::WriteError:
        m_status = ComPort_WriteFailed;
        break;
    case QSerialPort::ReadError:
        m_status = ComPort_ReadFailed;
        break;
    default:
        m_status = ComPort_StateFailed;
        break; // the device went away, and the like
    }
    m_error = m_serial->errorString();
    qCWarning(lcLink) << "serial port" << m_port << m_error;
    emit failed();
}

void SerialTransport::close() {
    if (m_serial) {
        // Disconnected first, so that nothing the port signals while closing comes back into this
        // object.
        m_serial->disconnect(this);
        if (m_serial->isOpen())
            m_serial->close();
        m_serial.reset();
    }
}

bool SerialTransport::isOpen() const {
    return m_serial && m_serial->isOpen();
}

bool SerialTransport::write(const QByteArray& bytes) {
    // QSerialPort buffers what it accepts, so true means queued rather than sent; an error in the
    // sending itself arrives later through onError().
    if (!isOpen() || m_serial->write(bytes) != bytes.size()) {
        m_status = ComPort_WriteFailed;
        return false;
    }
    return true;
}

} // namespace vodash
