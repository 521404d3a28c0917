/*
 * Geometry for a box that is dragged between the pages and the strip, and for scaling a box's
 * elements. One function holds a frame inside its place, one tells when it has left, and one
 * decides for a timer tick where it goes and which stored values change. Nothing is kept between
 * calls, so the caller has to apply the results.
 */
#include "display/page_handover.h"

#include <cmath>

namespace vodash {

QRect BoxClamp(QRect f, const PlaceBounds& b) {
    if (f.x() < 0)
        f.moveLeft(0);
    if (b.onStrip) {
        if (f.x() + f.width() > b.stripRight)
            f.moveLeft(b.stripRight - f.width());
        if (!b.pageTimerRunning && f.y() < 0)
            f.moveTop(0);
        if (f.y() + f.height() > b.stripHeight)
            f.moveTop(b.stripHeight - f.height());
    } else {
        if (f.x() + f.width() > b.pageWidth)
            f.moveLeft(b.pageWidth - f.width());
        if (f.y() < 0)
            f.moveTop(0);
    }
    return f;
}

bool BoxLeftPlace(const QRect& f, bool onStrip, int pageWidth, int pageHeight) {
    if (onStrip)
        return f.y() <= 0;
    return f.x() <= 0 || f.x() + f.width() > pageWidth || f.y() + f.height() > pageHeight;
}

HandOver PageHandOver(const QRect& f, bool onStrip, int pageWidth, int pageHeight, int stripHeight,
                      int setTwoWidth) {
    HandOver h;
    h.frame = f;
    if (!onStrip) {
        // The first match wins, so a frame in the lower right corner goes to the next page, not
        // the strip. On a page 800 wide, a frame 200 wide turns the page from x = 592.
        if (f.x() + f.width() >= pageWidth - 8)
            h.kind = HandOver::NextPage;
        else if (f.x() <= 0)
            h.kind = HandOver::PreviousPage;
        else if (f.y() + f.height() > pageHeight) {
            h.kind = HandOver::ToStrip;
            h.frame.moveTop(0);
            h.setTwoX = 0;
            h.setTwoY = 0;
        }
        return h;
    }
    if (f.y() <= 0) {
        h.kind = HandOver::ToPage;
        h.frame.moveTop(pageHeight - f.height() - 4);
        h.setTwoX = int(std::trunc(double(pageWidth) - stripHeight - setTwoWidth - 4));
    }
    return h;
}

std::vector<QRect> BoxRelayout(const QSize& frame, const QSize& box,
                               const std::vector<QRect>& elements) {
    const double fx = double(frame.width()) / (box.width() == 0 ? 1 : box.width());
    const double fy = double(frame.height()) / (box.height() == 0 ? 1 : box.height());
    std::vector<QRect> out;
    out.reserve(elements.size());
    // Products are cut to whole pixels: in a box stored 200 wide and framed at 300, x 11 becomes
    // 16.
    for (const QRect& e : elements)
        out.emplace_back(int(e.x() * fx), int(e.y() * fy), int(e.width() * fx),
                         int(e.height() * fy));
    return out;
}

} // namespace vodash
