#include "app/instance_beacon.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace vodash {

namespace {
constexpr char kFront[] = "front\n";
} // namespace

InstanceBeacon::InstanceBeacon(const QString& userDataFolder, QObject* parent)
    : QObject(parent), m_name(serverName(userDataFolder)) {
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(kFront))
                    emit frontRequested();
                socket->disconnectFromServer();
            });
        }
    });
}

QString InstanceBeacon::serverName(const QString& userDataFolder) {
    const QByteArray folder = QDir::cleanPath(QDir(userDataFolder).absolutePath()).toUtf8();
    return QStringLiteral("vodash-") +
           QString::fromLatin1(
               QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24));
}

bool InstanceBeacon::listen() {
    // Only the program holding the folder's lock gets here: a meeting point left by one that
    // died is its own to take over.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(m_name))
        return true;
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

bool InstanceBeacon::askToFront(const QString& userDataFolder, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName(userDataFolder));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kFront);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The answer is the running program closing the connection once it has acted.
    socket.waitForDisconnected(timeoutMs);
    return true;
}

} // namespace vodash
