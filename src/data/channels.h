#pragma once

#include <QString>

#include <array>

namespace vodash {

class Language;

struct GEN_Channel {
    qint32 Max;   // full scale, raw units
    quint16 Dec;  // decimals: shown value = raw / 10^Dec
    qint32 Value; // current raw value
};

inline constexpr int kChannelCount = 24;
inline constexpr int kOscilloscopeChannel = 25;

// The live channel table, addressed by channel number 1..24 (slot 0 unused).
struct GEN_Channels {
    GEN_Channels();
    GEN_Channel& operator[](int channel) { return m_entries[size_t(channel)]; }
    const GEN_Channel& operator[](int channel) const { return m_entries[size_t(channel)]; }
    static bool valid(int channel) { return channel >= 1 && channel <= kChannelCount; }

private:
    std::array<GEN_Channel, kChannelCount + 1> m_entries;
};

// What the captions depend on besides the language: the consumption unit switches to
// "per 100 km" while the link is up and the controller reports that mode.
struct ChannelTextContext {
    Language& lang;
    bool linkActive = false;
    quint8 cutOffFlags = 0;
};

QString GEN_LongName(int channel, const ChannelTextContext& ctx);
QString GEN_ShortName(int channel, const ChannelTextContext& ctx);
QString GEN_UnitText(int channel, const ChannelTextContext& ctx);
QString GEN_LongCaption(int channel, const ChannelTextContext& ctx);
QString GEN_ShortCaption(int channel, const ChannelTextContext& ctx);
// The display text of a raw value: decimals from the catalogue, "." as separator always.
QString GEN_ValueText(int channel, qint32 raw);
// The catalogue's decimals of a channel (0 for channels without an entry).
int GEN_Decimals(int channel);

} // namespace vodash
