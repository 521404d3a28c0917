/*
 * Moves the gripped edges by the pointer's way and leaves the others where they are.
 */
#include "editing/frame_grip.h"

#include <algorithm>

namespace vodash {

QRect FrameGrip::resized(QRect r, int grip, QPoint d, int minimum) {
    // QRect's right() is left + width - 1: with right 29 and minimum 4 the left edge stops at 26,
    // which leaves a width of 4.
    if (grip & Left)
        r.setLeft(std::min(r.left() + d.x(), r.right() + 1 - minimum));
    if (grip & Right)
        r.setRight(std::max(r.right() + d.x(), r.left() + minimum - 1));
    if (grip & Top)
        r.setTop(std::min(r.top() + d.y(), r.bottom() + 1 - minimum));
    if (grip & Bottom)
        r.setBottom(std::max(r.bottom() + d.y(), r.top() + minimum - 1));
    return r;
}

} // namespace vodash
