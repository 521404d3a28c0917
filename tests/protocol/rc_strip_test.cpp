/*
 * Checks which of seven lamps are lit for a device state, how the lamp animations run in virtual
 * time, and how the strip's parts are sized. The tests change the shared DeviceState, call
 * RC_Update, RC_Idle or RC_Animate and read the pattern back as a string of lamp numbers; an
 * animation moves on only when the clock is advanced. The geometry test needs neither clock nor
 * device.
 */
#include "core/manual_scheduler.h"
#include "features/device_state.h"
#include "features/gls.h"
#include "protocol/rc_strip.h"
#include "settings/settings.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {
struct Lamps : ::testing::Test {
    ManualScheduler clock;
    DeviceState d;
    STS_Record sts;
    RcLamps lamps{clock, d};
    // Lists the lit lamps in rising order, so "123" means lamps 1, 2 and 3 and an empty string
    // means all are dark.
    static QString on(const LampPattern& p) {
        QString s;
        for (int i = 0; i < 7; ++i)
            if (p[size_t(i)])
                s += QString::number(i);
        return s;
    }
};
} // namespace

// The level is set with the answer's evaluation; the lamps then show the same steps.
TEST_F(Lamps, ThresholdSensorLightsTheLevelItsEvaluationSet) {
    d.ECU_Mode = 4;
    d.Config.GLS_Type = 2;
    d.Config.GLS_Position = {0, 100, 200, 300, 400, 500};
    struct Case {
        qint32 raw;
        bool inverted;
        const char* lit;
        qint32 level;
    };
    // 350 is above 100, 200 and 300, so lamps 1 to 3 light; 50 is above none of them and lights
    // lamp 6 alone. Inverted, the thresholds above the reading count: 400 and 500 light lamps 4
    // and 5.
    for (Case c : {Case{350, false, "123", 60}, Case{50, false, "6", 15},
                   Case{600, false, "12345", 100}, Case{350, true, "45", 45}}) {
        d.GLS_Raw = c.raw;
        d.Config.GLS_Options = c.inverted ? 1 : 0;
        GLS_ThresholdLevel(d, sts);
        lamps.RC_Update();
        EXPECT_EQ(on(lamps.lamps()), c.lit) << c.raw;
        EXPECT_EQ(d.Channels[15].Value, c.level) << c.raw;
    }
    sts.GLS_Dim = true; // bar display: the channel is left to the bar conversion
    // 7 is a level that none of the cases above gives, so any write to the channel would show.
    d.Channels[15].Value = 7;
    GLS_ThresholdLevel(d, sts);
    lamps.RC_Update();
    EXPECT_EQ(d.Channels[15].Value, 7);
}

TEST_F(Lamps, ModesAndTheSoftwareSensorsStates) {
    d.Config.GLS_Type = 5;
    d.ECU_Mode = 1;
    lamps.RC_Update();
    EXPECT_EQ(on(lamps.lamps()), "0");
    d.ECU_Mode = 4;
    d.GLS_State = 128;
    d.Channels[15].Value = 50;
    lamps.RC_Update();
    EXPECT_EQ(on(lamps.lamps()), "123"); // 16, 32 and 48 are below 50
    d.Channels[15].Value = 16;
    lamps.RC_Update();
    // The comparison is strict: a level of exactly 16 does not light lamp 1, and lamp 6 takes
    // over.
    EXPECT_EQ(on(lamps.lamps()), "6");
    d.GLS_State = 16;
    lamps.RC_Update();
    EXPECT_EQ(lamps.animation(), 2);
    clock.advance(500);
    // Animation 2 switches all seven lamps on and off together, one change every 500 ms.
    EXPECT_EQ(on(lamps.lamps()), "0123456");
    clock.advance(500);
    EXPECT_EQ(on(lamps.lamps()), "");
    d.ECU_Mode = 2;
    lamps.RC_Update();
    clock.advance(500);
    // Lamp 0 stays lit in this mode while lamp 5 blinks beside it.
    EXPECT_EQ(on(lamps.lamps()), "05");
    clock.advance(500);
    EXPECT_EQ(on(lamps.lamps()), "0");
}

TEST_F(Lamps, IdleChaseVisitsTheLampsInOrderEverySevenHundredMilliseconds) {
    lamps.RC_Idle();
    QString order;
    // One step per 100 ms and one lamp per step, so 14 steps are two full rounds; a step with no
    // lamp or with two would change the string's length.
    for (int i = 0; i < 14; ++i) {
        clock.advance(100);
        order += on(lamps.lamps());
    }
    EXPECT_EQ(order, "05432160543216");
    lamps.setResizing(true);
    clock.advance(500);
    EXPECT_EQ(on(lamps.lamps()), "6"); // no steps while the strip is being resized
}

TEST_F(Lamps, AnAnimationNobodySeesWaitsWithoutATimerAndGoesOnWhereItWas) {
    lamps.RC_Idle();
    clock.advance(300);
    ASSERT_EQ(on(lamps.lamps()), "4");
    lamps.setPaused(true); // the window minimised
    EXPECT_EQ(clock.activeTimerCount(), 0);
    // Asking for the animation that is already chosen must not restart it: the next step is lamp
    // 3, while a restart would show lamp 0.
    lamps.RC_Idle(); // the link reset meanwhile: still the same chase, still waiting
    clock.advance(5000);
    EXPECT_EQ(on(lamps.lamps()), "4");
    EXPECT_EQ(clock.activeTimerCount(), 0);
    lamps.setPaused(false);
    clock.advance(100);
    EXPECT_EQ(on(lamps.lamps()), "3");
    // Another animation chosen while hidden starts when the lamps are seen again.
    lamps.setPaused(true);
    lamps.RC_Animate(2, 500);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    lamps.setPaused(false);
    clock.advance(500);
    EXPECT_EQ(on(lamps.lamps()), "0123456");
}

TEST_F(Lamps, FillingRunStacksFromLampOne) {
    lamps.RC_Animate(3, 300);
    QStringList steps;
    for (int i = 0; i < 17; ++i) {
        clock.advance(300);
        steps << on(lamps.lamps());
    }
    // A light runs from lamp 5 down to the lowest free lamp and stays there: lamp 1 after five
    // steps, lamp 2 after four more.
    EXPECT_EQ(steps.mid(0, 10),
              QStringList({"5", "4", "3", "2", "1", "15", "14", "13", "12", "125"}));
    // 5 + 4 + 3 + 2 + 1 = 15 steps fill all five lamps, the 16th clears them and the 17th begins
    // again.
    EXPECT_EQ(steps.mid(14, 3), QStringList({"12345", "", "5"}));
}

TEST(RcGeometry, PartsFollowTheWidthAndTheLimitsHold) {
    const RcGeometry g = RC_Geometry(130);
    EXPECT_DOUBLE_EQ(g.gap, 6);
    EXPECT_DOUBLE_EQ(g.diameter, 18);
    // Five lamps of 18 and four gaps of 6 take 114 of the 130, which leaves 8 on each side.
    EXPECT_DOUBLE_EQ(g.margin, (130 - 90 - 24) / 2.0);
    EXPECT_LT(g.lights[5].x(), g.lights[1].x());
    EXPECT_DOUBLE_EQ(g.lights[0].x(), g.lights[5].x());
    EXPECT_DOUBLE_EQ(g.button.width(), 52);
    EXPECT_DOUBLE_EQ(RC_LimitWidth(500, 800, 100, 20), 400); // at most half
    // The width is 1.04 times the height: 70 * 1.04 = 72.8, and in the last check 120 * 1.04 =
    // 124.8.
    EXPECT_DOUBLE_EQ(RC_LimitWidth(50, 800, 100, 20), 72.8); // at least 70 high
    EXPECT_DOUBLE_EQ(RC_LimitWidth(300, 800, 600, 20), 200); // clear of the page-0 boxes
    EXPECT_DOUBLE_EQ(RC_LimitWidth(100, 800, 100, 120), 124.8);
}
