#include "editor/align.h"

#include <algorithm>

namespace vodash {

void Align_Center(std::vector<QRectF>& group, double H, double W) {
    double minTop = 20000, maxBottom = 0, minLeft = 20000, maxRight = 0;
    for (const QRectF& r : group) {
        minTop = std::min(minTop, r.top());
        maxBottom = std::max(maxBottom, r.top() + r.height());
        minLeft = std::min(minLeft, r.left());
        maxRight = std::max(maxRight, r.left() + r.width());
    }
    const double dy = (H - maxBottom + minTop) / 2 - minTop;
    const double dx = (W - maxRight + minLeft) / 2 - minLeft;
    for (QRectF& r : group)
        r.translate(dx, dy);
}

QRectF Align_CenterOne(QRectF box, double tabWidth, double tabHeight,
                       double stripRememberedHeight) {
    box.moveTo((tabWidth - box.width()) / 2,
               (tabHeight + stripRememberedHeight - box.height()) / 2);
    return box;
}

bool Align_Push(std::vector<QRectF>& group, const std::vector<QRectF>& before, int k, double gap) {
    const QRectF was = before[k];
    const double x = group[k].left(), y = group[k].top();
    const double w = group[k].width(), h = group[k].height();
    bool moved = false;
    for (int i = 0; i < int(group.size()); ++i) {
        if (i == k)
            continue;
        QRectF& o = group[i];
        const double X = o.left(), Y = o.top();
        const double R = X + o.width(), Bm = Y + o.height();
        // Where the other box's edges fall within k's frame; a left or top edge touching k's
        // right or bottom edge counts, so pushed boxes end up a full gap away.
        const bool hStart = X >= x && x + w >= X;
        const bool hEnd = R > x && x + w > R;
        const bool vStart = Y >= y && y + h > Y;
        const bool vEnd = Bm > y && y + h > Bm;
        // Only a box that lay wholly right of (or below) k's frame before the fit is pushed,
        // both as they were then: boxes the user placed side by side or overlapping keep their
        // places, and a box pushed along earlier is not pushed again by a box it was never
        // beside. A push that leaves the box where it is is no move, or boxes already touching
        // with no gap would keep the passes going for ever.
        const QRectF& oWas = before[i];
        const bool rightBefore = oWas.left() > was.left() + was.width();
        const bool belowBefore = oWas.top() > was.top() + was.height();
        if (hStart && (vStart || vEnd) && rightBefore && X != x + w + gap) {
            o.moveLeft(x + w + gap);
            moved = true;
        }
        if (vStart && (hStart || hEnd) && belowBefore && Y != y + h + gap) {
            o.moveTop(y + h + gap);
            moved = true;
        }
    }
    return moved;
}

bool Align_Fit(std::vector<QRectF>& group, double Wt, double Ht, double gap,
               const std::function<void(int)>& relayout) {
    const std::vector<QRectF> before = group;
    double minLeft = 65000, minTop = 65000, maxRight = 0, maxBottom = 0;
    for (const QRectF& r : before) {
        minLeft = std::min(minLeft, r.left());
        minTop = std::min(minTop, r.top());
        maxRight = std::max(maxRight, r.left() + r.width());
        maxBottom = std::max(maxBottom, r.top() + r.height());
    }
    if (maxRight - minLeft <= 0 || maxBottom - minTop <= 0)
        return false;
    const double sx = Wt / (maxRight - minLeft);
    const double sy = Ht / (maxBottom - minTop);

    const int n = int(group.size());
    for (int k = 0; k < n; ++k) {
        group[k].setWidth(group[k].width() * sx);
        group[k].setHeight(group[k].height() * sy);
        if (relayout)
            relayout(k);
        Align_Push(group, before, k, gap);
    }

    // A push can move a box into the way of one checked earlier, so the checks are repeated
    // while the last box's check still moves something (capped, as a safety limit).
    constexpr int maxPasses = 1000;
    for (int pass = 0; pass < maxPasses; ++pass) {
        bool moved = false;
        for (int k = 0; k < n; ++k)
            moved = Align_Push(group, before, k, gap);
        if (!moved)
            break;
    }
    return true;
}

QSizeF Align_PageArea(double tabWidth, double tabHeight, double tabBarHeight, int offsetD) {
    return QSizeF(tabWidth - 2 * offsetD, tabHeight - 2 * offsetD - tabBarHeight - 60);
}

QSizeF Align_StripArea(double stripWidth, double rcStripWidth, double stripHeight) {
    return QSizeF(stripWidth - rcStripWidth - 4, stripHeight - 4);
}

int Align_Gap(bool genOffset, int genOffsetD) {
    return genOffset ? genOffsetD : 0;
}

QRectF Align_RescaleBox(QRectF box, double sx, double sy) {
    const double left = box.left() > 4 ? box.left() * sx : box.left();
    const double top = box.top() > 4 ? box.top() * sy : box.top();
    return QRectF(left, top, box.width() * sx, box.height() * sy);
}

AlignFactors Align_RescaleFactors(QSizeF current, QSizeF reference) {
    AlignFactors f;
    if (reference.width() > 0)
        f.sx = current.width() / reference.width();
    if (reference.height() > 0)
        f.sy = current.height() / reference.height();
    return f;
}

} // namespace vodash
