#include "protocol/general_decode.h"

#include "core/program_flags.h"
#include "features/device_state.h"
#include "protocol/temperature_table.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

#include <array>
#include <cmath>

namespace vodash {

namespace {

// Products and sums of the controller's formulas are 32-bit; they wrap rather than overflow.
qint32 wrap32(qint64 v) {
    // The conversion goes through unsigned types to keep just the low 32 bits: 2147483648 becomes
    // -2147483648.
    return qint32(quint32(quint64(v)));
}

qint32 throttleInput(quint8 selector, qint32 t1, qint32 t2, qint32 t3, bool* ok) {
    *ok = true;
    switch (selector) {
    case 1:
        return t1;
    case 2:
        return t2;
    case 4:
        return t3;
    default:
        *ok = false;
        return 0;
    }
}

} // namespace

void GeneralDecoder::General_Decode(const quint8* answer, int length) {
    std::array<quint8, 256> a{};
    std::copy_n(answer, std::clamp(length, 0, 256), a.begin());
    auto w = [&a](int k) { return qint32(a[size_t(k)] | (a[size_t(k + 1)] << 8)); };
    GEN_Channels& ch = d.Channels;
    const Config_Record& cfg = d.Config;

    d.ECU_Mode = a[2];
    ch[5].Value = 0;
    qint64 sum = 0;
    int count = 0;
    for (int i = 0; i < 4; ++i)
        if (a[3] & (1 << i)) {
            sum += w(8 + 2 * i);
            ++count;
        }
    if ((d.ECU_Mode & 4) && sum > 0)
        ch[5].Value = qint32(sum / count / 10);

    const qint32 t1 = w(46), t2 = w(48), t3 = w(50);
    d.Aux_Volt = w(44) * 500 / 1023;
    d.GLS_Raw = (a[59] & 3) * 256 + a[58];

    const qint32 r = w(24);
    qint32 rpm;
    if (cfg.Switch_byte_1 & 128)
        rpm = cfg.RPM_Div == 0 ? 0 : r * 600 / cfg.RPM_Div;
    else
        rpm = (r == 0 || r == 0xFFFF) ? r : cfg.RPM_Source / r;
    ch[1].Value = rpm == 0xFFFF ? 0 : rpm;

    ch[2].Value = t1 * 500 / 1023;
    ch[3].Value = t2 * 500 / 1023;
    ch[4].Value = t3 * 500 / 1023;

    ch[6].Value = temperatures.Temperature_Lookup(w(28));
    ch[7].Value = temperatures.Temperature_Lookup(w(30));
    ch[9].Value = temperatures.Temperature_Lookup(w(32));
    ch[8].Value = w(34) * 1000 / 818;

    const bool sensorScale = d.Firmware_Number >= 431 && d.Firmware_Number <= 499;
    auto pressure = [&](int k, qint32 factor, qint32 offset) -> qint32 {
        if (a[size_t(k)] == 0 && a[size_t(k + 1)] == 0)
            return 0;
        const qint32 v = w(k) & 0x3FF;
        if (sensorScale) {
            const qint32 dd = wrap32(qint64(v) * factor + offset) / 256;
            return dd < 0 ? 0 : dd;
        }
        if (cfg.Pressure_1_Bar > 0)
            return qint32(std::trunc(v * 100.0 / (cfg.Pressure_1_Bar * 0.17348034) + 0.5));
        return 0;
    };
    ch[10].Value = pressure(36, cfg.PS_PressVap_Fac, cfg.PS_PressVap_Offset);
    ch[11].Value = pressure(38, cfg.PS_PressColl_Fac, cfg.PS_PressColl_Offset);
    ch[12].Value = ch[10].Value - ch[11].Value;

    ch[13].Value = (w(40) & 0x3FF) * 2;
    ch[14].Value = w(42) * 500 / 1023;

    const quint8 c = a[67];
    ch[17].Value = (c & 0x80) ? (c & 0x7F) : c * 10;

    qint32 p = 0;
    if (cfg.Cut_Off_Flags & 16) {
        bool ok = false;
        const qint32 t = throttleInput(cfg.CNP_Diesel_R5_In, t1, t2, t3, &ok);
        if (ok)
            p = qint32(std::nearbyint(t * 255.0 / 128.0 * 5.0));
    }
    d.Diesel_Input = p;

    const qint32 q = Diesel_Consumption(p);
    const STS_Record& sts = settings.sts();
    if (d.ECU_Mode & 4) {
        ch[18].Value = 0;
        ch[20].Value = 0;
        ch[19].Value = q;
        ch[21].Value = wrap32(qint64(wrap32(qint64(q) * sts.FCC_CostD)) / 100 +
                              qint64(wrap32(qint64(ch[17].Value) * sts.FCC_CostG)) / 10);
        const qint64 denominator = qint64(ch[17].Value) * 10 + q;
        ch[16].Value = denominator == 0 ? 0 : qint32(std::trunc(q * 100.0 / double(denominator)));
    } else {
        ch[19].Value = 0;
        ch[21].Value = 0;
        ch[18].Value = q;
        ch[20].Value = wrap32(qint64(q) * sts.FCC_CostD) / 100;
        ch[16].Value = 100;
    }

    if (cfg.Cut_Off_Flags & 128) {
        bool ok = false;
        const qint32 t = throttleInput(cfg.Gas_TPS_Factor, t1, t2, t3, &ok);
        if (ok)
            ch[22].Value = t * 250 / 1023;
    } else {
        ch[22].Value = 0;
    }
}

qint32 GeneralDecoder::Diesel_Consumption(qint32 p) {
    const STS_Record& sts = settings.sts();
    if (!flags.Link_Active)
        return wrap32(qint64(sts.FCC_Consump) * 10);
    const Config_Record& cfg = d.Config;
    float x;
    if (cfg.Cut_Off_Flags & 16) {
        x = float(p) / 10.0f;
    } else {
        if (sts.FCC_Speed == 0)
            settings.edit()->FCC_Speed = 10;
        const qint32 base = wrap32(qint64(sts.FCC_Consump) * d.Aux_Volt);
        if (sts.FCC_RPM == 0) {
            x = float(double(base) / sts.FCC_Speed);
        } else {
            const qint32 num = wrap32(qint64(base) * d.Channels[1].Value);
            const qint32 den = wrap32(qint64(sts.FCC_Speed) * sts.FCC_RPM);
            x = den == 0 ? 0.0f : float(double(num) / den);
        }
    }
    if (cfg.Cut_Off_Flags & 32) {
        const qint32 speed = d.Channels[22].Value;
        x = speed > 0 ? float(double(x) * 10.0 / speed) : 0.0f;
    }
    const double result = std::trunc(double(x) * 10.0 + 5.0);
    if (!std::isfinite(result) || std::fabs(result) > 2147483647.0)
        return 0;
    return qint32(result);
}

} // namespace vodash
