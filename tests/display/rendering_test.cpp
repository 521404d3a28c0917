/*
 * Runs the arithmetic behind the display elements one refresh at a time, without a window. The
 * stepping functions keep their memory in the caller's PropertyList or hint string, so the order
 * of calls is part of each test, and a new list or string means a fresh start. The range bar and
 * the texts are worked out from their arguments alone.
 */
#include "display/rendering.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vodash;

TEST(Rendering, MaximumHoldsThirtyRefreshesThenFallsTenPercent) {
    PropertyList p;
    std::vector<qint32> shown;
    const std::vector<qint32> values = [] {
        std::vector<qint32> v{100, 100};
        v.insert(v.end(), 40, 80);
        return v;
    }();
    for (qint32 v : values)
        shown.push_back(Max_Step(p, v));
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(shown[size_t(i)], 100) << "refresh " << i + 1;
    // The first 100 and the thirty refreshes after it show 100. The falls then give 90, 81 and 73,
    // and as 73 is below the live 80, the next refresh takes 80 as the new maximum.
    EXPECT_EQ(std::vector<qint32>(shown.begin() + 31, shown.begin() + 36),
              (std::vector<qint32>{90, 81, 73, 80, 80}));
}

TEST(Rendering, MinimumRisesButNeverPassesTheValue) {
    PropertyList p;
    p.writeInt(5, kFreshMinimum);
    EXPECT_EQ(Min_Step(p, 5), 5);
    std::vector<qint32> shown;
    for (int i = 0; i < 40; ++i)
        shown.push_back(Min_Step(p, 50));
    EXPECT_EQ(shown[28], 5); // held
    // The thirtieth refresh at 50 is the first to rise: by 5 to 10 and 15, then by 1.
    EXPECT_EQ(std::vector<qint32>(shown.begin() + 29, shown.begin() + 34),
              (std::vector<qint32>{10, 15, 16, 17, 18}));
    for (int i = 0; i < 60; ++i)
        EXPECT_LE(Min_Step(p, 50), 50);
    EXPECT_EQ(Min_Step(p, 50), 50);
}

TEST(Rendering, HeldExtremesStartFromTheFirstValueAndComeBackToTheValue) {
    // A channel that can be negative: the first value is the maximum, not a start of -1.
    PropertyList max;
    EXPECT_EQ(Max_Step(max, -250), -250);
    EXPECT_EQ(Max_Step(max, -300), -250); // held
    // A small maximum comes down to the live value instead of sticking above it.
    struct Case {
        bool maximum;
        qint32 extreme, value;
    };
    // Cut to whole units, a tenth of 9 is 0, and taking a tenth off -3 moves it up, away from -40.
    // Small and negative extremes need a step that still leads to the value; 200 refreshes leave
    // room for the hold and the steps.
    for (Case c : {Case{true, 9, 0}, Case{true, 5, 2}, Case{true, -3, -40}, Case{false, 2, 5},
                   Case{false, -8, 0}}) {
        SCOPED_TRACE(QString("%1 %2 -> %3")
                         .arg(c.maximum ? "max" : "min")
                         .arg(c.extreme)
                         .arg(c.value)
                         .toStdString());
        PropertyList p;
        if (!c.maximum)
            p.writeInt(5, kFreshMinimum);
        auto step = [&](qint32 v) { return c.maximum ? Max_Step(p, v) : Min_Step(p, v); };
        step(c.extreme);
        qint32 shown = c.extreme;
        for (int i = 0; i < 200; ++i)
            shown = step(c.value);
        EXPECT_EQ(shown, c.value);
    }
}

TEST(Rendering, AverageIsTheRunningMeanSinceTheButtonWentDown) {
    PropertyList hint;
    EXPECT_EQ(Average_Step(hint, true, true, 10), 10);
    EXPECT_EQ(Average_Step(hint, true, true, 20), 15);
    EXPECT_EQ(Average_Step(hint, true, true, 31), 20);  // 61 / 3 truncated
    EXPECT_EQ(Average_Step(hint, true, false, 99), 99); // no data flow: the value itself
    EXPECT_EQ(Average_Step(hint, false, true, 7), 7);   // released: cleared
    EXPECT_FALSE(hint.has(1));
    EXPECT_EQ(Average_Step(hint, true, true, 40), 40); // the mean starts again
}

TEST(Rendering, PeakMarkerHoldsThenFallsThreePixelsARefresh) {
    PropertyList p;
    // 80 of 100 across 200 pixels is 160. The marker stays there while the value drops to 10,
    // which alone would reach only 20 pixels.
    PeakBar b = PeakBar_Step(p, 80, 100, 200, true);
    EXPECT_DOUBLE_EQ(b.length, 160);
    EXPECT_DOUBLE_EQ(*b.marker, 160);
    for (int i = 0; i < 29; ++i)
        EXPECT_DOUBLE_EQ(*PeakBar_Step(p, 10, 100, 200, true).marker, 160);
    EXPECT_DOUBLE_EQ(*PeakBar_Step(p, 10, 100, 200, true).marker, 157);
    EXPECT_DOUBLE_EQ(*PeakBar_Step(p, 10, 100, 200, true).marker, 154);
    EXPECT_FALSE(PeakBar_Step(p, 50, 100, 200, false).marker);        // no data flow: no marker
    EXPECT_DOUBLE_EQ(PeakBar_Step(p, 5, 0, 200, false).length, 1000); // Max 0 divides by 1
}

TEST(Rendering, TrendLengthsAndHistory) {
    EXPECT_EQ(Trend_Length(8000), 50);
    EXPECT_EQ(Trend_Length(500), 62);
    EXPECT_EQ(Trend_Length(60000), 41);
    QString hint;
    Trend_Step(hint, 1, 2000, 8000);
    TrendHistory h = Trend_Parse(hint);
    // The first value fills the whole history, 49 entries for a length of 50, so the front still
    // holds 2000 after 3000 has joined at the back.
    EXPECT_EQ(h.values.size(), 49u);
    EXPECT_EQ(h.scale, 2000);
    Trend_Step(hint, 1, 3000, 8000);
    h = Trend_Parse(hint);
    EXPECT_EQ(h.scale, 3000);
    EXPECT_EQ(h.values.back(), 3000);
    EXPECT_EQ(h.values.front(), 2000);
    QString cold;
    Trend_Step(cold, 7, -600, 1500);
    EXPECT_EQ(Trend_Parse(cold).values.front(), -50);
    // Three values span the width in two steps of 100 pixels. y counts down from the top, so 0
    // lies at 100 and the full scale at 0.
    const auto points = Trend_Points(TrendHistory{100, {0, 50, 100}}, QSize(200, 100));
    EXPECT_EQ(points[0], QPointF(0, 100));
    EXPECT_EQ(points[1], QPointF(100, 50));
    EXPECT_EQ(points[2], QPointF(200, 0));
}

TEST(Rendering, RangeBarOnlyForTheFirstFourteenChannels) {
    EXPECT_FALSE(RangeBar_Layout(15, 50, 100, 20, 60, QSize(200, 20), true));
    const auto r = RangeBar_Layout(1, 1500, 8000, 1000, 2000, QSize(400, 20), true);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->vertical);
    // 400 pixels for 8000 is 0.05 a unit: 1000 to 2000 covers 50 to 100, and 1500 lies at 75, the
    // middle of a marker 6 wide.
    EXPECT_EQ(r->range, QRectF(50, 0, 50, 20));
    EXPECT_EQ(r->marker, QRectF(72, 0, 6, 20));
    EXPECT_TRUE(r->inside);
    const auto outside = RangeBar_Layout(1, 3000, 8000, 1000, 2000, QSize(20, 400), true);
    EXPECT_TRUE(outside->vertical);
    EXPECT_FALSE(outside->inside);
    const auto idle = RangeBar_Layout(1, 0, 8000, 1000, 2000, QSize(400, 20), false);
    EXPECT_TRUE(idle->inside); // without data the marker sits mid-range
}

TEST(Rendering, FuelMixTexts) {
    const QString l = "l";
    const FuelFigures none = Fuel_Figures(FuelSource::None, false, 0, 0, 0, 0);
    EXPECT_EQ(Fuel_Shares(FuelSource::None, false, 0, none), "50 % / 50 %");
    EXPECT_EQ(Fuel_Consumption(FuelSource::None, false, 0, none, l), "5 l / 5 l");
    EXPECT_EQ(Fuel_Title(FuelSource::None, false, 0, "Diesel", "Gas"), "Diesel / Gas");
    // The figures are tenths of a litre: gas is 50 as given, diesel 250 / 10 = 25. Diesel is thus
    // 25 of 75, or 33 %, and stands first in the texts.
    const FuelFigures gas = Fuel_Figures(FuelSource::Link, true, 30, 50, 0, 250);
    EXPECT_EQ(gas.gas, 50);
    EXPECT_EQ(gas.diesel, 25);
    EXPECT_EQ(Fuel_Shares(FuelSource::Link, true, 30, gas), "33 % / 67 %");
    EXPECT_EQ(Fuel_Consumption(FuelSource::Link, true, 30, gas, l), "2.5 l / 5.0 l");
    // With gas off, diesel comes from the 705 instead, cut to 70 tenths.
    const FuelFigures diesel = Fuel_Figures(FuelSource::Link, false, 100, 50, 705, 0);
    EXPECT_EQ(Fuel_Shares(FuelSource::Link, false, 100, diesel), "100 %");
    EXPECT_EQ(Fuel_Consumption(FuelSource::Link, false, 100, diesel, l), "7.0 l");
    EXPECT_EQ(Fuel_Title(FuelSource::Link, false, 100, "Diesel", "Gas"), "Diesel");
    EXPECT_EQ(Fuel_Shares(FuelSource::Link, true, 0, FuelFigures{0, 0}), "0 % / 100 %");
}

TEST(Rendering, FreshFuelPictureShowsATenthThenScales) {
    PropertyList p; // key 6 absent: -1
    // FuelFigures takes gas first, so this is gas 30 and diesel 10. Both exceed the -1 of the
    // absent key and diesel is stored last, which leaves 10 as the scale for the next picture.
    const FuelColumns first = Fuel_Picture(p, FuelFigures{30, 10}, QSize(100, 100));
    EXPECT_DOUBLE_EQ(first.diesel.top(), 90);
    EXPECT_DOUBLE_EQ(first.gas.top(), 90);
    EXPECT_EQ(p.readInt(6), 10); // the second comparison wins
    const FuelColumns next = Fuel_Picture(p, FuelFigures{30, 10}, QSize(100, 100));
    EXPECT_DOUBLE_EQ(next.diesel.top(), 0); // 10 against 10: full height
    EXPECT_DOUBLE_EQ(next.diesel.width(), 25);
    const FuelColumns empty = Fuel_Picture(p, FuelFigures{0, 10}, QSize(100, 100));
    EXPECT_TRUE(empty.gas.isNull());
}

TEST(Rendering, GasLevelTextFollowsTheSensorState) {
    EXPECT_EQ(ValueText(15, 75, true, "Working mode"), "75");
    EXPECT_EQ(ValueText(15, 0, false, "Reference measurement"), "Reference measurement");
    EXPECT_EQ(ValueText(2, 347, false, "ignored"), "3.47");
    EXPECT_EQ(GLS_CaptionSuffix(3, true, "Bar"), ", Bar");
    EXPECT_EQ(GLS_CaptionSuffix(5, true, "Bar"), ", %");
    EXPECT_EQ(GLS_CaptionSuffix(3, false, "Bar"), ", %");
}
