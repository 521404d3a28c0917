#pragma once

#include <QPoint>
#include <QRect>

namespace vodash {

// Where the pointer is on the borderless main window: inside, or on the edge or corner a drag
// resizes.
enum class WindowEdge {
    Inside,
    Left,
    TopLeft,
    BottomLeft,
    Right,
    TopRight,
    BottomRight,
    Top,
    Bottom,
};
WindowEdge edgeState(const QRect& window, const QPoint& mouse, int border = 4);

// One tick of an edge drag: the window's new geometry for the mouse at `mouse` (screen).
QRect resizeStep(WindowEdge edge, const QRect& window, const QPoint& mouse);

// The main window is never smaller than 300 x 200.
inline constexpr int kMinWindowWidth = 300;
inline constexpr int kMinWindowHeight = 200;
QRect sizeCheck(const QRect& window);

// The opening place: the saved one, or centred in the work area when both are 0. Edges and
// sizes beyond what a window can have are held to the settings' window limits.
QRect restoredGeometry(int posX, int posY, int width, int height, const QRect& workArea);

// A place saved on another screen, fitted to the work area it opens in: no larger than the work
// area (but never below the minimum size), and moved in so that all of it lies inside.
QRect fitToWorkArea(const QRect& window, const QRect& workArea);

} // namespace vodash
