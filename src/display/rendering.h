#pragma once

#include "data/property_list.h"

#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace vodash {

// The rules that turn live values into what the boxes show, one refresh at a time. State kept
// between refreshes lives in the element's property list (or its hint list), as the boxes keep
// it; the widgets only paint what these return.

// The text of a value element: the gas level (channel 15) as a whole number while it is
// usable, otherwise the level sensor's state text; every other channel its value text.
QString ValueText(int channel, qint32 raw, bool levelUsable, const QString& levelStateText);
// The unit of the gas level's captions: bar for a physical sensor shown in bar, else percent.
QString GLS_CaptionSuffix(int glsType, bool glsDim, const QString& barText);

// Held maximum (type 5) and minimum (type 4): a new extreme is held for 30 refreshes, then the
// maximum falls (the minimum rises) by 10 % per refresh. Returns the raw value to show.
qint32 Max_Step(PropertyList& element, qint32 v);
qint32 Min_Step(PropertyList& element, qint32 v);
inline constexpr qint32 kFreshMinimum = 65000;

// Current value with the averaging button (type 3): the running mean of every refresh since
// the button went down, kept in the button's hint list. Returns the raw value to show.
qint32 Average_Step(PropertyList& buttonHint, bool pressed, bool dataFlow, qint32 v);

// Peak bar (types 9 horizontal, 10 vertical): the bar's length in pixels and, with data flow,
// the peak marker's position (held 30 refreshes, then falling 3 pixels a refresh).
struct PeakBar {
    double length = 0;
    std::optional<double> marker;
};
PeakBar PeakBar_Step(PropertyList& element, qint32 v, qint32 max, int size, bool marker);

// Trend (type 11): the history in the image's hint ("scale v1 v2 ... "), oldest first.
int Trend_Length(qint32 max); // values kept, the scale included
qint32 Trend_Value(int channel, qint32 v);
void Trend_Step(QString& hint, int channel, qint32 v, qint32 max);
struct TrendHistory {
    qint32 scale = 0;
    std::vector<qint32> values;
};
TrendHistory Trend_Parse(const QString& hint);
std::vector<QPointF> Trend_Points(const TrendHistory& h, QSize size);

// Optimal-range bar (type 12), channels 1 to 14 only.
struct RangeBar {
    bool vertical = false;
    QRectF range;  // the optimal range, inside the element
    QRectF marker; // the value band, 6 pixels across
    bool inside = false;
};
std::optional<RangeBar> RangeBar_Layout(int channel, qint32 v, qint32 max, qint32 low, qint32 high,
                                        QSize size, bool dataFlow);

// Fuel-mix group (channel 16): the figures in tenths, their texts and the picture's columns.
enum class FuelSource { Link, RecordedFile, None };
struct FuelFigures {
    qint32 gas = 50;
    qint32 diesel = 50;
};
FuelFigures Fuel_Figures(FuelSource source, bool gasMode, qint32 ch16, qint32 ch17, qint32 ch18,
                         qint32 ch19);
QString Fuel_Title(FuelSource source, bool gasMode, qint32 ch16, const QString& diesel,
                   const QString& gas);
QString Fuel_Shares(FuelSource source, bool gasMode, qint32 ch16, FuelFigures f);
QString Fuel_Consumption(FuelSource source, bool gasMode, qint32 ch16, FuelFigures f,
                         const QString& litre);
struct FuelColumns {
    QRectF diesel; // empty when its figure is 0
    QRectF gas;
};
FuelColumns Fuel_Picture(PropertyList& element, FuelFigures f, QSize size);

} // namespace vodash
