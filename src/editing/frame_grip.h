#pragma once

#include <QPoint>
#include <QRect>

namespace vodash {

// The edges a grip of a selection frame takes hold of (a corner takes two).
namespace FrameGrip {
enum : int {
    None = 0,
    Left = 1,
    Right = 2,
    Top = 4,
    Bottom = 8,
};
// A frame's geometry after its grip `grip` moved by `d`, no smaller than minimum.
QRect resized(QRect start, int grip, QPoint d, int minimum);
} // namespace FrameGrip

} // namespace vodash
