#include "features/feature_pages.h"

#include <cmath>

namespace vodash {

qint32 FCC_Stored(double shown, double scale) {
    return qint32(std::llround(shown * scale));
}

quint16 SWL_EtalonFromHours(double hours) {
    hours = std::max(0.0, hours);
    // 53.644 units an hour, then up until the reference reads back at least the tenths typed.
    quint32 etalon = quint32(std::trunc(hours * 53.644));
    const double tenths = std::trunc(hours * 10 + 1e-9);
    while (etalon < 0xFFFF && std::trunc(etalon * 0.1864135) < tenths)
        ++etalon;
    return quint16(std::min<quint32>(etalon, 0xFFFF));
}

double SWL_EtalonHours(quint16 etalon) {
    return etalon * kSwlReferenceUnitHours;
}

OmrSpins OMR_Spins(int channel, int channelDecimals, qint32 min, qint32 max, qint32 channelMax) {
    OmrSpins s;
    if (channel == 1 || channel == 8) {
        s.divisor = 1;
        s.decimals = 0;
        s.step = channel == 1 ? 100 : 1;
        s.minLow = s.step;
        s.minHigh = max - s.step;
        s.maxLow = min + s.step;
        s.maxHigh = channelMax - s.step;
    } else {
        s.divisor = std::pow(10.0, channelDecimals);
        s.decimals = channelDecimals;
        s.step = 0.1;
        s.minLow = 0.1;
        // The minimum stays as far below the maximum as the maximum must stay above it: a range
        // with no width between its ends would judge every value unwanted.
        s.minHigh = (max - 10) / s.divisor;
        s.maxLow = (min + 10) / s.divisor;
        s.maxHigh = channelMax / s.divisor;
    }
    return s;
}

qint32 OMR_Stored(double shown, double divisor) {
    // A shown 1.3 times 100 is 129.99...: the tiny excess keeps the value typed.
    return qint32(std::trunc(shown * divisor + 1e-6));
}

} // namespace vodash
