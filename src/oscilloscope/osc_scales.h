#pragma once

#include <QString>

namespace vodash {

// The eleven scales the traces are drawn against: a scale's unit, how its raw values are
// written, and the range its top may take.
struct OscScale {
    const char* unit; // a language key, or the text itself ("°C", "%")
    bool unitIsKey;
    int divisor;
    int digits;
    qint32 minimum;
    qint32 step;
    qint32 maximum;
};
inline constexpr int kOscScales = 11;
// Scale 1 to 11; nullptr for any other number.
const OscScale* OSC_Scale(int scale);

// The scale a channel (1 to 24) is drawn against, and the factor its stored value is drawn with.
int OSC_ChannelScale(int channel);
double OSC_ChannelFactor(int channel);

// The samples across a diagram after a zoom step of d (+5 or -5): always 5 to 100.
int OSC_Zoom(int samplesAcross, int d);
// A scale's top after one step up or down, always within the scale's minimum and maximum (a
// range of 0, as a layout without the key gives, steps from the minimum).
qint32 OSC_StepRange(int scale, qint32 range, bool up);
// The scale a switch button shows next: the following one, after 11 the first.
int OSC_NextScale(int scale);
// A raw value written as a number of a scale: divided by the scale's divisor (truncated), with
// the scale's decimals ("32.0" ms for 3200 on scale 2, "8000" rpm on scale 1).
QString OSC_ScaleText(int scale, qint32 value);
// A range usable as a divisor: a range of 0 counts as the scale's maximum.
qint32 OSC_UsableRange(int scale, qint32 range);

} // namespace vodash
