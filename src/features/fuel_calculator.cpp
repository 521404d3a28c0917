/*
 * Tells whether the controller's own calculator is in use, and keeps running consumption means for
 * a button in that button's property list. FCC_AveragingStep writes the list and the functions
 * after it only read it. Key 0 marks the start, keys 1 to 3 hold the count and two means of gas
 * mode, keys 4 and 5 the count and mean of the other mode. Releasing the button clears them.
 */
#include "features/fuel_calculator.h"

#include "features/device_state.h"

#include <QTime>

#include <cmath>

namespace vodash {

bool FCC_Configured(const DeviceState& d) {
    return d.Config.GLS_Type == 5 && (d.GLS_State == 32 || d.GLS_State == 128) &&
           (d.Config.Switch_byte_3 & 64);
}

QString FCC_StateKey(bool linkActive, bool configured) {
    if (!linkActive)
        return QStringLiteral("CFG_FCC_Not_Defined");
    return configured ? QStringLiteral("CFG_FCC_Active") : QStringLiteral("CFG_FCC_Not_Active");
}

QString FCC_AveragingStep(PropertyList& p, bool pressed, bool gasMode, qint32 ch17, qint32 ch18,
                          qint32 ch19, qint64 seconds, const AveragingTexts& t) {
    if (!pressed) {
        p.clear();
        return t.averaging;
    }
    if (!p.has(0)) {
        for (int k = 0; k <= 5; ++k)
            p.writeInt(k, k == 0 ? 1 : 0);
    }
    // Integer division drops the last digit before averaging: 127 enters as 12.
    const double a = double((gasMode ? ch19 : ch18) / 10);
    const double b = gasMode ? double(ch17) : 0.0;
    const int countKey = gasMode ? 1 : 4;
    const int meanKey = gasMode ? 3 : 5;
    const qint64 n = p.readInt(countKey);
    double mean;
    if (n <= 0) {
        p.writeInt(countKey, 1);
        if (gasMode)
            p.writeReal(2, b);
        mean = a;
    } else {
        // The old mean weighs as many samples as it holds: 10 over 3 samples and a new 14 give (10
        // * 3 + 14) / 4 = 11.
        const qint64 m = n + 1;
        p.writeInt(countKey, m);
        if (gasMode)
            p.writeReal(2, (p.readReal(2) * double(m - 1) + b) / double(m));
        mean = (p.readReal(meanKey) * double(m - 1) + a) / double(m);
    }
    p.writeReal(meanKey, mean);
    // QTime holds less than a day, so 90000 s shows as 01:00:00.
    const QTime time = QTime(0, 0).addSecs(seconds % 86400);
    return t.averagingShort + QStringLiteral(" ... ") + time.toString(QStringLiteral("hh:mm:ss"));
}

bool FCC_AveragingStarted(const PropertyList& p) {
    return p.readInt(0) >= 1;
}

void FCC_AveragedFigures(const PropertyList& p, bool gasMode, qint32* gas, qint32* diesel) {
    if (!FCC_AveragingStarted(p))
        return;
    if (gasMode) {
        *gas = qint32(std::trunc(p.readReal(2)));
        *diesel = qint32(std::trunc(p.readReal(3)));
    } else {
        *diesel = qint32(std::trunc(p.readReal(5)));
    }
}

} // namespace vodash
