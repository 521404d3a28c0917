#pragma once

#include "display/rendering.h"
#include "settings/colors.h"

#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>

namespace vodash {

// The pictures of drawn elements, each a fresh bitmap of the element's size painted from what
// the rendering rules decided. A frame in the style's accent colour, 2 pixels wide, closes
// every picture that has one.

// Peak bar: type 9 fills from the left, type 10 from the bottom; the marker is a 6-pixel band.
QPixmap paintPeakBar(QSize size, int type, Argb fill, const PeakBar& bar, Argb markerColor,
                     Argb accent);
// Trend: the history's points joined by 2-pixel lines; none gives the empty picture.
QPixmap paintTrend(QSize size, const TrendHistory* history, Argb line, bool frame, Argb accent);
struct RangeColours {
    Argb optimal = 0;
    Argb over = 0;
    Argb currentOptimal = 0;
    Argb currentOver = 0;
};
QPixmap paintRangeBar(QSize size, const std::optional<RangeBar>& bar, const RangeColours& c,
                      Argb accent);
QPixmap paintFuelMix(QSize size, const FuelColumns& columns, Argb diesel, Argb gas, Argb accent);
// The picture file stretched to the element; a missing file leaves it empty.
QPixmap paintPicture(QSize size, const QString& path);

} // namespace vodash
