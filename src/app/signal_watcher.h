#pragma once

#include <QObject>

class QSocketNotifier;

namespace vodash {

// Turns SIGTERM and SIGINT into a Qt signal on the main thread, so that a program ended from a
// terminal or by the system closes the normal way and writes its settings. The signals are
// caught from construction on but reported only after startReporting(): one that comes while
// the program is still starting is kept until there is a window to close.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(QObject* parent = nullptr);
    ~SignalWatcher() override;

    void startReporting();

signals:
    void terminationRequested(int signal);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace vodash
