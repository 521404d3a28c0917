// The configuration pages' arithmetic: the software level sensor's reference, the calculator's
// stored settings and the optimal range's limits.

#include "features/feature_pages.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vodash;

TEST(FeaturePages, AReferenceTypedInHoursReadsBackAtLeastAsTyped) {
    struct Case {
        double hours;
        quint16 etalon;
    };
    // 100.0 h is 5365 units, which reads back as 100.01 h; 5364 would read 99.99 h.
    for (const Case c : {Case{100.0, 5365}, Case{0.0, 0}, Case{0.1, 6}, Case{25.0, 1342}}) {
        SCOPED_TRACE(c.hours);
        const quint16 e = SWL_EtalonFromHours(c.hours);
        EXPECT_EQ(e, c.etalon);
        EXPECT_GE(std::trunc(SWL_EtalonHours(e) * 10 + 1e-9), std::trunc(c.hours * 10));
    }
    EXPECT_LT(SWL_EtalonHours(5364), 100.0);
    EXPECT_EQ(SWL_EtalonFromHours(5000), 0xFFFF); // beyond the controller's field
}

TEST(FeaturePages, CalculatorSettingsAreTheNearestWholeNumberOfTheirScale) {
    EXPECT_EQ(FCC_Stored(8.5, 10), 85);
    EXPECT_EQ(FCC_Stored(1.15, 100), 115); // not 114
    EXPECT_EQ(FCC_Stored(0.1, 100), 10);
    EXPECT_EQ(FCC_Stored(2500, 1), 2500);
}

TEST(FeaturePages, OptimalLimitsKeepTheMinimumBelowTheMaximum) {
    // Engine speed, whole numbers in steps of 100: with a maximum of 2000 the minimum stops at
    // 1900, and the maximum cannot go below the minimum plus a step.
    OmrSpins rpm = OMR_Spins(1, 0, 1000, 2000, 8000);
    EXPECT_EQ(rpm.divisor, 1);
    EXPECT_EQ(rpm.step, 100);
    EXPECT_EQ(rpm.minLow, 100);
    EXPECT_EQ(rpm.minHigh, 1900);
    EXPECT_EQ(rpm.maxLow, 1100);
    EXPECT_EQ(rpm.maxHigh, 7900);
    // A throttle voltage, two decimals: each end stays 10 raw units (0.10 V) from the other.
    OmrSpins tps = OMR_Spins(2, 2, 150, 400, 500);
    EXPECT_EQ(tps.divisor, 100);
    EXPECT_DOUBLE_EQ(tps.maxLow, 1.6);
    EXPECT_DOUBLE_EQ(tps.minHigh, 3.9);
    EXPECT_DOUBLE_EQ(tps.maxHigh, 5.0);
    EXPECT_EQ(OMR_Stored(1.3, 100), 130);
    EXPECT_EQ(OMR_Stored(1900, 1), 1900);
}
