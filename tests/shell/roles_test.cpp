/*
 * Checks the slots through which a Program reaches its capabilities. A RecordingRoles object fills
 * the slots it is given on creation and empties them when it is destroyed, and runStage calls
 * through whichever object holds the slot at that moment. An empty slot is a normal state:
 * missing() names it and a stage that needs it does nothing.
 */
#include "core/manual_scheduler.h"
#include "fakes/recording_roles.h"
#include "shell/program.h"
#include "test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vodash;

namespace {

struct RolesFixture : ::testing::Test {
    QTemporaryDir dir;
    ManualScheduler clock;
    ManualClock wall;
    Program program{clock, wall, Paths_Resolve(dir.path() + "/prog/vodash", dir.path() + "/docs"),
                    [] { return QStringLiteral("en"); }};
    std::vector<QString> calls;
    // The lambda keeps a pointer to the fixture, so the roles made with it must not outlive the
    // test.
    auto recorder() {
        return [this](const QString& call) { calls.push_back(call); };
    }
};

} // namespace

TEST_F(RolesFixture, AProgramWithoutItsCapabilitiesNamesEachMissingOne) {
    EXPECT_EQ(program.Roles.missing(),
              (QStringList{"window", "session", "layout", "editor", "oscilloscope", "forms"}));
    // Filling two slots out of the middle shows that missing() keeps its fixed order for the rest.
    test::RecordingRoles some(program, recorder(), {"session", "editor"});
    EXPECT_EQ(program.Roles.missing(), (QStringList{"window", "layout", "oscilloscope", "forms"}));
    {
        test::RecordingRoles rest(program, recorder(),
                                  {"window", "layout", "oscilloscope", "forms"});
        EXPECT_TRUE(program.Roles.missing().isEmpty());
    }
    // A capability that goes leaves its slot empty: nothing points at it any more.
    EXPECT_EQ(program.Roles.missing(), (QStringList{"window", "layout", "oscilloscope", "forms"}));
}

TEST_F(RolesFixture, ACapabilityMadeLaterTakesTheSlotAndTheFirstOneGoingLeavesItAlone) {
    auto first = std::make_unique<test::RecordingRoles>(
        program, [this](const QString& c) { calls.push_back("first " + c); });
    test::RecordingRoles second(
        program, [this](const QString& c) { calls.push_back("second " + c); }, {"window"});
    // The first object goes while the second holds the window slot. Going, it may empty only the
    // slots that still point to itself; if it emptied them all, stage 1 would find no window and
    // calls would stay empty.
    first.reset();
    program.runStage(1);
    EXPECT_EQ(calls, std::vector<QString>{"second Startup_Finish"});
}

TEST_F(RolesFixture, StagesReachTheirCapabilityAndAGoneOneIsSkipped) {
    struct Case {
        int stage;
        QString call;
    };
    // Each stage makes exactly one call. A number after the name is the argument passed on, such
    // as 4 for the dialog of stage 17.
    const std::vector<Case> cases{
        {1, "Startup_Finish"},   {2, "Relayout"},        {5, "Link_Start"},
        {6, "Link_Connect"},     {9, "Discovery_Start"}, {12, "Editor_Deferred"},
        {13, "Selection_Close"}, {14, "RC_Queue_Add 7"}, {15, "RC_FreeSplitter"},
        {16, "DLG_Close"},       {17, "DLG_Open 4"},     {18, "OMR_Refresh"},
        {19, "OSC_SaveFile"},
    };
    {
        test::RecordingRoles roles(program, recorder());
        for (const Case& c : cases) {
            calls.clear();
            program.runStage(c.stage);
            EXPECT_EQ(calls, std::vector<QString>{c.call}) << "stage " << c.stage;
        }
    }
    // The list still holds the call of the last stage, so it is emptied before the second pass,
    // which must add nothing to it.
    calls.clear();
    for (const Case& c : cases)
        program.runStage(c.stage); // nothing behind them any more: no call, no crash
    EXPECT_TRUE(calls.empty());
}
