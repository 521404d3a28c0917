/*
 * Holds the fixed catalogue of measuring channels and turns a channel number into a name, unit,
 * caption or display text. The number is the row index itself, so the functions check its range
 * before touching a row. Names and units are literal text or language keys, looked up through the
 * context at every call, so no translated text is kept here. The GEN_Channels constructor fills
 * the live table from the same rows, while GEN_ValueText takes its decimals straight from the
 * catalogue.
 */
#include "data/channels.h"

#include "settings/language.h"

#include <cmath>

namespace vodash {

namespace {

// The two flags are independent: a throttle row has literal names but a unit that is a language
// key. max is in raw units, so 2000 with dec 2 stands for a full scale of 20.00.
struct CatalogueRow {
    const char* longKey;
    const char* shortKey;
    const char* unit; // a language key, a literal, or "" for none
    bool unitIsKey;
    bool namesAreLiteral;
    quint16 dec;
    qint32 max;
};

// Index = channel number; 25 is the oscilloscope, which has names but no live entry.
const CatalogueRow kCatalogue[] = {
    {"", "", "", false, true, 0, 0},
    {"RPM", "RPM", "", false, false, 0, 8000},
    {"TPS 1", "TPS 1", "DIM_Volt", true, true, 2, 500},
    {"TPS 2", "TPS 2", "DIM_Volt", true, true, 2, 500},
    {"TPS 3", "TPS 3", "DIM_Volt", true, true, 2, 500},
    {"Gas", "Gas", "DIM_ms", true, false, 2, 3200},
    {"Temperature_Vaporize", "T.Vaporizer", "°C", false, false, 1, 1500},
    {"Temperature_Gas", "T.Gas", "°C", false, false, 1, 1500},
    {"Temperature_Couple", "T.Couple", "°C", false, false, 0, 1000},
    {"Temperature_ECU", "T.Inside", "°C", false, false, 1, 1500},
    {"Pressure_Vaporizer", "P.Vaporizer", "DIM_Bar", true, false, 2, 400},
    {"Pressure_Collector", "P.Collector", "DIM_Bar", true, false, 2, 400},
    {"Pressure_Differential", "P.Differential", "DIM_Bar", true, false, 2, 400},
    {"Battery_Voltage", "Power", "DIM_Volt", true, false, 2, 2000},
    {"Detonation", "Detonation", "DIM_Volt", true, false, 2, 500},
    {"Gas_Level", "Gas_Level", "%", false, false, 0, 100},
    {"Fuel_Consumption", "Fuel_Consumption", "%", false, false, 0, 100},
    {"Fuel_Consump_Gas", "Fuel_Consump_Gas", "*", false, false, 1, 300},
    {"Fuel_Consump_DD", "F.MDD", "*", false, false, 2, 5000},
    {"Fuel_Consump_DG", "F.MDG", "*", false, false, 2, 5000},
    {"Fuel_Cost_MD", "F.CMD", "DIM_Money", true, false, 2, 3000},
    {"Fuel_Cost_MG", "F.CMG", "DIM_Money", true, false, 2, 3000},
    {"Speed", "Speed", "DIM_km_H", true, false, 0, 250},
    {"Work_On_Gas", "W.On_Gas", "DIM_H", true, false, 2, 60000},
    {"Work_On_Diesel", "W.On_Diesel", "DIM_H", true, false, 2, 60000},
    {"Oscilloscope", "Oscilloscope", "", false, false, 0, 0},
};

QString name(int channel, bool isLong, const ChannelTextContext& ctx) {
    if (channel < 1 || channel > kOscilloscopeChannel)
        return {};
    // Row 0 is an empty filler, which lets the channel number serve as index without an offset.
    const CatalogueRow& r = kCatalogue[channel];
    const QString key = QString::fromUtf8(isLong ? r.longKey : r.shortKey);
    if (r.namesAreLiteral)
        return key;
    if (channel == 5)
        return ctx.lang.cached(key); // follows the current text of "Gas"
    return ctx.lang.Lang_Text(key);
}

// Leaves the comma out when there is no unit, so the RPM caption is the bare name.
QString caption(const QString& name, const QString& unit) {
    return unit.isEmpty() ? name : name + QStringLiteral(", ") + unit;
}

} // namespace

// Slot 0 is zeroed by hand because the loop starts at 1. Channels 1 to 22 begin with Value at full
// scale (channel 1 at 8000), while 23 and 24 begin at 0.
GEN_Channels::GEN_Channels() {
    m_entries[0] = {0, 0, 0};
    for (int c = 1; c <= kChannelCount; ++c)
        m_entries[size_t(c)] = {kCatalogue[c].max, kCatalogue[c].dec,
                                c <= 22 ? kCatalogue[c].max : 0};
}

QString GEN_LongName(int channel, const ChannelTextContext& ctx) {
    return name(channel, true, ctx);
}
QString GEN_ShortName(int channel, const ChannelTextContext& ctx) {
    return name(channel, false, ctx);
}

QString GEN_UnitText(int channel, const ChannelTextContext& ctx) {
    if (channel < 2 || channel > kChannelCount)
        return {};
    const CatalogueRow& r = kCatalogue[channel];
    // The star marks channels 17 to 19, whose unit depends on the mode. Both conditions are
    // needed: with flags 32 but the link down, the per-hour unit is shown.
    if (r.unit[0] == '*') {
        const bool per100km = ctx.linkActive && (ctx.cutOffFlags & 32);
        return ctx.lang.Lang_Text(per100km ? QStringLiteral("DIM_L_m3_100km")
                                           : QStringLiteral("DIM_L_m3_H"));
    }
    const QString unit = QString::fromUtf8(r.unit);
    return r.unitIsKey ? ctx.lang.Lang_Text(unit) : unit;
}

QString GEN_LongCaption(int channel, const ChannelTextContext& ctx) {
    return caption(GEN_LongName(channel, ctx), GEN_UnitText(channel, ctx));
}

QString GEN_ShortCaption(int channel, const ChannelTextContext& ctx) {
    return caption(GEN_ShortName(channel, ctx), GEN_UnitText(channel, ctx));
}

int GEN_Decimals(int channel) {
    return GEN_Channels::valid(channel) ? kCatalogue[channel].dec : 0;
}

// Raw 1234 on channel 13, which has two decimals, gives "12.34". A channel outside 1..24 has 0
// decimals and so prints as a plain integer.
QString GEN_ValueText(int channel, qint32 raw) {
    const int dec = GEN_Decimals(channel);
    if (dec == 0)
        return QString::number(raw);
    const double v = raw / std::pow(10.0, dec);
    // Fixed point with Dec decimals while the integer part fits 5 significant digits; a
    // larger number comes out in exponent form, as a general fixed-format routine gives it.
    QString text;
    // The limit applies to the magnitude, so negative values switch form too. With two decimals,
    // raw 9999999 still gives "99999.99", but 10000000 gives "1.0000E+05".
    if (std::fabs(v) >= 100000.0)
        text = QString::number(v, 'E', 4);
    else
        text = QString::number(v, 'f', dec);
    return text.replace(u',', u'.');
}

} // namespace vodash
