/*
 * Checks when the fuel calculator counts as configured, which text key describes it, and how
 * averaging builds its means. The averaging steps share one property list, so each call depends on
 * those before it until the release clears the run.
 */
#include "features/device_state.h"
#include "features/fuel_calculator.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vodash;

TEST(FuelCalculator, ConfiguredStateAndItsText) {
    DeviceState d;
    d.Config.GLS_Type = 5;
    d.GLS_State = 32;
    d.Config.Switch_byte_3 = 0x40;
    EXPECT_TRUE(FCC_Configured(d));
    // Only the sensor's state differs from the configured case above.
    d.GLS_State = 64;
    EXPECT_FALSE(FCC_Configured(d));
    EXPECT_EQ(FCC_StateKey(false, true), "CFG_FCC_Not_Defined");
    EXPECT_EQ(FCC_StateKey(true, true), "CFG_FCC_Active");
    EXPECT_EQ(FCC_StateKey(true, false), "CFG_FCC_Not_Active");
}

TEST(FuelCalculator, AveragingKeepsRunningMeansPerMode) {
    const AveragingTexts t{"Averaging", "Averag"};
    PropertyList p;
    EXPECT_EQ(FCC_AveragingStep(p, true, true, 50, 0, 300, 0, t), "Averag ... 00:00:00");
    EXPECT_EQ(p.readInt(1), 1);
    // Diesel comes in tenths: 300 is stored as 30.
    EXPECT_DOUBLE_EQ(p.readReal(3), 30);
    FCC_AveragingStep(p, true, true, 70, 0, 500, 65, t);
    EXPECT_EQ(p.readInt(1), 2);
    EXPECT_DOUBLE_EQ(p.readReal(2), 60); // gas: (50 + 70) / 2
    EXPECT_DOUBLE_EQ(p.readReal(3), 40); // diesel on gas: (30 + 50) / 2
    // 3725 seconds are 3600 + 120 + 5, shown as 01:02:05.
    EXPECT_EQ(FCC_AveragingStep(p, true, false, 0, 700, 0, 3725, t), "Averag ... 01:02:05");
    EXPECT_DOUBLE_EQ(p.readReal(5), 70); // the diesel mean runs on its own
    // Starting values that match neither mean, so both must be overwritten.
    qint32 gas = 1, diesel = 1;
    FCC_AveragedFigures(p, true, &gas, &diesel);
    EXPECT_EQ(gas, 60);
    EXPECT_EQ(diesel, 40);
    EXPECT_EQ(FCC_AveragingStep(p, false, true, 0, 0, 0, 9, t), "Averaging");
    EXPECT_FALSE(FCC_AveragingStarted(p)); // released: a fresh average next time
}
