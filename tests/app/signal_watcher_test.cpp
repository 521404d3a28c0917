// SIGTERM caught from the first moment of start-up: one that comes before the program can act
// on it is kept, not lost, and not reported early to no one.
#include "app/signal_watcher.h"
#include "gui_support.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

using vodash::SignalWatcher;

TEST(SignalWatcher, ATerminationDuringStartUpIsReportedOnceReportingStarts) {
    guiApp();
    SignalWatcher watcher;
    std::vector<int> reported;
    QObject::connect(&watcher, &SignalWatcher::terminationRequested,
                     [&](int signal) { reported.push_back(signal); });
    ASSERT_EQ(std::raise(SIGTERM), 0); // would end the test process if it were not caught
    // Start-up may run the event loop before anyone listens (a window being shown does).
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(reported.empty());
    watcher.startReporting();
    QElapsedTimer t;
    t.start();
    while (reported.empty() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(reported, std::vector<int>{SIGTERM});
}
