#pragma once

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <vector>

namespace vodash {

// All functions work on the frames of a group of boxes (the boxes of one page, or those of the
// bottom strip), given in box-number order.

// Moves the group as a whole so that its bounding box sits in the middle of a W x H area.
void Align_Center(std::vector<QRectF>& group, double H, double W);

// A dropped box's frame snapped to its neighbours on the page shown (`others`, in box-number
// order, the dropped box not among them): first up and down, then left and right. An edge
// snaps to a neighbour's edge closer than `snap` pixels; between two neighbours the box is
// centred, next to one it keeps `gap` pixels and lines its edge up when that is close too. The
// nearest neighbour wins, the lower box number among equals.
QRectF Align_Snap(QRectF s, const std::vector<QRectF>& others, double snap, double gap);

// Stacks the group from the top of a W x H area, each box `gap` below the one above it and the
// stack centred as a whole, every box centred across; boxes keep the order of their tops (box
// number among equal tops).
void Align_LineUp(std::vector<QRectF>& group, double H, double W, double gap);

// The only box of a page, centred across the page's width and, vertically, across the page's
// height together with the height the strip had when it was last open.
QRectF Align_CenterOne(QRectF box, double tabWidth, double tabHeight, double stripRememberedHeight);

// The check made after box k has been resized: every other box that lay entirely right of (or
// below) k's frame before the fit and now touches or overlaps k's frame moves to start `gap`
// pixels right of (or below) it. `before` holds the frames before the fit. Returns whether a
// box was moved.
bool Align_Push(std::vector<QRectF>& group, const std::vector<QRectF>& before, int k, double gap);

// Stretches every box's size (not its position) so that the group's bounding box would fill a
// Wt x Ht area, then pushes the boxes apart where they now overlap. `relayout(k)` is called
// right after box k is resized, before it pushes its neighbours. A group without width or
// height is left unchanged and gives false. The caller centres the group afterwards.
bool Align_Fit(std::vector<QRectF>& group, double Wt, double Ht, double gap,
               const std::function<void(int)>& relayout = {});

// The area a page's boxes may fill: the tab control less its offsets, tab bar and a further 60
// pixels of height.
QSizeF Align_PageArea(double tabWidth, double tabHeight, double tabBarHeight, int offsetD);
// The area the strip's boxes may fill: left of the remote-control strip, with a 4-pixel margin.
QSizeF Align_StripArea(double stripWidth, double rcStripWidth, double stripHeight);

// The gap left between pushed boxes: the general offset when it is switched on.
int Align_Gap(bool genOffset, int genOffsetD);

// A box after the window changed size by factors sx, sy. A box within 4 pixels of the left or
// top edge keeps that edge, so boxes placed against the border stay there.
QRectF Align_RescaleBox(QRectF box, double sx, double sy);

struct AlignFactors {
    double sx = 1;
    double sy = 1;
};
// The factors from the size a layout was made for to the current size. A reference of 0 or
// less (nothing remembered yet) gives a factor of 1: the boxes are left as they are rather than
// thrown off the page.
AlignFactors Align_RescaleFactors(QSizeF current, QSizeF reference);

} // namespace vodash
