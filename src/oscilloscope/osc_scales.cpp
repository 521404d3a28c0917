/*
 * Finds what a trace is drawn against in two constant tables: a channel number leads to a scale
 * number, and that to a unit, divisor and limits. Both numbers count from 1, and one outside its
 * table gets a fallback instead of an access past the end. The range and text functions go through
 * OSC_Scale and handle its nullptr themselves.
 */
#include "oscilloscope/osc_scales.h"

#include <algorithm>
#include <array>

namespace vodash {

namespace {

// Entry k - 1 is scale k. The numbers in kChannelScale point here by position, so moving or
// inserting an entry changes the scale of channels.
constexpr std::array<OscScale, kOscScales> kScales{{
    {"DIM_RPM", true, 1, 0, 1000, 1000, 8000},
    {"DIM_ms", true, 10, 1, 500, 100, 3200},
    {"DIM_Bar", true, 10, 1, 100, 10, 400},
    {"°C", false, 10, 0, 100, 100, 1500},
    {"DIM_Volt", true, 10, 1, 100, 100, 2000},
    {"%", false, 1, 0, 10, 10, 100},
    {"DIM_L", true, 100, 0, 1000, 100, 5000},
    {"DIM_L_m3_H", true, 100, 0, 1000, 100, 5000},
    {"DIM_Money", true, 10, 0, 100, 100, 1000},
    {"DIM_km_H", true, 1, 0, 10, 10, 250},
    {"DIM_H", true, 10, 0, 100, 1000, 60000},
}};

// Channels 1 to 24: their scale.
constexpr std::array<int, 25> kChannelScale{0, 1, 5, 5, 5, 2, 4, 4, 4, 4,  3,  3, 3,
                                            5, 5, 6, 6, 8, 8, 8, 9, 9, 10, 11, 11};

} // namespace

const OscScale* OSC_Scale(int scale) {
    return scale >= 1 && scale <= kOscScales ? &kScales[size_t(scale - 1)] : nullptr;
}

int OSC_ChannelScale(int channel) {
    return channel >= 1 && channel <= 24 ? kChannelScale[size_t(channel)] : 0;
}

double OSC_ChannelFactor(int channel) {
    switch (channel) {
    case 17:
    case 23:
    case 24:
        return 10;
    case 20:
    case 21:
        return 0.1;
    default:
        return 1;
    }
}

int OSC_Zoom(int samplesAcross, int d) {
    return std::clamp(samplesAcross + d, 5, 100);
}

qint32 OSC_StepRange(int scale, qint32 range, bool up) {
    const OscScale* s = OSC_Scale(scale);
    if (!s)
        return range;
    // Added in 64 bits, so a range near the qint32 limits cannot overflow before the clamp.
    const qint64 next = qint64(range) + (up ? s->step : -s->step);
    return qint32(std::clamp<qint64>(next, s->minimum, s->maximum));
}

int OSC_NextScale(int scale) {
    return scale >= 1 && scale < kOscScales ? scale + 1 : 1;
}

QString OSC_ScaleText(int scale, qint32 value) {
    const OscScale* s = OSC_Scale(scale);
    if (!s)
        return QString::number(value);
    // What the divisor cuts off is gone before the decimals are made: 325 on scale 3 gives 32,
    // then "3.2".
    const qint32 q = value / s->divisor;
    if (s->digits == 0)
        return QString::number(q);
    double v = q;
    for (int i = 0; i < s->digits; ++i)
        v /= 10;
    return QString::number(v, 'f', s->digits);
}

qint32 OSC_UsableRange(int scale, qint32 range) {
    if (range != 0)
        return range;
    const OscScale* s = OSC_Scale(scale);
    return s ? s->maximum : 1;
}

} // namespace vodash
