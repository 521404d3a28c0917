/*
 * Checks the geometry of moving and resizing boxes on plain rectangles, without a model or window:
 * holding a frame inside its place, telling when a drag takes it to another page or the strip, and
 * scaling elements with their box. Sizes and limits go in as arguments.
 */
#include "display/page_handover.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vodash;

TEST(PageHandOver, ClampKeepsABoxInItsPlace) {
    const PlaceBounds page{false, 0, 0, 600, false};
    EXPECT_EQ(BoxClamp(QRect(-5, -7, 100, 50), page), QRect(0, 0, 100, 50));
    EXPECT_EQ(BoxClamp(QRect(550, 900, 100, 50), page), QRect(500, 900, 100, 50)); // bottom free
    const PlaceBounds strip{true, 470, 120, 600, false};
    // 470 less the width 100 gives x 370, and 120 less the height 50 gives y 70: unlike a page,
    // the strip bounds the bottom too.
    EXPECT_EQ(BoxClamp(QRect(420, 100, 100, 50), strip), QRect(370, 70, 100, 50));
    EXPECT_EQ(BoxClamp(QRect(10, -20, 100, 50), strip), QRect(10, 0, 100, 50));
    const PlaceBounds leaving{true, 470, 120, 600, true};
    EXPECT_EQ(BoxClamp(QRect(10, -20, 100, 50), leaving).y(), -20); // on its way up
}

TEST(PageHandOver, FramesOutsideTheirPlaceChangePageOrPlace) {
    EXPECT_TRUE(BoxLeftPlace(QRect(560, 10, 100, 50), false, 600, 400));
    EXPECT_FALSE(BoxLeftPlace(QRect(10, 10, 100, 50), false, 600, 400));
    EXPECT_EQ(PageHandOver(QRect(495, 10, 100, 50), false, 600, 400, 120, 30).kind,
              HandOver::NextPage); // within 8 pixels of the right edge
    EXPECT_EQ(PageHandOver(QRect(0, 10, 100, 50), false, 600, 400, 120, 30).kind,
              HandOver::PreviousPage);
    const HandOver down = PageHandOver(QRect(100, 380, 100, 50), false, 600, 400, 120, 30);
    EXPECT_EQ(down.kind, HandOver::ToStrip);
    EXPECT_EQ(down.frame.y(), 0);
    EXPECT_EQ(down.setTwoX, 0);
    EXPECT_EQ(down.setTwoY, 0);
    const HandOver up = PageHandOver(QRect(100, -3, 100, 50), true, 600, 400, 120, 30);
    EXPECT_EQ(up.kind, HandOver::ToPage);
    EXPECT_EQ(up.frame.y(), 400 - 50 - 4); // at the bottom of the page shown
    EXPECT_EQ(up.setTwoX, 600 - 120 - 30 - 4);
}

TEST(PageHandOver, RelayoutScalesElementsFromTheirStoredGeometry) {
    const auto scaled =
        BoxRelayout(QSize(260, 48), QSize(130, 96), {QRect(4, 4, 122, 40), QRect(4, 40, 122, 55)});
    EXPECT_EQ(scaled[0], QRect(8, 2, 244, 20));
    // Twice as wide and half as high: x 4 becomes 8 and width 122 becomes 244, while height 55
    // gives 27.5 and is cut to 27.
    EXPECT_EQ(scaled[1], QRect(8, 20, 244, 27));
    // A stored width of 0 scales by the new width itself.
    EXPECT_EQ(BoxRelayout(QSize(3, 1), QSize(0, 1), {QRect(1, 1, 2, 2)})[0], QRect(3, 1, 6, 2));
}
