/*
 * Works out the main window's rectangle without touching a window: each function takes the current
 * values and returns the new ones, with no state kept between calls. edgeState() names the edge a
 * drag takes hold of, and resizeStep() applies that edge to one pointer position. Neither
 * resizeStep() nor restoredGeometry() enforces the minimum size; sizeCheck() and fitToWorkArea()
 * do.
 */
#include "shell/window_geometry.h"

#include "settings/settings.h"

#include <algorithm>

namespace vodash {

WindowEdge edgeState(const QRect& w, const QPoint& p, int border) {
    // Right and bottom are one past the last pixel, unlike QRect::right(). With x 0, width 100 and
    // border 4, 0 to 3 count as left and 97 to 100 as right.
    const int left = w.x(), top = w.y(), right = w.x() + w.width(), bottom = w.y() + w.height();
    const bool onLeft = p.x() >= left && p.x() < left + border;
    const bool onRight = p.x() <= right && p.x() > right - border;
    const bool onTop = p.y() >= top && p.y() < top + border;
    const bool onBottom = p.y() <= bottom && p.y() > bottom - border;
    if (onLeft)
        return onTop ? WindowEdge::TopLeft : onBottom ? WindowEdge::BottomLeft : WindowEdge::Left;
    if (onRight)
        return onTop      ? WindowEdge::TopRight
               : onBottom ? WindowEdge::BottomRight
                          : WindowEdge::Right;
    if (onTop)
        return WindowEdge::Top;
    if (onBottom)
        return WindowEdge::Bottom;
    return WindowEdge::Inside;
}

QRect resizeStep(WindowEdge state, const QRect& w, const QPoint& m) {
    int left = w.x(), top = w.y(), width = w.width(), height = w.height();
    auto moveLeft = [&] {
        // Width before left, since it needs the old left to hold the right edge: x 100, width 400
        // and pointer 90 give width 410, still ending at 500.
        width = left + width - m.x();
        left = m.x();
    };
    auto moveRight = [&] { width = m.x() - left + 2; };
    auto moveTop = [&] {
        height = top + height - m.y();
        top = m.y();
    };
    auto moveBottom = [&] { height = m.y() - top + 2; };
    switch (state) {
    case WindowEdge::Left:
    case WindowEdge::TopLeft:
    case WindowEdge::BottomLeft:
        moveLeft();
        break;
    case WindowEdge::Right:
    case WindowEdge::BottomRight:
        moveRight();
        break;
    case WindowEdge::TopRight:
    case WindowEdge::Top:
        moveTop();
        break;
    case WindowEdge::Bottom:
        moveBottom();
        break;
    default:
        break;
    }
    // The first switch moved one side of a corner; this one moves the other.
    switch (state) {
    case WindowEdge::TopLeft:
        moveTop();
        break;
    case WindowEdge::BottomLeft:
        moveBottom();
        break;
    case WindowEdge::TopRight:
        moveRight();
        break;
    case WindowEdge::BottomRight:
        moveBottom();
        break;
    default:
        break;
    }
    return QRect(left, top, width, height);
}

// Growth goes right and down, as the top-left corner stays.
QRect sizeCheck(const QRect& w) {
    return QRect(w.x(), w.y(), std::max(kMinWindowWidth, w.width()),
                 std::max(kMinWindowHeight, w.height()));
}

QRect restoredGeometry(int posX, int posY, int width, int height, const QRect& workArea) {
    // The place comes from the settings file: held to what a window can have, so that neither
    // the centring nor the rectangle's edges can overflow.
    posX = std::clamp(posX, kMinWindowCoordinate, kMaxWindowCoordinate);
    posY = std::clamp(posY, kMinWindowCoordinate, kMaxWindowCoordinate);
    width = std::clamp(width, 0, kMaxWindowExtent);
    height = std::clamp(height, 0, kMaxWindowExtent);
    // A work area of 1920 x 1080 at 0,0 puts an 800 x 600 window at 560,240.
    if (posX == 0 && posY == 0) {
        posX = workArea.left() + (workArea.width() - width) / 2;
        posY = workArea.top() + (workArea.height() - height) / 2;
    }
    return QRect(posX, posY, width, height);
}

QRect fitToWorkArea(const QRect& w, const QRect& area) {
    if (area.isEmpty())
        return w;
    // The minimum is applied last, so it wins over a smaller area: 250 wide still gives 300.
    const int width = std::max(kMinWindowWidth, std::min(w.width(), area.width()));
    const int height = std::max(kMinWindowHeight, std::min(w.height(), area.height()));
    // Within the area where the window fits; at its top-left corner where it cannot.
    const int x = std::max(area.left(), std::min(w.x(), area.left() + area.width() - width));
    const int y = std::max(area.top(), std::min(w.y(), area.top() + area.height() - height));
    return QRect(x, y, width, height);
}

} // namespace vodash
