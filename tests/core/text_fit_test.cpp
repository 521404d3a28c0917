#include "core/text_fit.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {
// A font whose one-line text is 10 px wide per point and 2 px high per point.
QSize linear(int size) {
    return QSize(10 * size, 2 * size);
}
} // namespace

TEST(FitFont, GrowsUntilAnEdgeIsTouchedOrShrinksUntilItFits) {
    // Width limits: 10 s + 6 < 206 holds up to s = 19, so growth stops at 20.
    EXPECT_EQ(FitFont(false, 12, 206, 1000, linear), 20);
    // Height limits: 2 s + 2 < 42 holds up to s = 19.
    EXPECT_EQ(FitFont(false, 12, 10000, 42, linear), 20);
    // Too big: shrink until 10 s + 6 <= 106.
    EXPECT_EQ(FitFont(false, 30, 106, 1000, linear), 10);
    // Never below 6, even when nothing fits.
    EXPECT_EQ(FitFont(false, 30, 5, 5, linear), 6);
    EXPECT_EQ(FitFont(true, 14, 5, 5, linear), 14);
}

TEST(BestFontSize, FillsTheHeightWithoutOverflowing) {
    // Height 3 px per point: largest size with 3 s <= 80 is 26.
    EXPECT_EQ(BestFontSize(20, 80, [](int s) { return 3 * s; }), 26);
    // Starting too large shrinks.
    EXPECT_EQ(BestFontSize(40, 80, [](int s) { return 3 * s; }), 26);
    // A text whose height stops changing with size ends growth at the last size that changed it.
    EXPECT_EQ(BestFontSize(10, 80, [](int s) { return s < 15 ? 3 * s : 45; }), 15);
    // Never below 3.
    EXPECT_EQ(BestFontSize(10, 1, [](int s) { return 3 * s; }), 3);
}
