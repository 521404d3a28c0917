// The oscilloscope's rules that need no window: zoom, scale ranges and switches, the channels'
// scales, and the window of latest samples while recording.

#include "oscilloscope/osc_scales.h"
#include "oscilloscope/osc_window.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vodash;

TEST(OscScales, ZoomStaysBetweenFiveAndAHundred) {
    int exp = 30;
    for (int click = 0; click < 6; ++click)
        exp = OSC_Zoom(exp, -5);
    EXPECT_EQ(exp, 5);
    EXPECT_EQ(OSC_Zoom(100, +5), 100);
    EXPECT_EQ(OSC_Zoom(95, +5), 100);
}

TEST(OscScales, RangesStepWithinTheirScaleAndSwitchesGoRound) {
    struct Case {
        int scale;
        qint32 range;
        bool up;
        qint32 expected;
    };
    const Case cases[] = {
        {1, 8000, true, 8000},  // at the top
        {1, 1000, false, 1000}, // at the bottom
        {2, 3100, true, 3200},    {3, 100, true, 110},
        {11, 59000, true, 60000}, {1, 0, true, 1000}, // a layout without the key: from the minimum
        {6, 0, false, 10},        {12, 500, true, 500}, // no such scale: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(OSC_StepRange(c.scale, c.range, c.up), c.expected)
            << c.scale << " " << c.range << " " << c.up;
    EXPECT_EQ(OSC_NextScale(11), 1);
    EXPECT_EQ(OSC_NextScale(3), 4);
    EXPECT_EQ(OSC_UsableRange(4, 0), 1500); // never a divisor of 0
    // Written as numbers of their scale.
    EXPECT_EQ(OSC_ScaleText(2, 3200), "32.0");
    EXPECT_EQ(OSC_ScaleText(3, 250), "2.5");
    EXPECT_EQ(OSC_ScaleText(1, 8000), "8000");
    EXPECT_EQ(OSC_ScaleText(7, 5000), "50");
    EXPECT_EQ(OSC_UsableRange(4, 700), 700);
}

TEST(OscScales, EveryChannelHasItsScaleAndFactor) {
    const int scales[25] = {0, 1, 5, 5, 5, 2, 4, 4, 4, 4,  3,  3, 3,
                            5, 5, 6, 6, 8, 8, 8, 9, 9, 10, 11, 11};
    for (int ch = 1; ch <= 24; ++ch) {
        EXPECT_EQ(OSC_ChannelScale(ch), scales[ch]) << ch;
        ASSERT_NE(OSC_Scale(OSC_ChannelScale(ch)), nullptr) << ch;
    }
    EXPECT_EQ(OSC_ChannelFactor(17), 10);
    EXPECT_EQ(OSC_ChannelFactor(20), 0.1);
    EXPECT_EQ(OSC_ChannelFactor(23), 10);
    EXPECT_EQ(OSC_ChannelFactor(1), 1);
}

namespace {
// Sample k of a recording: every value k.
std::vector<qint16> sample(int k) {
    return std::vector<qint16>(24, qint16(k));
}
std::vector<int> firstValues(const OscLiveWindow& w) {
    std::vector<int> out;
    for (int i = 0; i < w.samples(24); ++i)
        out.push_back(w.value(i, 0, 24));
    return out;
}
} // namespace

TEST(OscLiveWindow, TheOldestSampleLeavesAndAZoomChangeTakesEffectAtTheNextSample) {
    OscLiveWindow w;
    for (int k = 1; k <= 7; ++k)
        w.push(sample(k).data(), 24, 5);
    EXPECT_EQ(firstValues(w), (std::vector<int>{3, 4, 5, 6, 7}));
    // Narrower: the values beyond the new width are dropped with the next sample.
    w.push(sample(8).data(), 24, 3);
    EXPECT_EQ(firstValues(w), (std::vector<int>{4, 5, 8}));
    // Wider: the window grows again.
    w.push(sample(9).data(), 24, 5);
    w.push(sample(10).data(), 24, 5);
    EXPECT_EQ(firstValues(w), (std::vector<int>{4, 5, 8, 9, 10}));
    // A hundred samples across is the most the window holds, whatever is asked.
    for (int k = 0; k < 300; ++k)
        w.push(sample(k).data(), 24, 1000);
    EXPECT_EQ(w.samples(24), 100);
    EXPECT_EQ(w.value(99, 23, 24), 299);
    w.clear();
    EXPECT_EQ(w.seek(), 0);
}
