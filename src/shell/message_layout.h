#pragma once

#include <QRect>
#include <QSize>

namespace vodash {

// Where the parts of a message panel go inside a main window of the given client size.
struct MessageLayout {
    QRect outer;   // in window coordinates
    QRect label;   // in panel coordinates
    QRect bar;     // empty without a countdown
    QRect button1; // empty without buttons
    QRect button2; // empty without a second button
};

// labelTextHeight: the height of the message text at the panel's width.
MessageLayout messageLayout(QSize client, int labelTextHeight, bool countdown, int buttonCount);

// The busy indicator: a square of 30 % of the smaller client side, centred.
QRect busyIndicatorRect(QSize client);

} // namespace vodash
