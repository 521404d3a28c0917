/*
 * The tests arm timers, move the scheduler's clock with advance() and compare a log written by the
 * handlers, so order and firing times are checked exactly without waiting.
 */
#include "core/manual_scheduler.h"

#include <gtest/gtest.h>

#include <string>

using vodash::ManualScheduler;

TEST(ManualScheduler, FiresDueTimersInDueOrderAndRepeats) {
    ManualScheduler s;
    std::string log;
    auto fast = s.createTimer([&] { log += "f" + std::to_string(s.nowMs()) + " "; });
    auto once = s.createTimer([&] { log += "o" + std::to_string(s.nowMs()) + " "; }, true);
    fast->start(30);
    once->start(45);
    // One call covers three rounds of the 30 ms timer, at 30, 60 and 90; the next, 120, lies
    // beyond 100. Inside a handler nowMs() is the due time, not the end of the advance.
    s.advance(100);
    EXPECT_EQ(log, "f30 o45 f60 f90 ");
    EXPECT_FALSE(once->isActive());
    EXPECT_TRUE(fast->isActive());
    EXPECT_EQ(s.nowMs(), 100);
}

TEST(ManualScheduler, HandlerMayRearmStopOrDestroyTimers) {
    ManualScheduler s;
    std::string log;
    std::unique_ptr<vodash::Timer> b;
    auto a = s.createTimer(
        [&] {
            log += "a" + std::to_string(s.nowMs()) + " ";
            b->start(5); // armed from inside a handler: fires within the same advance
        },
        true);
    b = s.createTimer([&] {
        log += "b" + std::to_string(s.nowMs()) + " ";
        b.reset(); // a handler destroying its own timer
    });
    a->start(10);
    s.advance(50);
    EXPECT_EQ(log, "a10 b15 ");
    EXPECT_EQ(s.activeTimerCount(), 0);
}

TEST(ManualScheduler, EqualDueTimesFireInArmingOrder) {
    ManualScheduler s;
    std::string log;
    auto x = s.createTimer([&] { log += "x"; }, true);
    auto y = s.createTimer([&] { log += "y"; }, true);
    // y is armed first although x was created first, so "yx" tells arming order from creation
    // order.
    y->start(10);
    x->start(10);
    s.advance(10);
    EXPECT_EQ(log, "yx");
}
