#pragma once

#include "display/display_items.h"
#include "display/rendering.h"
#include "settings/colors.h"

#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>

namespace vodash {

// The pictures of drawn elements, painted over the element's whole size from what the
// rendering rules decided at the last refresh. A frame in the style's accent colour, 2 pixels
// wide, closes every picture that has one.

// Peak bar: type 9 fills from the left, type 10 from the bottom; the marker is a 6-pixel band.
void paintPeakBar(QPainter& p, QSize size, int type, Argb fill, const PeakBar& bar,
                  Argb markerColor, Argb accent);
// Trend: the history's points joined by 2-pixel lines; none gives the empty picture.
void paintTrend(QPainter& p, QSize size, const TrendHistory* history, Argb line, bool frame,
                Argb accent);
struct RangeColours {
    Argb optimal = 0;
    Argb over = 0;
    Argb currentOptimal = 0;
    Argb currentOver = 0;
};
void paintRangeBar(QPainter& p, QSize size, const std::optional<RangeBar>& bar,
                   const RangeColours& c, Argb accent);
void paintFuelMix(QPainter& p, QSize size, const FuelColumns& columns, Argb diesel, Argb gas,
                  Argb accent);
// An oscilloscope's diagram: grid, measurer and the traces, sample k at k x (width / samples
// across), a value of the scale's full range at the top.
void paintOscDiagram(QPainter& p, QSize size, const OscDiagramScene& scene);
// The diagram's texts: the time label, the yardstick's reading and the value readout.
void paintOscTexts(QPainter& p, QSize size, const OscDiagramScene& scene);
// An oscilloscope's scale: its nine division numbers, the lowest one division above the foot.
void paintOscScale(QPainter& p, QSize size, const OscScaleScene& scene);
// An oscilloscope's scale pointer: a vertical line in the middle and eleven across it.
void paintOscPointer(QPainter& p, QSize size, const OscPointerScene& scene);
// A drawn element's scene, idle or live, over the element's whole size (a picture file scene is
// the caller's: it is loaded once per size).
void paintScene(QPainter& p, QSize size, const Scene& scene);
// The largest side of a decoded picture: a larger element stretches it when drawn.
inline constexpr int kMaxPictureSide = 1024;
// The picture file for an element of `size`, decoded at that size (no side over
// kMaxPictureSide): every element of one size that shows it shares one decoded copy, and a small
// element holds a small picture however large the file. `key`, when given, names the shared
// copy for forgetPicture. A missing file leaves it empty.
QPixmap loadPicture(QSize size, const QString& path, QString* key = nullptr);
// Lets the shared copy named `key` go once the elements that still hold it let it go: an element
// that changed its size or closed no longer needs its old copy kept for others.
void forgetPicture(const QString& key);

} // namespace vodash
