// The program's real timers on a real event loop. What is checked is what the link relies on —
// a single shot fires once, a stopped timer stays quiet, a timer may stop or delete itself in
// its own handler — never how long anything took.

#include "core/scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vodash;

namespace {

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

// Runs the event loop until done() or 5 s have passed; true when done() came true.
bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

void runFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

} // namespace

TEST(QtScheduler, ASingleShotFiresOnceAndAStoppedTimerStaysQuiet) {
    app();
    QtScheduler scheduler;
    int fired = 0;
    int quiet = 0;
    auto once = scheduler.createTimer([&] { ++fired; }, true);
    auto stopped = scheduler.createTimer([&] { ++quiet; }, false);
    once->start(0); // due at once
    stopped->start(5);
    stopped->stop();
    EXPECT_FALSE(stopped->isActive());
    ASSERT_TRUE(runUntil([&] { return fired > 0; }));
    EXPECT_FALSE(once->isActive());
    runFor(30);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(quiet, 0);
    EXPECT_EQ(stopped->interval(), 5);
}

TEST(QtScheduler, ARepeatingTimerGoesOnUntilItStopsItselfAndMayBeDeletedInItsHandler) {
    app();
    QtScheduler scheduler;
    int ticks = 0;
    std::unique_ptr<Timer> repeating;
    repeating = scheduler.createTimer(
        [&] {
            if (++ticks == 3)
                repeating->stop();
        },
        false);
    repeating->start(1);
    ASSERT_TRUE(runUntil([&] { return ticks >= 3; }));
    runFor(20);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(repeating->isActive());

    bool deleted = false;
    std::unique_ptr<Timer> self;
    self = scheduler.createTimer(
        [&] {
            self.reset(); // the handler frees its own timer
            deleted = true;
        },
        false);
    self->start(1);
    ASSERT_TRUE(runUntil([&] { return deleted; }));
    runFor(10);
}

TEST(QtScheduler, ANewIntervalOnARunningTimerStartsItAnew) {
    app();
    QtScheduler scheduler;
    int fired = 0;
    auto timer = scheduler.createTimer([&] { ++fired; }, true);
    timer->start(10000);
    timer->setInterval(1);
    EXPECT_TRUE(timer->isActive());
    ASSERT_TRUE(runUntil([&] { return fired == 1; }));
    EXPECT_EQ(timer->interval(), 1);
}
