#include "display/osc_pointer.h"

#include "oscilloscope/osc_scales.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vodash {

namespace {

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return QLineF(p, a + t * ab).length();
}

} // namespace

int OSC_TraceAt(const OscDiagramScene& s, QSizeF size, QPointF at, double slack) {
    const double H = size.height();
    const double px = size.width() / std::max(1, s.samplesAcross);
    int best = 0;
    double nearest = std::numeric_limits<double>::max();
    for (const OscTrace& t : s.traces) {
        if (t.values.size() < 2)
            continue;
        auto point = [&](size_t k) {
            const double x = k == 0 ? 0.0 : double(k + 1) * px;
            return QPointF(x, H - H * t.perUnit * std::max<qint16>(0, t.values[k]));
        };
        for (size_t k = 1; k < t.values.size(); ++k) {
            const QPointF a = point(k - 1);
            const QPointF b = point(k);
            if (at.x() < a.x() - slack || at.x() > b.x() + slack)
                continue;
            const double d = distanceToSegment(at, a, b);
            if (d <= slack && (d < nearest || (d == nearest && (best == 0 || t.channel < best)))) {
                nearest = d;
                best = t.channel;
            }
        }
    }
    return best;
}

qint32 OSC_ReadBack(int channel, qint32 range, double height, double y) {
    if (height <= 0)
        return 0;
    // Units per pixel are range / height, times the factor the channel is drawn with undone;
    // multiplied out before dividing, so that a whole number stays whole.
    double units = (height - y) * double(OSC_UsableRange(OSC_ChannelScale(channel), range));
    switch (channel) {
    case 17:
        units /= 10;
        break;
    case 20:
    case 21:
    case 23:
    case 24:
        units *= 10;
        break;
    default:
        break;
    }
    return qint32(std::trunc(units / height));
}

int OSC_Column(double x, double px) {
    return px > 0 ? int(std::trunc(x / px)) : 0;
}

int OSC_SnapX(double x, double px) {
    return int(std::trunc((OSC_Column(x, px) + 1) * px));
}

QString OSC_YardstickSeconds(int x1, int x2, double px, qint64 first, qint64 periodMs) {
    auto at = [&](int x) {
        const qint64 k = px > 0 ? qint64(std::trunc(x / px - 1)) : 0;
        return (first + k) * periodMs;
    };
    const double seconds = double(std::llabs(at(x2) - at(x1))) / 1000.0;
    // Six significant digits, written with three decimals.
    const double rounded = QString::number(seconds, 'g', 6).toDouble();
    return QString::number(rounded, 'f', 3);
}

std::vector<OscMarkerLine> OSC_MarkerLines(const std::vector<OscMarker>& markers, qint64 first,
                                           qint64 count, double px, int width) {
    constexpr int kGap = 4; // between a note and the next line
    std::vector<OscMarkerLine> lines;
    for (const OscMarker& m : markers) {
        if (m.sample < first || m.sample >= first + count)
            continue;
        OscMarkerLine line;
        line.x = int(std::trunc(double(m.sample - first + 1) * px));
        line.note = m.note;
        lines.push_back(std::move(line));
    }
    for (size_t k = 0; k < lines.size(); ++k) {
        const int end = k + 1 < lines.size() ? lines[k + 1].x : width;
        lines[k].room = std::max(0, end - lines[k].x - kGap);
    }
    return lines;
}

qint64 OSC_MarkerAfter(const std::vector<OscMarker>& markers, qint64 from, bool forward) {
    if (forward) {
        for (const OscMarker& m : markers)
            if (m.sample > from)
                return m.sample;
        return -1;
    }
    for (auto it = markers.rbegin(); it != markers.rend(); ++it)
        if (it->sample < from)
            return it->sample;
    return -1;
}

QString OSC_TimeText(qint64 seconds) {
    // Past a day the hours go on counting: the label stays one time form in every language and
    // a long recording never reads as a short one.
    const qint64 s = std::max<qint64>(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace vodash
