#include "features/gls.h"

#include "features/device_state.h"
#include "settings/language.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vodash {

namespace {
constexpr double kSwlTickHours = 8.888888888888889e-9; // 32 us in hours
constexpr double kEtalonUnitHours = 0.01864135;
constexpr int kLevelChannel = 15;
} // namespace

int GLS_WindowLength(SettingsStore& settings) {
    static constexpr int windows[] = {200, 100, 50, 10, 1};
    const int sensitivity = settings.sts().GLS_Sensitiv;
    if (sensitivity < 0 || sensitivity > 4) {
        settings.edit()->GLS_Sensitiv = 1;
        return windows[1];
    }
    return windows[sensitivity];
}

QString GLS_SensitivityKey(int sensitivity) {
    static const char* const keys[] = {"Minimal", "Low", "Middle", "High", "Maximal"};
    return QString::fromLatin1(keys[sensitivity >= 0 && sensitivity <= 4 ? sensitivity : 1]);
}

void GLS_Evaluate(DeviceState& d, SettingsStore& settings, const quint8* a, int length,
                  bool rcStripExists) {
    if (d.Config.GLS_Type == 5) {
        if (length < 64)
            return;
        d.GLS_State = a[59] & 0xF0;
        d.SWL_Raw = (quint32(a[61]) << 24) | (quint32(a[60]) << 16) | (quint32(a[63]) << 8) | a[62];
        d.SWL_Hours = d.SWL_Raw * kSwlTickHours;
        if (d.GLS_State == 128 && d.Config.SWL_Etalon != 0) {
            const double used = d.SWL_Hours * 100.0 / (d.Config.SWL_Etalon * kEtalonUnitHours);
            const int u = std::clamp(int(std::nearbyint(used)), 0, 100);
            d.Channels[kLevelChannel].Value = 100 - u;
        }
        // While the sensor has no level, the level reads empty for everything that takes this
        // answer's values; in the reference run on gas the boxes move it as they show it.
        if (d.GLS_State == 16 || d.GLS_State == 64 || (d.GLS_State == 32 && !(d.ECU_Mode & 4)))
            d.Channels[kLevelChannel].Value = 0;
        return;
    }
    d.GLS_State = 0;
    d.SWL_Raw = 0;
    if (rcStripExists) {
        const size_t w = size_t(GLS_WindowLength(settings));
        const quint16 current = quint16(d.GLS_Raw & 0xFFFF);
        if (d.GLS_Window.size() != w + 1) {
            d.GLS_Window.assign(w + 1, current);
        } else {
            d.GLS_Window.erase(d.GLS_Window.begin());
            d.GLS_Window.push_back(current);
            const qint64 sum =
                std::accumulate(d.GLS_Window.begin(), d.GLS_Window.end() - 1, qint64(0)) +
                d.GLS_Raw;
            d.GLS_Raw = qint32(sum / qint64(w + 1));
        }
    }
    const STS_Record& sts = settings.sts();
    if (sts.GLS_Dim) {
        // 200 bar at GLS_BarVolt; 2.046 turns hundredths of a volt into 10-bit counts at 5 V.
        // A bar voltage of 0 has no scale: the level then reads 0 rather than dividing by it.
        d.Channels[kLevelChannel].Value =
            sts.GLS_BarVolt > 0 ? qint32(std::trunc(d.GLS_Raw * 200.0 / (sts.GLS_BarVolt * 2.046)))
                                : 0;
    }
    GLS_ThresholdLevel(d, sts);
}

std::array<bool, 6> GLS_ThresholdSteps(const DeviceState& d) {
    std::array<bool, 6> steps{};
    const Config_Record& c = d.Config;
    for (int k = 1; k <= 5; ++k) {
        const qint32 threshold = c.GLS_Position[size_t(k)];
        steps[size_t(k)] = (c.GLS_Options & 1) ? d.GLS_Raw < threshold : d.GLS_Raw > threshold;
    }
    return steps;
}

void GLS_ThresholdLevel(DeviceState& d, const STS_Record& sts) {
    if (d.Config.GLS_Type == 5)
        return;
    // Tested before GLS_Dim, so type 1 reads 100 even where the bar conversion has just set a
    // level.
    if (d.Config.GLS_Type == 1) {
        d.Channels[kLevelChannel].Value = 100;
        return;
    }
    if (sts.GLS_Dim)
        return; // the bar conversion has set the level
    const auto steps = GLS_ThresholdSteps(d);
    // The number of steps passed picks the level: none gives 15, three give 60, five give 100.
    const int passed = int(std::count(steps.begin() + 1, steps.end(), true));
    static constexpr qint32 levels[] = {15, 30, 45, 60, 80, 100};
    d.Channels[kLevelChannel].Value = levels[passed];
}

bool GLS_Usable(const DeviceState& d) {
    return !(d.Config.GLS_Type == 5 &&
             (d.GLS_State == 16 || d.GLS_State == 32 || d.GLS_State == 64));
}

QString SWL_StateText(DeviceState& d, Language& lang) {
    GEN_Channel& level = d.Channels[kLevelChannel];
    switch (d.GLS_State) {
    case 16:
        level.Value = 0;
        return lang.cached(QStringLiteral("CFG_SWL_WaitSet"));
    case 32:
        if (d.ECU_Mode & 4) {
            // Each call moves the level up by one, and past Max it starts again at 0, so the pace
            // depends on how often the text is asked for.
            ++level.Value;
            if (level.Value > level.Max)
                level.Value = 0;
        } else {
            level.Value = 0;
        }
        return lang.cached(QStringLiteral("CFG_SWL_Collect")) + u' ' +
               QString::number(d.SWL_Hours, 'f', 5) + QStringLiteral(", ") +
               lang.cached(QStringLiteral("DIM_H"));
    case 64:
        level.Value = 0;
        return lang.cached(QStringLiteral("CFG_SWL_WaitJob"));
    case 128:
        return QString::number(level.Value);
    default:
        return {};
    }
}

void GLS_ConfigChanged(DeviceState& d, const STS_Record& sts) {
    d.Channels[kLevelChannel].Max = (d.Config.GLS_Type != 5 && sts.GLS_Dim) ? 200 : 100;
}

} // namespace vodash
