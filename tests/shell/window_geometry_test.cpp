/*
 * Checks the window-frame arithmetic on literal rectangles: which edge a pointer is on, how a drag
 * moves that edge, the minimum size, and where a saved place opens. A drag uses the functions in
 * turn: edgeState names the edge, resizeStep moves it without regard to size, and sizeCheck then
 * enforces the minimum. restoredGeometry and fitToWorkArea handle saved places, the first by
 * centring or limiting them, the second by moving and shrinking them into a work area.
 */
#include "shell/window_geometry.h"

#include "settings/settings.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vodash;

TEST(WindowGeometry, EdgeStatesAroundTheWindow) {
    const QRect w(100, 100, 400, 300); // right edge at x 500, bottom at y 400
    struct Case {
        QPoint p;
        WindowEdge state;
    };
    // The left band is four pixels wide: x 100 to 103 hit it and 104 does not. A point in two
    // bands at once is a corner, and a point outside the window counts as Inside, so it names no
    // edge.
    const Case cases[] = {
        {{250, 250}, WindowEdge::Inside},      {{100, 250}, WindowEdge::Left},
        {{103, 250}, WindowEdge::Left},        {{104, 250}, WindowEdge::Inside},
        {{101, 101}, WindowEdge::TopLeft},     {{101, 399}, WindowEdge::BottomLeft},
        {{499, 250}, WindowEdge::Right},       {{499, 101}, WindowEdge::TopRight},
        {{499, 399}, WindowEdge::BottomRight}, {{250, 100}, WindowEdge::Top},
        {{250, 399}, WindowEdge::Bottom},      {{50, 250}, WindowEdge::Inside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(edgeState(w, c.p), c.state) << c.p.x() << "," << c.p.y();
}

TEST(WindowGeometry, ResizeStepsMoveTheEdgesOfTheirState) {
    const QRect w(100, 100, 400, 300);
    // The opposite edge stays put: with the right edge at 500 and the pointer at 80, the width
    // becomes 420.
    EXPECT_EQ(resizeStep(WindowEdge::Left, w, {80, 0}), QRect(80, 100, 420, 300));
    // Right and bottom edges land two pixels past the pointer: 600 - 100 + 2 = 502.
    EXPECT_EQ(resizeStep(WindowEdge::Right, w, {600, 0}), QRect(100, 100, 502, 300));
    EXPECT_EQ(resizeStep(WindowEdge::Top, w, {0, 50}), QRect(100, 50, 400, 350));
    EXPECT_EQ(resizeStep(WindowEdge::Bottom, w, {0, 500}), QRect(100, 100, 400, 402));
    EXPECT_EQ(resizeStep(WindowEdge::TopLeft, w, {80, 50}), QRect(80, 50, 420, 350));
    EXPECT_EQ(resizeStep(WindowEdge::BottomRight, w, {600, 500}), QRect(100, 100, 502, 402));
    EXPECT_EQ(resizeStep(WindowEdge::TopRight, w, {600, 50}), QRect(100, 50, 502, 350));
    EXPECT_EQ(resizeStep(WindowEdge::BottomLeft, w, {80, 500}), QRect(80, 100, 420, 402));
}

TEST(WindowGeometry, WindowNeverSmallerThan300By200) {
    // The width is 118 - 0 + 2 = 120, below the minimum, because only sizeCheck raises it.
    const QRect dragged = resizeStep(WindowEdge::Right, QRect(0, 0, 400, 300), {118, 0});
    EXPECT_EQ(dragged.width(), 120);
    EXPECT_EQ(sizeCheck(dragged), QRect(0, 0, 300, 300));
    EXPECT_EQ(sizeCheck(QRect(5, 5, 10, 10)), QRect(5, 5, 300, 200));
}

TEST(WindowGeometry, OpensCentredOnlyWhenBothPositionsAreZero) {
    const QRect work(0, 0, 1280, 800);
    // Centring gives (1280 - 800) / 2 = 240 and (800 - 600) / 2 = 100.
    EXPECT_EQ(restoredGeometry(0, 0, 800, 600, work), QRect(240, 100, 800, 600));
    EXPECT_EQ(restoredGeometry(0, 5, 800, 600, work), QRect(0, 5, 800, 600));
    // The work area's own origin is added: 100 + (1000 - 800) / 2 = 200.
    EXPECT_EQ(restoredGeometry(0, 0, 800, 600, QRect(100, 50, 1000, 700)),
              QRect(200, 100, 800, 600));
}

// A place no window can have (the settings file is the user's to edit) opens as the nearest one
// that can, without overflowing the rectangle's edges.
TEST(WindowGeometry, AnAbsurdSavedPlaceIsHeldToWhatAWindowCanHave) {
    const QRect work(0, 0, 1280, 800);
    constexpr int big = std::numeric_limits<int>::max();
    constexpr int small = std::numeric_limits<int>::min();
    EXPECT_EQ(
        restoredGeometry(big, big, big, big, work),
        QRect(kMaxWindowCoordinate, kMaxWindowCoordinate, kMaxWindowExtent, kMaxWindowExtent));
    // A negative size becomes 0 here, not 300 by 200.
    EXPECT_EQ(restoredGeometry(small, small, small, small, work),
              QRect(kMinWindowCoordinate, kMinWindowCoordinate, 0, 0));
    // Centring a window larger than the work area stays in range too.
    EXPECT_EQ(restoredGeometry(0, 0, big, 600, work),
              QRect((1280 - kMaxWindowExtent) / 2, 100, kMaxWindowExtent, 600));
}

TEST(WindowGeometry, APlaceFromALargerScreenIsFittedToTheWorkArea) {
    const QRect small(0, 0, 1024, 600);
    struct Case {
        QRect saved;
        QRect area;
        QRect fitted;
    };
    // A window is shifted before it is shrunk: 600 + 800 passes 1024, so x becomes 1024 - 800 =
    // 224. In the tiny area the 300 by 200 minimum wins and the window overhangs.
    for (const Case& c : {
             Case{{0, 0, 1280, 800}, small, {0, 0, 1024, 600}},       // maximised on 1280 x 800
             Case{{600, 400, 800, 500}, small, {224, 100, 800, 500}}, // pushed in from the corner
             Case{{-900, -50, 400, 300}, small, {0, 0, 400, 300}},    // left of the screen
             Case{{100, 50, 700, 500}, small, {100, 50, 700, 500}},   // already inside
             Case{{3000, 0, 800, 600}, QRect(1280, 0, 1920, 1080), {2400, 0, 800, 600}},
             Case{{0, 0, 500, 400}, QRect(0, 0, 200, 150), {0, 0, 300, 200}}, // tiny area
         })
        EXPECT_EQ(fitToWorkArea(c.saved, c.area), c.fitted) << c.saved.x() << "," << c.saved.y();
}
