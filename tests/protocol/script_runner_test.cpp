/*
 * Checks the order in which a script's elements are carried out, one valid answer at a time, and
 * the queue that feeds commands in between. Each Script_Run goes on from Script_Pos through
 * conditions and actions until a request code pauses it; the fixture's hooks record the codes
 * built and the errors reported. Tests that load their own script set Script_Pos to 0 before
 * running it.
 */
#include "protocol/rc_queue.h"
#include "protocol/script_runner.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace vodash;

namespace {

// Runs scripts with a builder that only records: request codes pause the runner, as a frame
// handed to the engine does; action codes go straight on.
struct RunnerFixture : ::testing::Test {
    RcQueue queue;
    std::vector<int> built;
    std::vector<QString> errors;
    // The conditions that currently hold; a test replaces the set before the run to make guarded
    // elements be skipped.
    std::set<int> holding{201, 202, 203};
    const std::set<int> requests{10, 11, 12, 13, 21, 22, 23, 40, 41, 42, 43, 44};
    const std::set<int> actions{20, 45, 53, 54, 55};
    ScriptRunner runner{queue, ScriptRunner::Hooks{
                                   [this](int code) {
                                       // Returning false tells the runner that the code is
                                       // unknown; nothing is recorded for it.
                                       if (!requests.count(code) && !actions.count(code))
                                           return false;
                                       built.push_back(code);
                                       // The hook refers to the runner it is passed to, which
                                       // works because it is called only after the runner has been
                                       // built.
                                       if (requests.count(code))
                                           runner.Script_Stop = true;
                                       return true;
                                   },
                                   [this](int c, bool* known) {
                                       *known = c >= 201 && c <= 203;
                                       return holding.count(c) > 0;
                                   },
                                   [this](const QString& t) { errors.push_back(t); },
                                   {},
                               }};

    // Runs n answer/request steps: each Script_Run stands for one valid answer.
    void answers(int n) {
        for (int i = 0; i < n; ++i)
            runner.Script_Run();
    }
};

} // namespace

TEST_F(RunnerFixture, ConnectScriptThenPollingForEver) {
    runner.Connect_Start();
    answers(8);
    // Ten codes from eight answers: Connect_Start sends 40 itself, and 20 is an action that goes
    // out together with 44 without an answer of its own.
    EXPECT_EQ(built, (std::vector<int>{40, 41, 42, 20, 44, 41, 43, 41, 43, 41}));
}

TEST_F(RunnerFixture, CommandQueuedDuringGeneralDataRunsRightAfterItsAnswer) {
    runner.Connect_Start();
    answers(5); // ... 44 answered, 41 out, then 43 out
    ASSERT_EQ(built.back(), 43);
    queue.RC_Queue_Add(2);
    answers(3);
    // The queued command sends 11 in place of the next poll, then polling starts again at 41.
    EXPECT_EQ(std::vector<int>(built.end() - 3, built.end()), (std::vector<int>{11, 41, 43}));
    EXPECT_EQ(queue.count(), 0);
}

TEST_F(RunnerFixture, CommandEightSkipsGuardedWritesWhoseConditionFails) {
    holding = {203}; // 201 fails: the level-sensor write is skipped
    runner.Command_Load(8);
    // Loading a command does not start it; the run begins at the first element once the position
    // is 0.
    runner.Script_Pos = 0;
    answers(6);
    // 203 holds: 55 prepares, 21, 23 write; then 41, 43; 202 fails: 54, 22 skipped; 45 acts.
    EXPECT_EQ(built, (std::vector<int>{55, 21, 23, 41, 43, 45, 41, 43}));
}

TEST_F(RunnerFixture, LoopRunsItsBodyThreeTimesThenGoesOnWithItsCounterReset) {
    runner.Script_Pos = 0;
    for (int e : {40, 41, 42, 2, 3, 2, 0, 44, 3, 4})
        runner.Script_Add(e);
    // Set to 0 a second time, after the elements were added, so that the run begins at the first
    // of them.
    runner.Script_Pos = 0;
    answers(10);
    EXPECT_EQ(built, (std::vector<int>{40, 41, 42, 40, 41, 42, 40, 41, 42, 44}));
    // Positions count from 1, so element 7 is the 0 before 44. The loop keeps its count inside the
    // script itself.
    EXPECT_EQ(runner.at(7), 0); // the counter is back at 0, so the loop can run again
}

TEST_F(RunnerFixture, WriteTimingOutRunsItsPreparationAndWriteEnableAgain) {
    holding = {201, 203};
    runner.Command_Load(8);
    runner.Script_Pos = 0;
    runner.Script_Run(); // 53 then 21 at position 4
    runner.Script_Run(); // 23 at position 5
    ASSERT_EQ(runner.Script_Pos, 5);
    // Only what the step back builds is to be compared.
    built.clear();
    runner.Script_Back(2);
    // 53 is an action without an answer, so repeating 21 alone would leave the preparation out. 21
    // then pauses the runner, and 23 waits for the next answer.
    EXPECT_EQ(built, (std::vector<int>{53, 21}));
    EXPECT_EQ(runner.Script_Pos, 4);
}

TEST_F(RunnerFixture, StepBackBeforeTheStartRunsTheFirstElement) {
    runner.Command_Load(5); // 21, 23, 3, 4
    runner.Script_Pos = 0;
    runner.Script_Run();
    runner.Script_Run();
    built.clear();
    // Two steps back from the second element would land before the script, so the first element is
    // run instead.
    runner.Script_Back(2);
    EXPECT_EQ(built, std::vector<int>{21});
}

TEST_F(RunnerFixture, BadElementsAreReportedOnceAndPassedOver) {
    runner.Script_Pos = 0;
    for (int e : {7, 40, 300, 41, 3, 9, 42, 230, 1, 43, 3, 4})
        runner.Script_Add(e);
    runner.Script_Pos = 0;
    // Four answers are enough for four requests, because bad elements use up none.
    answers(4);
    EXPECT_EQ(built, (std::vector<int>{40, 41, 42, 43}));
    ASSERT_EQ(errors.size(), 1u);
    // The one report names 7, the first bad element; 300, the pair 3, 9 and 230 are passed over in
    // silence.
    EXPECT_EQ(errors[0], "Error Script\n\rScript number : 1\n\rScript : 7");
}

TEST(RcQueue, KeepsOrderAndNeverHoldsACommandTwice) {
    RcQueue q;
    // A command already waiting is dropped even when it is not the last one added, so 1, 7 and 5
    // remain.
    for (int c : {1, 1, 1, 7, 1, 5})
        q.RC_Queue_Add(c);
    EXPECT_EQ(q.count(), 3);
    EXPECT_EQ(q.RC_Queue_Take(), 1);
    EXPECT_EQ(q.RC_Queue_Take(), 7);
    // Once taken, a command may be queued again, and it goes to the end, behind 5.
    q.RC_Queue_Add(1);
    EXPECT_EQ(q.RC_Queue_Take(), 5);
    EXPECT_EQ(q.RC_Queue_Take(), 1);
    // An empty queue gives 0, so 0 cannot serve as a command number.
    EXPECT_EQ(q.RC_Queue_Take(), 0);
}
