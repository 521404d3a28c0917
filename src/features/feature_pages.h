#pragma once

#include <QtGlobal>

namespace vodash {

// The arithmetic of the configuration form's pages, apart from their widgets.

// The fuel calculator page: its five settings, each with the spin box the page shows it in.
// `scale`: the setting is stored as the shown value times scale.
struct FccSpin {
    int row;      // the page's item
    double scale; // 10, 100 or 1
    double minimum;
    double maximum;
    double step;
    int decimals;
};
inline constexpr FccSpin kFccSpins[5] = {
    {1, 10, 0, 1000, 0.1, 1},   {2, 100, 0, 500, 0.01, 2},  {3, 1, 0, 8000, 100, 0},
    {4, 100, 0, 1000, 0.01, 2}, {6, 100, 0, 1000, 0.01, 2},
};
// The setting a shown value stands for: the nearest whole number to value x scale.
qint32 FCC_Stored(double shown, double scale);

// The software level sensor's reference: 0.01864135 h a unit. Hours typed in become the
// smallest unit count that reads back as at least the hours typed, to one decimal.
inline constexpr double kSwlReferenceUnitHours = 0.01864135;
quint16 SWL_EtalonFromHours(double hours);
double SWL_EtalonHours(quint16 etalon);

// The optimal-mode page of channel c: the spin boxes' step, decimals and limits. Engine speed
// (1) and channel 8 are whole numbers; the others are shown in their channel's decimals.
struct OmrSpins {
    double divisor = 1; // the setting is the shown value times this
    double step = 0.1;
    int decimals = 1;
    double minLow = 0, minHigh = 0; // the minimum's spin box
    double maxLow = 0, maxHigh = 0; // the maximum's
};
OmrSpins OMR_Spins(int channel, int channelDecimals, qint32 min, qint32 max, qint32 channelMax);
// The setting a shown value stands for (truncated).
qint32 OMR_Stored(double shown, double divisor);

} // namespace vodash
