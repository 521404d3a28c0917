#pragma once

// The event loop of a test without a window: the process's one QCoreApplication, and running
// the loop in real time until something holds.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace vodash::test {

// The process's application object, made on first use (a QApplication made before stands).
inline QCoreApplication& coreApp() {
    if (QCoreApplication* existing = QCoreApplication::instance())
        return *existing;
    static int argc = 1;
    static char arg0[] = "vodash-test";
    static char* argv[] = {arg0, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

// Runs the event loop until `done()` holds; a stuck program fails at the time-out.
inline bool runUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
inline void runFor(int ms) {
    runUntil([] { return false; }, ms);
}

} // namespace vodash::test
