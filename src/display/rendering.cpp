/*
 * Turns one refresh's readings into the numbers, texts and rectangles to show, and paints nothing
 * itself. The held extremes, the running mean and the peak marker read their state from the
 * caller's property list and write the next state back, so one call counts as one refresh and an
 * extra call shortens a hold or weighs a reading twice. The trend does the same with a text:
 * parsed, shifted by one value and written out again. The fuel functions belong together:
 * Fuel_Figures picks the figures by source, and the texts must get the same source, gasMode and
 * ch16, or title and shares disagree.
 */
#include "display/rendering.h"

#include "data/channels.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace vodash {

namespace {
constexpr int kHold = 30;
// Widened to 64 bits before abs, because the smallest qint32 has no positive counterpart in 32
// bits. The result is never negative and is cut, not rounded: 19 gives 1 and 9 gives 0, which is
// why the callers add their own minimum step.
qint32 tenthOf(qint32 m) {
    return qint32(qint64(std::abs(qint64(m))) * 10 / 100);
}
QString oneDecimal(qint32 tenths) {
    return QString::number(tenths / 10.0, 'f', 1);
}
} // namespace

QString ValueText(int channel, qint32 raw, bool levelUsable, const QString& levelStateText) {
    if (channel == 15)
        return levelUsable ? QString::number(raw) : levelStateText;
    return GEN_ValueText(channel, raw);
}

QString GLS_CaptionSuffix(int glsType, bool glsDim, const QString& barText) {
    return glsType != 5 && glsDim ? QStringLiteral(", ") + barText : QStringLiteral(", %");
}

namespace {

// A held extreme: a new extreme is taken at once and held kHold refreshes; then the shown value
// moves back toward the reading by the step the caller gives.
qint32 Hold_Step(PropertyList& p, qint32 v, bool newExtreme,
                 const std::function<qint32(qint32 held)>& back) {
    const qint64 m = p.readInt(Prop::Held);
    // The refresh that takes the extreme sets the counter to 30 and the next 29 bring it down to
    // 1, so the value shows 30 times. The counter then stays at 1, and every later refresh moves
    // the value until a new extreme sets it again.
    if (newExtreme) {
        p.writeInt(Prop::Held, v);
        p.writeInt(Prop::Counter, kHold);
        return v;
    }
    const qint64 hold = p.readInt(Prop::Counter);
    if (hold - 1 >= 1) {
        p.writeInt(Prop::Counter, hold - 1);
        return qint32(m);
    }
    const qint32 moved = back(qint32(m));
    p.writeInt(Prop::Held, moved);
    return moved;
}

} // namespace

qint32 Max_Step(PropertyList& p, qint32 v) {
    // A fresh maximum starts from the first value, whatever its sign.
    const bool newMax = !p.has(Prop::Held) || v >= p.readInt(Prop::Held);
    return Hold_Step(p, v, newMax, [](qint32 m) {
        // A tenth at a time, but at least one: a small maximum must still come down to the value.
        return m - std::max<qint32>(1, tenthOf(m));
    });
}

qint32 Min_Step(PropertyList& p, qint32 v) {
    // 65000 for a fresh minimum.
    return Hold_Step(p, v, v < p.readInt(Prop::Held), [v](qint32 m) {
        // At least one a step, and never past the value: a small minimum must still reach it.
        const qint32 step = m < 11 ? tenthOf(v) : tenthOf(m);
        return std::min(m + std::max<qint32>(1, step), v);
    });
}

qint32 Average_Step(PropertyList& hint, bool pressed, bool dataFlow, qint32 v) {
    if (!pressed) {
        hint.clear(); // the mean starts again when the button goes down
        return v;
    }
    // Without data the reading is passed through uncounted, and the mean so far is kept for when
    // data returns.
    if (!dataFlow)
        return v;
    // Entry 1 of the hint is the number of readings, entry 2 their mean. The first reading is its
    // own mean.
    if (!hint.has(1) && !hint.has(2)) {
        hint.writeInt(1, 1);
        hint.writeInt(2, v);
        return v;
    }
    const qint64 before = hint.has(1) ? hint.readInt(1) : 0;
    const qint64 n = before + 1;
    hint.writeInt(1, n);
    // The old mean times its count restores the sum, so no list of readings is needed. After 10
    // and 20 the mean is 15; a reading of 16 makes it 46 / 3. Only the returned value is cut to
    // 15: the stored mean keeps its fraction, or the error would grow with each refresh.
    const double a = (hint.readReal(2) * double(n - 1) + v) / double(n);
    hint.writeReal(2, a);
    return qint32(std::trunc(a));
}

PeakBar PeakBar_Step(PropertyList& p, qint32 v, qint32 max, int size, bool marker) {
    PeakBar bar;
    // A maximum of 0 would divide by zero. The length is not limited to size, so a reading above
    // max gives a longer bar.
    const double d = max == 0 ? 1.0 : double(max);
    bar.length = size * double(v) / d;
    if (!marker)
        return bar;
    // Here Counter holds the peak's position in whole pixels and Second counts the hold, whereas
    // Hold_Step uses Counter for its countdown. One element's list can therefore not serve both.
    const qint64 peak = p.readInt(Prop::Counter);
    const qint64 t = qint64(std::trunc(bar.length));
    if (peak < t) {
        p.writeInt(Prop::Counter, t);
        p.writeInt(Prop::Second, kHold);
        bar.marker = bar.length;
    } else if (p.readInt(Prop::Second) >= 2) {
        bar.marker = double(peak);
        p.writeInt(Prop::Second, p.readInt(Prop::Second) - 1);
    } else {
        // Second stays at 1 from here on, so the marker drops 3 pixels a refresh until it is below
        // the bar's end; the next refresh then takes the bar's end as a new peak.
        bar.marker = double(peak - 3);
        p.writeInt(Prop::Counter, peak - 3);
    }
    return bar;
}

int Trend_Length(qint32 max) {
    int digits = 1;
    for (qint64 m = std::abs(qint64(max)); m >= 10; m /= 10)
        ++digits;
    // A value as wide as max takes its digits and one blank, so the stored text stays near 250
    // characters. A max of 1000 has 4 digits and gives 250 / 5 = 50.
    return 250 / (digits + 1);
}

qint32 Trend_Value(int channel, qint32 v) {
    return channel >= 6 && channel <= 9 ? v + 550 : v; // readings down to -55.0 °C stay positive
}

// The first number is the scale and the rest are values. A word that is no number reads as 0, and
// an empty hint gives scale 0 and no values.
TrendHistory Trend_Parse(const QString& hint) {
    TrendHistory h;
    const QStringList parts = hint.split(u' ', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const qint32 n = parts[i].toInt();
        if (i == 0)
            h.scale = n;
        else
            h.values.push_back(n);
    }
    return h;
}

void Trend_Step(QString& hint, int channel, qint32 v, qint32 max) {
    const qint32 value = Trend_Value(channel, v);
    const int n = Trend_Length(max);
    TrendHistory h = Trend_Parse(hint);
    // A history of the wrong length, as after max gained a digit, cannot be shifted and starts
    // again as a flat line at the current value. One entry of n is the scale, hence n - 1 values.
    if (hint.trimmed().isEmpty() || int(h.values.size()) != n - 1) {
        h.scale = value;
        h.values.assign(size_t(n - 1), value);
    } else {
        h.values.erase(h.values.begin());
        h.values.push_back(value);
        // The scale only grows: it stays when the value that set it has left the history.
        if (value > h.scale)
            h.scale = value;
    }
    QString out = QString::number(h.scale) + u' ';
    for (qint32 x : h.values)
        out += QString::number(x) + u' ';
    hint = out;
}

std::vector<QPointF> Trend_Points(const TrendHistory& h, QSize size) {
    std::vector<QPointF> points;
    const size_t count = h.values.size();
    // Without a positive scale the height stands in for it, so one unit is one pixel and nothing
    // is divided by zero.
    const double scale = h.scale > 0 ? double(h.scale) : double(size.height());
    for (size_t i = 0; i < count; ++i) {
        const double x = count > 1 ? double(i) * size.width() / double(count - 1) : 0.0;
        // Pixel rows count downward: a value equal to the scale lands at 0, the top, and a value
        // of 0 at the bottom edge.
        const double y = size.height() - h.values[i] * double(size.height()) / scale;
        points.emplace_back(x, y);
    }
    return points;
}

std::optional<RangeBar> RangeBar_Layout(int channel, qint32 v, qint32 max, qint32 low, qint32 high,
                                        QSize size, bool dataFlow) {
    if (channel < 1 || channel > 14)
        return std::nullopt;
    RangeBar r;
    r.vertical = size.height() > size.width();
    const double d = max == 0 ? 1.0 : double(max);
    const double length = r.vertical ? size.height() : size.width();
    const double a = length * low / d;
    const double b = length * high / d;
    // Without data the marker rests in the middle of the range. With length 200, max 1000 and a
    // range of 400 to 600, a is 80, b is 120 and the marker sits at 100.
    const double at = dataFlow ? length * v / d : (a + b) / 2.0;
    r.inside = at > a && at < b;
    if (r.vertical) {
        // Vertical bars grow from the bottom, so the rectangle's top comes from the upper limit b.
        r.range = QRectF(0, size.height() - b, size.width(), b - a);
        r.marker = QRectF(0, size.height() - at - 3, size.width(), 6);
    } else {
        r.range = QRectF(a, 0, b - a, size.height());
        r.marker = QRectF(at - 3, 0, 6, size.height());
    }
    return r;
}

FuelFigures Fuel_Figures(FuelSource source, bool gasMode, qint32 ch16, qint32 ch17, qint32 ch18,
                         qint32 ch19) {
    FuelFigures f;
    switch (source) {
    case FuelSource::Link:
        f.gas = gasMode ? ch17 : 0;
        // Only the diesel channels are divided by 10, which brings them to the unit of the gas
        // figure; the remainder is dropped, so 57 gives 5.
        f.diesel = (gasMode ? ch19 : ch18) / 10;
        break;
    case FuelSource::RecordedFile:
        f.gas = ch16 == 100 ? 0 : ch17;
        f.diesel = (ch16 == 100 ? ch18 : ch19) / 10;
        break;
    case FuelSource::None:
        break;
    }
    return f;
}

QString Fuel_Title(FuelSource source, bool gasMode, qint32 ch16, const QString& diesel,
                   const QString& gas) {
    const bool dieselOnly = (source == FuelSource::Link && !gasMode) ||
                            (source == FuelSource::RecordedFile && ch16 == 100);
    return dieselOnly ? diesel : diesel + QStringLiteral(" / ") + gas;
}

QString Fuel_Shares(FuelSource source, bool gasMode, qint32 ch16, FuelFigures f) {
    // The second share is the rest up to 100, so the two always add up whatever was cut from the
    // first: diesel 1 and gas 2 show 33 and 67.
    auto pair = [](qint32 a) { return QStringLiteral("%1 % / %2 %").arg(a).arg(100 - a); };
    switch (source) {
    case FuelSource::None:
        return pair(50);
    case FuelSource::RecordedFile:
        return ch16 == 100 ? QStringLiteral("100 %") : pair(ch16);
    case FuelSource::Link: {
        if (!gasMode)
            return QStringLiteral("100 %");
        const qint64 sum = qint64(f.gas) + f.diesel;
        return pair(sum == 0 ? 0 : qint32(100 * qint64(f.diesel) / sum));
    }
    }
    return {};
}

QString Fuel_Consumption(FuelSource source, bool gasMode, qint32 ch16, FuelFigures f,
                         const QString& l) {
    if (source == FuelSource::None)
        return QStringLiteral("5 %1 / 5 %1").arg(l);
    const bool dieselOnly = (source == FuelSource::Link && !gasMode) ||
                            (source == FuelSource::RecordedFile && ch16 == 100);
    const QString d = oneDecimal(f.diesel) + u' ' + l;
    return dieselOnly ? d : d + QStringLiteral(" / ") + oneDecimal(f.gas) + u' ' + l;
}

FuelColumns Fuel_Picture(PropertyList& p, FuelFigures f, QSize size) {
    const qint64 s = p.readInt(Prop::Counter); // the largest figure seen before this refresh
    if (s < f.gas)
        p.writeInt(Prop::Counter, f.gas);
    if (s < f.diesel)
        p.writeInt(Prop::Counter, f.diesel);
    const qint64 sum = qint64(f.gas) + f.diesel;
    const double share = sum == 0 ? 0.0 : double(100 * qint64(f.diesel) / sum);
    const double h = size.height();
    auto top = [&](qint32 figure) {
        // A smaller top means a taller column: with s 80 and height 100, a figure of 40 starts at
        // 50. A figure of 4 would start at 95 and is raised to 90.
        double t = s == 0 ? 0.0 : h - figure * h / double(s);
        return std::min(t, 0.9 * h); // a figure above 0 always shows at least a tenth
    };
    FuelColumns c;
    // Diesel takes the left part and gas the rest. With gas at 0 the share is 100 and diesel fills
    // the width.
    const double split = size.width() * share / 100.0;
    if (f.diesel != 0)
        c.diesel = QRectF(QPointF(0, top(f.diesel)), QPointF(split, h));
    if (f.gas != 0)
        c.gas = QRectF(QPointF(split, top(f.gas)), QPointF(size.width(), h));
    return c;
}

} // namespace vodash
