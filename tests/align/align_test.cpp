#include "align/align.h"

#include <QSizeF>

#include <gtest/gtest.h>

#include <ostream>

// Readable frames in test failure messages.
inline void PrintTo(const QRectF& r, std::ostream* os) {
    *os << '(' << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ')';
}
inline void PrintTo(const QSizeF& s, std::ostream* os) {
    *os << s.width() << " x " << s.height();
}

using namespace vodash;

namespace {

QRectF boundingBox(const std::vector<QRectF>& group) {
    QRectF box = group.front();
    for (const QRectF& r : group)
        box = box.united(r);
    return box;
}

} // namespace

TEST(AlignCenter, MovesTheGroupAsAWholeIntoTheMiddle) {
    struct Case {
        const char* name;
        std::vector<QRectF> group;
        double H, W;
        QRectF firstAfter;
    };
    const Case cases[] = {
        {"small group near the corner",
         {QRectF(10, 10, 20, 20), QRectF(50, 30, 10, 10)},
         100,
         200,
         QRectF(75, 35, 20, 20)},
        {"group off to the bottom right moves back",
         {QRectF(300, 250, 40, 30), QRectF(360, 200, 40, 20), QRectF(320, 290, 10, 15)},
         200,
         300,
         QRectF(100, 97.5, 40, 30)},
        {"odd margins split into halves", {QRectF(0, 0, 11, 7)}, 20, 30, QRectF(9.5, 6.5, 11, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QRectF> group = c.group;
        Align_Center(group, c.H, c.W);
        EXPECT_EQ(group.front(), c.firstAfter);
        const QRectF box = boundingBox(group);
        EXPECT_DOUBLE_EQ(box.left(), c.W - box.right());
        EXPECT_DOUBLE_EQ(box.top(), c.H - box.bottom());
        const QPointF shift = group.front().topLeft() - c.group.front().topLeft();
        for (size_t i = 0; i < group.size(); ++i)
            EXPECT_EQ(group[i], c.group[i].translated(shift)) << "box " << i;
    }
}

TEST(AlignCenter, TheOnlyBoxIsCentredOverThePageAndTheRememberedStrip) {
    EXPECT_EQ(Align_CenterOne(QRectF(10, 20, 200, 80), 800, 500, 120), QRectF(300, 270, 200, 80));
}

TEST(AlignFit, ScalesSizesButNotPositions) {
    std::vector<QRectF> group = {QRectF(10, 20, 30, 10), QRectF(100, 200, 20, 40)};
    // Bounding box 110 x 220, to fill 220 x 110: twice as wide, half as high.
    ASSERT_TRUE(Align_Fit(group, 220, 110, 5));
    EXPECT_EQ(group[0], QRectF(10, 20, 60, 5));
    EXPECT_EQ(group[1], QRectF(100, 200, 40, 20));
}

TEST(AlignFit, AGrownBoxPushesBoxesThatLayBeyondIt) {
    std::vector<QRectF> group = {QRectF(0, 0, 20, 20), QRectF(30, 5, 10, 10), QRectF(5, 30, 10, 10),
                                 QRectF(20, 0, 10, 10)};
    // Everything doubles: box 0 now reaches x = 40 and y = 40.
    ASSERT_TRUE(Align_Fit(group, 80, 80, 3));
    EXPECT_EQ(group[1], QRectF(43, 5, 20, 20)); // was right of box 0: starts 3 px past it
    EXPECT_EQ(group[2], QRectF(5, 43, 20, 20)); // was below box 0: starts 3 px under it
    // Box 3 sat against box 0's edge rather than beyond it, so it is left overlapping.
    EXPECT_EQ(group[3].topLeft(), QPointF(20, 0));
}

TEST(AlignFit, BoxesInARowPushEachOtherAlong) {
    struct Case {
        const char* name;
        std::vector<QRectF> group;
        double gap;
        std::vector<double> lefts;
    };
    const auto row = [](std::initializer_list<double> lefts) {
        std::vector<QRectF> r;
        for (double x : lefts)
            r.push_back(QRectF(x, 0, 10, 10));
        return r;
    };
    const Case cases[] = {
        {"numbered left to right", row({0, 20, 40}), 5, {0, 25, 50}},
        // The middle box is pushed after it pushed the right one; a further pass makes room.
        {"numbered right to left", row({40, 20, 0}), 5, {50, 25, 0}},
        // Only the last box's check decides on another pass, and the leftmost box moved nothing:
        // the two rightmost boxes are left edge to edge.
        {"four numbered right to left", row({60, 40, 20, 0}), 5, {70, 50, 25, 0}},
        // Touching boxes with no gap: nothing moves, and the passes end.
        {"no gap", row({20, 0}), 0, {20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QRectF> group = c.group;
        const double width = c.lefts.size() * 20.0 - 10;
        // Twice as wide, same height.
        ASSERT_TRUE(Align_Fit(group, 2 * width, 10, c.gap));
        for (size_t i = 0; i < group.size(); ++i)
            EXPECT_EQ(group[i], QRectF(c.lefts[i], 0, 20, 10)) << "box " << i;
    }
}

TEST(AlignFit, AColumnPushedAlongIsNotPushedAgainByItsOwnBoxes) {
    // A tall box on the left with two boxes stacked beside it: the left box pushes both right;
    // the upper one then pushes the lower one down only, since the lower one never lay to its
    // right. (Pushing it right as well would spread the column across the page.)
    std::vector<QRectF> group = {QRectF(0, 0, 10, 22), QRectF(12, 0, 10, 10),
                                 QRectF(12, 12, 10, 10)};
    ASSERT_TRUE(Align_Fit(group, 44, 44, 2));
    EXPECT_EQ(group[0], QRectF(0, 0, 20, 44));
    EXPECT_EQ(group[1], QRectF(22, 0, 20, 20));
    EXPECT_EQ(group[2], QRectF(22, 22, 20, 20));
}

TEST(AlignFit, RelayoutSeesEachBoxResizedBeforeItPushes) {
    std::vector<QRectF> group = {QRectF(0, 0, 10, 10), QRectF(20, 0, 10, 10)};
    std::vector<QRectF> seen;
    ASSERT_TRUE(Align_Fit(group, 60, 10, 5, [&](int k) {
        seen.push_back(group[k]);
        EXPECT_EQ(int(seen.size()) - 1, k);
    }));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], QRectF(0, 0, 20, 10));
    EXPECT_EQ(seen[1], QRectF(25, 0, 20, 10)); // already pushed by box 0
}

TEST(AlignFit, AGroupWithoutWidthOrHeightIsLeftAlone) {
    const std::vector<std::vector<QRectF>> groups = {
        {QRectF(10, 10, 0, 20), QRectF(10, 40, 0, 5)},
        {QRectF(10, 10, 20, 0)},
        {},
    };
    for (const auto& original : groups) {
        std::vector<QRectF> group = original;
        EXPECT_FALSE(Align_Fit(group, 300, 200, 5));
        EXPECT_EQ(group, original);
    }
}

TEST(AlignRescale, BoxesGrowWithTheWindowButKeepTheirBorderEdges) {
    const AlignFactors f = Align_RescaleFactors(QSizeF(880, 660), QSizeF(800, 600));
    EXPECT_DOUBLE_EQ(f.sx, 1.1);
    EXPECT_DOUBLE_EQ(f.sy, 1.1);
    struct Case {
        QRectF box, expected;
    };
    const Case cases[] = {
        {QRectF(100, 50, 200, 80), QRectF(110, 55, 220, 88)},
        {QRectF(4, 4, 100, 50), QRectF(4, 4, 110, 55)},
        {QRectF(5, 0, 100, 50), QRectF(5.5, 0, 110, 55)},
        {QRectF(0, 200, 10, 10), QRectF(0, 220, 11, 11)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Align_RescaleBox(c.box, f.sx, f.sy), c.expected) << c.box.x() << "," << c.box.y();
}

TEST(AlignRescale, NoReferenceSizeLeavesTheBoxesAlone) {
    const AlignFactors f = Align_RescaleFactors(QSizeF(880, 660), QSizeF(0, -1));
    EXPECT_EQ(f.sx, 1);
    EXPECT_EQ(f.sy, 1);
    const AlignFactors halfKnown = Align_RescaleFactors(QSizeF(880, 660), QSizeF(0, 600));
    EXPECT_EQ(halfKnown.sx, 1);
    EXPECT_DOUBLE_EQ(halfKnown.sy, 1.1);
}

TEST(AlignArea, PageAndStripAreasAndTheGap) {
    struct Case {
        const char* name;
        QSizeF area, expected;
    };
    const Case cases[] = {
        {"page", Align_PageArea(800, 600, 30, 4), QSizeF(792, 502)},
        {"page without offset", Align_PageArea(1024, 700, 25, 0), QSizeF(1024, 615)},
        {"strip", Align_StripArea(1000, 120, 150), QSizeF(876, 146)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.area, c.expected) << c.name;
    EXPECT_EQ(Align_Gap(true, 6), 6);
    EXPECT_EQ(Align_Gap(false, 6), 0);
}

TEST(AlignSnap, ADroppedBoxSnapsToItsNearestNeighbours) {
    // Snap distance 20, gap 4 throughout; S is dropped at (100, 100), 80 x 50.
    const QRectF s(100, 100, 80, 50);
    struct Case {
        const char* what;
        std::vector<QRectF> others;
        QRectF expected;
    };
    const std::vector<Case> cases{
        {"15 above a neighbour: 4 above it, left edges lined up",
         {QRectF(110, 165, 80, 40)},
         QRectF(110, 111, 80, 50)},
        {"12 below one and 8 above another: centred, 10 each side, whatever the gap",
         {QRectF(100, 40, 80, 48), QRectF(100, 158, 80, 40)},
         QRectF(100, 98, 80, 50)},
        {"two neighbours as near: the lower box number wins",
         {QRectF(90, 160, 40, 20), QRectF(150, 160, 40, 20)},
         QRectF(90, 106, 80, 50)},
        {"a neighbour wider on both sides is no candidate", {QRectF(50, 160, 200, 20)}, s},
        {"10 left of a neighbour: 4 left of it, tops lined up",
         {QRectF(190, 110, 60, 60)},
         QRectF(106, 110, 80, 50)},
        {"nothing within the snap distance: the box stays where it was dropped",
         {QRectF(300, 300, 40, 40), QRectF(100, 200, 80, 40)},
         s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Align_Snap(s, c.others, 20, 4), c.expected) << c.what;
}

TEST(AlignLineUp, StacksInTheOrderOfTheTopsAndCentresTheStack) {
    // Three boxes 50 high with a gap of 4: tops (H - 150 - 16) / 2, then 54 further each.
    std::vector<QRectF> group{QRectF(0, 300, 100, 50), QRectF(5, 10, 60, 50),
                              QRectF(9, 10, 80, 50)};
    Align_LineUp(group, 400, 300, 4);
    EXPECT_EQ(group[1], QRectF(120, 117, 60, 50)); // the first of the two equal tops
    EXPECT_EQ(group[2], QRectF(110, 171, 80, 50));
    EXPECT_EQ(group[0], QRectF(100, 225, 100, 50));

    std::vector<QRectF> none;
    Align_LineUp(none, 400, 300, 4); // nothing to stack
    EXPECT_TRUE(none.empty());
}
