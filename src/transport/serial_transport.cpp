#include "transport/serial_transport.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcTransport, "vodash.transport", QtWarningMsg)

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
    for (const SerialPortEntry& e : ComPort_Describe())
        names << e.name;
    return names;
}

bool ComPort_Same(const QString& configured, const QString& listed) {
    if (configured.compare(listed, Qt::CaseInsensitive) == 0)
        return true;
    return !listed.contains(u'/') &&
           configured.section(u'/', -1).compare(listed, Qt::CaseInsensitive) == 0;
}

QList<SerialPortEntry> ComPort_Describe() {
    QList<SerialPortEntry> out;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (ComPort_Filter({info.portName()}).isEmpty())
            continue;
        SerialPortEntry e{info.portName(), info.description(), {}};
        if (info.hasVendorIdentifier())
            e.identity.vendor = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            e.identity.product = info.productIdentifier();
        e.identity.serialNumber = info.serialNumber();
        out << e;
    }
    return out;
}

std::optional<QString> ComPort_FindAdapter(const QList<SerialPortEntry>& ports,
                                           const AdapterIdentity& identity) {
    if (!identity.known())
        return std::nullopt;
    std::optional<QString> found;
    for (const SerialPortEntry& e : ports) {
        const AdapterIdentity& id = e.identity;
        if (id.vendor != identity.vendor || id.product != identity.product)
            continue;
        if (!identity.serialNumber.isEmpty()) {
            if (id.serialNumber == identity.serialNumber)
                return e.name;
            continue;
        }
        if (found)
            return std::nullopt; // two of one make without serial numbers
        found = e.name;
    }
    return found;
}

bool ComPort_Present(const QString& port, const QStringList& listed) {
    for (const QString& p : listed)
        if (p.compare(port, Qt::CaseInsensitive) == 0)
            return true;
    return port.contains(u'/') && QFileInfo::exists(port);
}

bool ComPort_Exists(const QString& port) {
    if (port.contains(u'/'))
        return QFileInfo::exists(port);
    if (port.isEmpty() || ComPort_Filter({port}).isEmpty())
        return false;
    const QString devices = QStringLiteral("/dev");
    if (QFileInfo::exists(devices + u'/' + port))
        return true;
    const QStringList entries = QDir(devices).entryList(QDir::AllEntries | QDir::System);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const QString& e) { return e.compare(port, Qt::CaseInsensitive) == 0; });
}

namespace {
const QString kDevices = QStringLiteral("/dev/");
constexpr int kMaxFileName = 255;    // bytes of one file name
constexpr int kLockPrefixLength = 5; // "LCK.." before the port's name
} // namespace

int ComPort_MaxPathLength(const QString& port) {
    return kMaxFileName - kLockPrefixLength + (port.startsWith(kDevices) ? kDevices.size() : 0);
}

OpenFailure openFailureOf(int serialPortError, const QString& port) {
    switch (QSerialPort::SerialPortError(serialPortError)) {
    case QSerialPort::NoError:
        return OpenFailure::None;
    case QSerialPort::DeviceNotFoundError:
        return OpenFailure::NotPresent;
    case QSerialPort::PermissionError: {
        // The port's lock file cannot even be named: the same error as a port held elsewhere.
        if (port.contains(u'/') && port.toLocal8Bit().size() > ComPort_MaxPathLength(port))
            return QFileInfo::exists(port) ? OpenFailure::NameTooLong : OpenFailure::NotPresent;
        // The same error stands for "not allowed" and "held by another program" (its lock
        // file, or a port opened for exclusive use): the device's own access rights tell them
        // apart.
        const QFileInfo device(port.contains(u'/') ? port : QStringLiteral("/dev/") + port);
        if (!device.exists())
            return OpenFailure::NotPresent;
        return device.isReadable() && device.isWritable() ? OpenFailure::InUse
                                                          : OpenFailure::NoPermission;
    }
    default:
        return OpenFailure::Other;
    }
}

SerialTransport::SerialTransport(QString port, QObject* parent)
    : Transport(parent), m_port(std::move(port)) {}

SerialTransport::~SerialTransport() {
    close();
}

bool SerialTransport::open() {
    close();
    // The transport's child: freed with it, even while its deletion is still waiting.
    m_serial = std::make_unique<QSerialPort>(this);
    // A bare name ("ttyUSB0") is one of the system's ports; a path opens that device itself.
    m_serial->setPortName(m_port);
    m_failed = false;
    m_emptyReads = 0;
    m_openFailure = OpenFailure::None;
    if (!m_serial->open(QIODevice::ReadWrite)) {
        m_status = ComPort_OpenFailed;
        m_openFailure = openFailureOf(int(m_serial->error()), m_port);
        m_error = m_serial->errorString();
        qCWarning(lcTransport) << "cannot open" << m_port << m_error;
        return false;
    }
    const bool configured =
        m_serial->setBaudRate(QSerialPort::Baud9600) && m_serial->setDataBits(QSerialPort::Data8) &&
        m_serial->setParity(QSerialPort::NoParity) && m_serial->setStopBits(QSerialPort::OneStop) &&
        m_serial->clear(QSerialPort::AllDirections);
    if (!configured) {
        m_status = ComPort_OpenFailed;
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
        if (!chunk.isEmpty()) {
            m_emptyReads = 0;
            emit received(chunk);
        }
    });
    QObject::connect(m_serial.get(), &QSerialPort::errorOccurred, this, [this] { onError(); });
    // The port wakes the program for every byte it reads: at 9600 baud a byte a millisecond.
    // While the rest of an answer is on its way its notifier rests, and the bytes are read
    // together (a port built otherwise simply reads byte by byte).
    m_readNotifier = nullptr;
    for (QSocketNotifier* n : m_serial->findChildren<QSocketNotifier*>())
        if (n->type() == QSocketNotifier::Read)
            m_readNotifier = n;
    return true;
}

void SerialTransport::onError() {
    if (!m_serial || m_failed)
        return;
    const QSerialPort::SerialPortError e = m_serial->error();
    switch (e) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
        return;
    case QSerialPort::WriteError:
        m_status = ComPort_WriteFailed;
        break;
    default:
        // A wake-up whose read found nothing is reported with whatever system error happened
        // to come last in the program: as a read error, a resource error ("try again"), even
        // as a missing device. The port goes on working. A device that is no longer there, or
        // errors that keep coming with nothing received between them, make it a failure.
        if (devicePresent() && ++m_emptyReads < kEmptyReadsTolerated) {
            qCDebug(lcTransport) << "serial port" << m_port << "read came back empty; still there"
                                 << m_serial->errorString();
            m_serial->clearError();
            // The port stops reading after a resource error; the rest of an answer may still
            // be on its way, unless reading rests while it gathers.
            if (m_readNotifier && !(m_gather && m_gather->isActive()))
                m_readNotifier->setEnabled(true);
            return;
        }
        // The device went away, and the like.
        m_status = e == QSerialPort::ReadError ? ComPort_ReadFailed : ComPort_StateFailed;
        break;
    }
    m_error = m_serial->errorString();
    // A port that went away keeps reporting the same error at every call: say it once. The
    // port stays as it is until its owner closes it; listeners act outside this emission.
    m_failed = true;
    qCWarning(lcTransport) << "serial port" << m_port << m_error;
    emit failed();
}

bool SerialTransport::devicePresent() const {
    // A bare name is one of the system's ports; a link (such as /dev/serial/by-id/...) counts
    // only while its device is there.
    return QFileInfo::exists(m_port.contains(u'/') ? m_port : QStringLiteral("/dev/") + m_port);
}

void SerialTransport::awaiting(int bytes) {
    // All but the last byte of the rest are gathered; the last one wakes the engine when it
    // comes. A millisecond is kept in hand for the timer.
    constexpr double kByteMs = 10.0 * 1000.0 / 9600.0; // start, 8 data and stop bits
    const int restMs = int((bytes - 1) * kByteMs) - 1;
    if (!m_readNotifier || !m_serial || restMs < 2)
        return;
    if (!m_gather) {
        m_gather = new QTimer(this);
        m_gather->setSingleShot(true);
        m_gather->setTimerType(Qt::PreciseTimer);
        connect(m_gather, &QTimer::timeout, this, &SerialTransport::resumeReading);
    }
    m_readNotifier->setEnabled(false);
    m_gather->start(restMs);
}

void SerialTransport::resumeReading() {
    // The bytes that came meanwhile wait in the system: the port reads them all at once.
    if (m_serial && m_readNotifier)
        m_readNotifier->setEnabled(true);
}

void SerialTransport::close() {
    if (m_gather)
        m_gather->stop();
    m_readNotifier = nullptr;
    if (m_serial) {
        m_serial->disconnect(this);
        if (m_serial->isOpen())
            m_serial->close();
        // The port may be closed from inside one of its own signals (an answer that stops the
        // link): it is freed once that signal has returned, never under it.
        m_serial.release()->deleteLater();
    }
}

bool SerialTransport::isOpen() const {
    return m_serial && m_serial->isOpen();
}

bool SerialTransport::write(const QByteArray& bytes) {
    if (!isOpen() || m_serial->write(bytes) != bytes.size()) {
        m_status = ComPort_WriteFailed;
        return false;
    }
    return true;
}

} // namespace vodash
