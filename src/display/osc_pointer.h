#pragma once

#include "display/display_items.h"
#include "oscilloscope/osc_markers.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

namespace vodash {

// The pointer tools' arithmetic on a diagram: which trace is under the pointer, what value a
// height stands for, and the texts of the yardstick and the time label.

// The channel whose trace passes nearest `at` within `slack` pixels; when traces are equally
// near, the lower channel. 0 when no trace is that near. The traces are the polylines the
// diagram is painted with, so this finds what the eye sees under the pointer whatever colours
// the traces share.
int OSC_TraceAt(const OscDiagramScene& scene, QSizeF size, QPointF at, double slack = 3);

// The channel's raw value that height y of a diagram `height` pixels high stands for, against
// its scale's `range` (0 counts as the scale's maximum). The operating hours come back in the
// live table's units, though the recording keeps them in hundreds.
qint32 OSC_ReadBack(int channel, qint32 range, double height, double y);

// The column under x on a diagram of `px` pixels per sample, and the snapped position of a
// line in that column (its right edge).
int OSC_Column(double x, double px);
int OSC_SnapX(double x, double px);

// The yardstick's reading: the time between the samples of the lines at x1 and x2 (snapped
// positions) of a window starting at sample `first`, `periodMs` apart, as "12.345" seconds.
QString OSC_YardstickSeconds(int x1, int x2, double px, qint64 first, qint64 periodMs);

// The markers of a window of `count` samples from sample `first`, on a diagram `width` pixels
// wide with `px` pixels per sample: each marker inside the window stands where the measurer
// stands on its sample (its column's snapped line), and its note has the room up to the next
// line or the right edge, less a small gap.
std::vector<OscMarkerLine> OSC_MarkerLines(const std::vector<OscMarker>& markers, qint64 first,
                                           qint64 count, double px, int width);

// The marker after (forward) or before the sample `from` (-1: before the first sample), or -1
// when there is none that way. Markers are in the order of their samples.
qint64 OSC_MarkerAfter(const std::vector<OscMarker>& markers, qint64 from, bool forward);

// Seconds as "hh:nn:ss", the hours counted on past a day ("26:03:04").
QString OSC_TimeText(qint64 seconds);

} // namespace vodash
