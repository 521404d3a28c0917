/*
 * Runs an event queue on a clock moved by hand and compares which stages ran and at what virtual
 * millisecond. Only the head of the queue is timed: when it has run, the delay of the next stage
 * starts. The fixture's callback records each run and can then let a test add or drop stages from
 * inside it.
 */
#include "core/manual_scheduler.h"
#include "shell/event_queue.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vodash;

namespace {

// Records which stage ran at which virtual moment.
struct QueueFixture : ::testing::Test {
    struct Run {
        int stage;
        qint64 at;
        bool operator==(const Run&) const = default;
    };
    // The queue is built on this clock and its callback uses runs and extra, so all three are
    // declared before it and outlive it.
    ManualScheduler clock;
    std::vector<Run> runs;
    std::function<void(int)> extra;
    EventQueue queue{clock, [this](int stage) {
                         runs.push_back({stage, clock.nowMs()});
                         if (extra)
                             extra(stage);
                     }};
};

} // namespace

// Stage 7 is added at 400 with a delay of 100, yet runs at 1100 and not at 500, as its delay
// starts when stage 5 runs at 1000.
TEST_F(QueueFixture, LaterStageWaitsForTheOneBeforeIt) {
    queue.Event_Add(5, 1000);
    clock.advance(400);
    queue.Event_Add(7, 100);
    clock.advance(2000);
    EXPECT_EQ(runs, (std::vector<Run>{{5, 1000}, {7, 1100}}));
    EXPECT_FALSE(queue.timerActive());
    EXPECT_TRUE(queue.entries().empty());
}

// Added again at 80, the head is due at 80 + 100 = 180; the clock stops at 179 first to show that
// the old due time of 100 is gone.
TEST_F(QueueFixture, ReAddingTheHeadRestartsItsWaitFromNow) {
    queue.Event_Add(3, 100);
    clock.advance(80);
    queue.Event_Add(3, 100);
    clock.advance(99);
    EXPECT_TRUE(runs.empty());
    clock.advance(1);
    EXPECT_EQ(runs, (std::vector<Run>{{3, 180}}));
}

// The second delay of 5000 is ignored: stage 2 still runs 100 after stage 1, at 1100.
TEST_F(QueueFixture, ReAddingAStageFurtherBackKeepsItsPlaceAndDelay) {
    queue.Event_Add(1, 1000);
    queue.Event_Add(2, 100);
    clock.advance(500);
    queue.Event_Add(2, 5000);
    ASSERT_EQ(queue.entries().size(), 2u);
    clock.advance(1000);
    EXPECT_EQ(runs, (std::vector<Run>{{1, 1000}, {2, 1100}}));
}

// The delays add up, so ten stages of 10 ms run at 10, 20 and so on to 100.
TEST_F(QueueFixture, EleventhStageIsLostAndTheTenRunInOrder) {
    for (int s = 1; s <= 11; ++s)
        queue.Event_Add(s, 10);
    EXPECT_EQ(queue.entries().size(), 10u);
    clock.advance(1000);
    ASSERT_EQ(runs.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(runs[i], (Run{i + 1, 10 * (i + 1)}));
}

TEST_F(QueueFixture, StageAddedByAStageRunsItsDelayAfterIt) {
    extra = [this](int stage) {
        if (stage == 5)
            queue.Event_Add(6, 100);
    };
    queue.Event_Add(5, 1000);
    clock.advance(5000);
    EXPECT_EQ(runs, (std::vector<Run>{{5, 1000}, {6, 1100}}));
}

// Shutdown covers both directions: the stage already queued does not run, and one added afterwards
// does not either.
TEST_F(QueueFixture, ShutdownStopsQueuedStagesForGood) {
    queue.Event_Add(1, 100);
    queue.shutdown();
    queue.Event_Add(2, 100);
    clock.advance(1000);
    EXPECT_TRUE(runs.empty());
}

TEST_F(QueueFixture, DroppedStagesLeaveTheOthersToRunInTime) {
    // A retry waiting at the head, a connect behind it, then the closing stage.
    queue.Event_Add(5, 1000);
    queue.Event_Add(6, 100);
    queue.Event_Add(4, 100);
    clock.advance(300);
    // With 5 and 6 gone, stage 4 becomes the head at 300 and its delay counts from there, giving
    // 400.
    queue.Event_Drop({5, 6});
    clock.advance(2000);
    EXPECT_EQ(runs, (std::vector<Run>{{4, 400}}));
    // The stage being run stays the head until it has run.
    runs.clear();
    // The clock stands at 2300 here. Stage 3 runs at 2400 and names itself in the drop; only 7
    // goes, and 8 follows 100 later at 2500.
    extra = [this](int stage) {
        if (stage == 3)
            queue.Event_Drop({3, 7});
    };
    queue.Event_Add(3, 100);
    queue.Event_Add(7, 100);
    queue.Event_Add(8, 100);
    clock.advance(1000);
    EXPECT_EQ(runs, (std::vector<Run>{{3, 2400}, {8, 2500}}));
}
