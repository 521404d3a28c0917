#pragma once

#include "data/channels.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vodash {

class IniFile;

// Which limit of a channel an alarm watches.
enum class AlarmSide : quint8 { Low, High };

// The longest delay an alarm may have: the condition must hold this long at most.
inline constexpr qint32 kAlarmMaxDelayMs = 60 * 60 * 1000;
inline constexpr qint32 kAlarmDefaultDelayMs = 2000;

// The raw values a channel's limits may take: 0 up to the channel's full scale, and as far
// below 0 for the readings that go below it (the vaporizer, gas and controller temperatures,
// the differential pressure).
struct AlarmRange {
    qint32 low = 0;
    qint32 high = 0;
    bool contains(qint32 v) const { return v >= low && v <= high; }
};
AlarmRange alarmRange(int channel);
// 2 % of the channel's full scale, at least one raw unit.
qint32 alarmDefaultHysteresis(int channel);

// What the user sets for one channel: a low and/or a high limit (raw units, as the channel
// table holds its values), how long the condition must hold before the alarm is raised, how
// far back past the limit the value must come before it clears, and whether it is on.
struct AlarmDefinition {
    int channel = 0;
    std::optional<qint32> low;
    std::optional<qint32> high;
    qint32 delayMs = kAlarmDefaultDelayMs;
    qint32 hysteresis = 0;
    bool enabled = true;
    // The condition only counts while the engine runs on gas.
    bool onlyOnGas = false;

    // A definition of `channel` with the default delay and hysteresis and no limit yet.
    static AlarmDefinition forChannel(int channel);
    std::optional<qint32> limit(AlarmSide side) const {
        return side == AlarmSide::Low ? low : high;
    }
    bool operator==(const AlarmDefinition&) const = default;
};

// Why a definition is not taken. The form shows the text of `alarmRefusalKey` with the
// allowed values after it.
enum class AlarmRefusal {
    None,
    UnknownChannel,       // not one of the channels 1 … 24
    NoLimit,              // neither a low nor a high limit
    LimitOutsideRange,    // a limit outside the channel's range
    LowAboveHigh,         // the low limit above the high one
    DelayOutOfRange,      // a delay below 0 or above one hour
    HysteresisOutOfRange, // a hysteresis below 0 or above the channel's full scale
};
AlarmRefusal alarmRefusal(const AlarmDefinition& d);
// The language key of the reason ("" for None).
QString alarmRefusalKey(AlarmRefusal r);
// What would be taken, in the channel's units and decimals ("0 … 20.00", "0 … 3600 s").
QString alarmAllowedText(AlarmRefusal r, int channel);

// Ready-made definitions the user can turn on with one tap; none is stored or on until then.
// Low gas level, vaporizer temperature too low while on gas, battery voltage out of range,
// detonation high.
std::vector<AlarmDefinition> alarmSuggestions();

// Every channel's alarm definition, one at most per channel. Kept in the settings file's
// [ALM] section; a change is taken only when it is valid.
class AlarmDefinitions {
public:
    const std::optional<AlarmDefinition>& definition(int channel) const;
    // The definitions in channel order.
    std::vector<AlarmDefinition> all() const;
    bool empty() const;

    // Takes the definition for its channel; a refused one leaves the stored one unchanged.
    AlarmRefusal set(const AlarmDefinition& d);
    void remove(int channel);
    // Turns a stored definition on or off (false when the channel has none).
    bool setEnabled(int channel, bool on);

    // [ALM]: what is readable is taken, the rest is ignored with one log line. Replaces what
    // is held. Returns the number of entries ignored.
    int read(const IniFile& ini);
    // Writes [ALM] whole when a definition changed since it was read; otherwise the section
    // stays as the file has it, so that a damaged one is not rewritten without the user's
    // action. Without definitions the section is left out.
    void write(IniFile& ini) const;
    bool changedSinceRead() const { return m_changed; }

private:
    std::array<std::optional<AlarmDefinition>, kChannelCount + 1> m_defs{};
    bool m_changed = false;
};

} // namespace vodash
