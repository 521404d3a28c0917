#include "align/align.h"

#include <cmath>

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

namespace {

struct Candidate {
    bool found = false;
    int box = -1;
    double distance = 0;
};

// A neighbour replaces the candidate only when strictly closer: among equals the lower box
// number stays.
void consider(Candidate& c, int box, double d, double snap) {
    if (std::abs(d) < snap && (!c.found || std::abs(c.distance) > std::abs(d)))
        c = {true, box, d};
}

// Whether the span [o, o + ol) reaches into [a, a + al) from one side; a span that sticks out
// on both sides does not.
bool reachesInto(double a, double al, double o, double ol) {
    return (a <= o && o < a + al) || (a < o + ol && o + ol < a + al);
}

} // namespace

QRectF Align_Snap(QRectF s, const std::vector<QRectF>& others, double snap, double gap) {
    // Up and down: the neighbours that overlap the box across.
    Candidate below;
    Candidate above;
    for (int i = 0; i < int(others.size()); ++i) {
        const QRectF& o = others[size_t(i)];
        if (!reachesInto(s.left(), s.width(), o.left(), o.width()))
            continue;
        consider(below, i, o.top() - s.top() - s.height(), snap);
        consider(above, i, s.top() - o.top() - o.height(), snap);
    }
    if (below.found && above.found) {
        const QRectF& a = others[size_t(below.box)];
        s.moveTop(a.top() - (below.distance + above.distance) / 2 - s.height());
    } else if (below.found) {
        const QRectF& a = others[size_t(below.box)];
        s.moveTop(a.top() - gap - s.height());
        if (std::abs(a.left() - s.left()) < snap)
            s.moveLeft(a.left());
    } else if (above.found) {
        const QRectF& b = others[size_t(above.box)];
        s.moveTop(b.top() + b.height() + gap);
        if (std::abs(s.left() - b.left()) < snap)
            s.moveLeft(b.left());
    }
    // Left and right, from where the first pass left the box.
    Candidate right;
    Candidate left;
    for (int i = 0; i < int(others.size()); ++i) {
        const QRectF& o = others[size_t(i)];
        if (!reachesInto(s.top(), s.height(), o.top(), o.height()))
            continue;
        consider(right, i, o.left() - s.left() - s.width(), snap);
        consider(left, i, s.left() - o.left() - o.width(), snap);
    }
    if (right.found && left.found) {
        const QRectF& a = others[size_t(right.box)];
        s.moveLeft(a.left() - (right.distance + left.distance) / 2 - s.width());
    } else if (right.found) {
        const QRectF& a = others[size_t(right.box)];
        s.moveLeft(a.left() - gap - s.width());
        if (std::abs(a.top() - s.top()) < snap)
            s.moveTop(a.top());
    } else if (left.found) {
        const QRectF& b = others[size_t(left.box)];
        s.moveLeft(b.left() + b.width() + gap);
        if (std::abs(s.top() - b.top()) < snap)
            s.moveTop(b.top());
    }
    return s;
}

void Align_LineUp(std::vector<QRectF>& group, double H, double W, double gap) {
    const size_t n = group.size();
    if (n == 0)
        return;
    double sum = 0;
    for (const QRectF& r : group)
        sum += r.height();
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return group[a].top() < group[b].top(); });
    double top = (H - sum - double(n + 1) * gap) / 2;
    for (size_t k : order) {
        QRectF& r = group[k];
        r.moveTop(top);
        r.moveLeft((W - r.width()) / 2);
        top += r.height() + gap;
    }
}

} // namespace vodash
