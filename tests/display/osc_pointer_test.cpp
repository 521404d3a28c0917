// The pointer tools' arithmetic: the trace under the pointer, the value a height stands for,
// and the yardstick's and the time label's texts.

#include "display/osc_pointer.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {

// A trace of a channel through the given values, a full range of 100 units.
OscTrace trace(int channel, std::vector<qint16> values) {
    OscTrace t;
    t.channel = channel;
    t.perUnit = 1.0 / 100;
    t.values = std::move(values);
    return t;
}

} // namespace

TEST(OscPointer, TheTraceUnderThePointerIsTheNearestAndTiesGoToTheLowerChannel) {
    // 10 samples across 100 pixels high and wide: sample k (from 0, k >= 1) at x = 10 (k + 1).
    OscDiagramScene s;
    s.samplesAcross = 10;
    s.traces = {trace(9, std::vector<qint16>(10, 50)), trace(4, std::vector<qint16>(10, 50)),
                trace(2, std::vector<qint16>(10, 20)), trace(7, {0, 100})};
    const QSizeF size(100, 100);
    struct Case {
        QPointF at;
        int channel;
    };
    for (const Case c : {
             Case{{40, 50}, 4}, // channels 9 and 4 lie on each other: the lower one
             Case{{40, 52}, 4}, // within the slack
             Case{{40, 80}, 2}, // value 20 is 80 pixels down
             Case{{40, 65}, 0}, // between the traces: nothing
             Case{{16, 20}, 7}, // channel 7 rises from (0, 100) to (20, 0)
             Case{{95, 30}, 0}, // past channel 7's end, far from the others
         }) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(OSC_TraceAt(s, size, c.at), c.channel);
    }
    // A negative value lies on the bottom edge, as it is drawn.
    s.traces = {trace(3, {-40, -40, -40})};
    EXPECT_EQ(OSC_TraceAt(s, size, {15, 99}), 3);
}

TEST(OscPointer, AHeightReadsBackInTheChannelsUnits) {
    struct Case {
        int channel;
        qint32 range;
        double y;
        qint32 value;
    };
    // A diagram 100 pixels high: half way up is half the scale.
    for (const Case c : {
             Case{1, 8000, 50, 4000},  // engine speed against its scale
             Case{17, 1000, 50, 50},   // gas consumption is drawn ten times larger
             Case{20, 1000, 50, 5000}, // money is drawn ten times smaller
             Case{23, 1000, 50, 5000}, // hours come back in the live table's units
             Case{1, 0, 100, 0},       // a range of 0 never divides
         }) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(OSC_ReadBack(c.channel, c.range, 100, c.y), c.value);
    }
}

TEST(OscPointer, YardstickAndTimeTexts) {
    // 10 pixels a sample, 250 ms apart: lines in columns 3 and 9 are 6 samples apart.
    EXPECT_EQ(OSC_YardstickSeconds(40, 100, 10, 500, 250), "1.500");
    EXPECT_EQ(OSC_YardstickSeconds(100, 40, 10, 500, 250), "1.500");
    EXPECT_EQ(OSC_YardstickSeconds(40, 40, 10, 0, 250), "0.000");
    // Six significant digits.
    EXPECT_EQ(OSC_YardstickSeconds(10, 10 * 4938269, 10, 0, 250), "1234570.000");
    EXPECT_EQ(OSC_TimeText(0), "00:00:00");
    EXPECT_EQ(OSC_TimeText(3 * 3600 + 25 * 60 + 7), "03:25:07");
    EXPECT_EQ(OSC_TimeText(86400 + 61), "24:01:01"); // the hours count on past a day
    EXPECT_EQ(OSC_TimeText(2 * 86400 + 2 * 3600 + 3 * 60 + 4), "50:03:04");
}

TEST(OscMarkerLines, AMarkerStandsWhereTheMeasurerStandsOnItsSampleWithRoomToTheNextLine) {
    const auto m = [](qint64 sample, const char* note) { return OscMarker{sample, {}, note}; };
    const std::vector<OscMarker> markers{m(3, "a"), m(10, "b"), m(19, "c"), m(40, "d")};
    // A window of 20 samples from sample 5 on a diagram 200 wide: 10 pixels a sample.
    const auto lines = OSC_MarkerLines(markers, 5, 20, 10.0, 200);
    ASSERT_EQ(lines.size(), 2u) << "markers outside the window are not drawn";
    EXPECT_EQ(lines[0].x, (10 - 5 + 1) * 10);
    EXPECT_EQ(lines[0].note, "b");
    EXPECT_EQ(lines[1].x, (19 - 5 + 1) * 10);
    EXPECT_EQ(lines[0].room, lines[1].x - lines[0].x - 4);
    EXPECT_EQ(lines[1].room, 200 - lines[1].x - 4);
    // The last sample of a full window stands on the right edge; its note has no room.
    const auto edge = OSC_MarkerLines({m(24, "edge")}, 5, 20, 10.0, 200);
    ASSERT_EQ(edge.size(), 1u);
    EXPECT_EQ(edge[0].x, 200);
    EXPECT_EQ(edge[0].room, 0);
    // Fractional pixels per sample snap as the measurer does.
    EXPECT_EQ(OSC_MarkerLines({m(0, "")}, 0, 3, 2.5, 10)[0].x, 2);

    const struct {
        qint64 from;
        bool forward;
        qint64 expected;
    } jumps[] = {{-1, true, 3},   {3, true, 10},  {11, true, 19}, {40, true, -1},
                 {40, false, 19}, {10, false, 3}, {3, false, -1}, {100, false, 40}};
    for (const auto& j : jumps)
        EXPECT_EQ(OSC_MarkerAfter(markers, j.from, j.forward), j.expected)
            << j.from << (j.forward ? " on" : " back");
}
