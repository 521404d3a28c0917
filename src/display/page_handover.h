#pragma once

#include <QRect>
#include <QRectF>

#include <vector>

namespace vodash {

// Where a box being dragged may be: on the strip it stays left of the remote-control strip and
// within the strip's height; on a page it stays within the page's width (its bottom is free:
// a box below the page is on its way to the strip).
struct PlaceBounds {
    bool onStrip = false;
    int stripRight = 0; // the remote-control strip's left edge
    int stripHeight = 0;
    int pageWidth = 0; // the tab control's width
    bool pageTimerRunning = false;
};
QRect BoxClamp(QRect frame, const PlaceBounds& b);

// Whether a frame has left its place (the page timer starts).
bool BoxLeftPlace(const QRect& frame, bool onStrip, int pageWidth, int pageHeight);

// One tick of the page timer for a frame outside its place.
struct HandOver {
    enum Kind { None, NextPage, PreviousPage, ToStrip, ToPage } kind = None;
    QRect frame;      // where the frame goes
    int setTwoX = -1; // new value of box key 23, or -1 to keep
    int setTwoY = -1; // new value of box key 24, or -1 to keep
};
HandOver PageHandOver(const QRect& frame, bool onStrip, int pageWidth, int pageHeight,
                      int stripHeight, int setTwoWidth);

// A resized box's elements, scaled from their stored set-1 geometry by the frame's size over
// the box's stored set-1 size (a stored size of 0 counts as 1).
std::vector<QRect> BoxRelayout(const QSize& frame, const QSize& storedBox,
                               const std::vector<QRect>& storedElements);

} // namespace vodash
