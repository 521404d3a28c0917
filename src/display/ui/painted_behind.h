#pragma once

#include <QImage>
#include <QRegion>

class QWidget;

namespace vodash {

// What the window paints under a widget before the widget itself: the panels from the
// widget's parent up, in the widget's place, as the window paints them (only the window fills
// its background with its colour), as far up as something shows through. A widget that repaints
// often over a panel with borders, gradients or rounded corners keeps this picture and paints
// itself opaque, so that its repaints no longer repaint every panel under it. Null when the picture
// would not be what the screen shows: the widget not shown, another widget showing through beneath
// it, or the window itself see-through there.
QImage paintedBehind(const QWidget& widget);
// The same as far up as it can be known: pixels where another widget or the window's
// see-through background would show are left transparent.
QImage paintedBehindPartly(const QWidget& widget);
// The pixels of a picture from paintedBehindPartly() that are wholly painted.
QRegion coveredPixels(const QImage& behind);

} // namespace vodash
