#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace vodash {

// The program running for a user data folder answers a second start on the same folder: the
// second start asks it to bring its window to the front, then ends. The meeting point is named
// after the folder, so programs of other folders (another user, a demo profile) never meet.
class InstanceBeacon : public QObject {
    Q_OBJECT
public:
    explicit InstanceBeacon(const QString& userDataFolder, QObject* parent = nullptr);

    // The running program: starts answering. False when the meeting point cannot be made (the
    // program runs on; a second start then only says so).
    bool listen();
    // A second start: asks the running program to come to the front. True once it was asked.
    static bool askToFront(const QString& userDataFolder, int timeoutMs);

    static QString serverName(const QString& userDataFolder);

signals:
    void frontRequested();

private:
    QString m_name;
    QLocalServer m_server;
};

} // namespace vodash
