#pragma once

#include "alarms/alarm_monitor.h"
#include "data/channels.h"

#include <QString>

#include <optional>
#include <vector>

namespace vodash {

// How an alarmed channel's boxes are framed: blinking while someone must still look at it
// (raised or returned, unacknowledged), steady once acknowledged, dashed while its data stopped.
enum class AlarmFrameLook { None, Blinking, Steady, NoData };

// The look of a channel's boxes for the alarms of that channel now (the most urgent one wins).
AlarmFrameLook alarmFrameLook(const std::vector<AlarmStatus>& current, int channel);
// Whether any channel's frame blinks: the blinking timer runs only then.
bool anyAlarmBlinks(const std::vector<AlarmStatus>& current);

// The alarm the band shows: one that asks to be acknowledged (raised before returned), else
// one whose data stopped; none when every alarm is normal or acknowledged. The band then gives
// the room back to what the controller reports.
std::optional<AlarmStatus> bandAlarm(const std::vector<AlarmStatus>& current);
// How many alarms besides the band's one are waiting to be acknowledged or have no data.
int alarmsWaitingBesides(const std::vector<AlarmStatus>& current, const AlarmStatus& shown);

// "Alarm: Battery voltage high 16.00 Volt (limit 15.00 Volt)", "Alarm returned,
// unacknowledged: …", "Alarm, no data: …", in the language of `ctx`.
QString alarmText(const AlarmStatus& s, const ChannelTextContext& ctx);
// A change for the alarm list: "12:04:31 Battery voltage high 16.00 Volt: active
// unacknowledged".
QString alarmChangeText(const AlarmChange& c, const ChannelTextContext& ctx);
// The note of the marker an alarm's change drops into a recording: "alarm: Battery voltage
// high" when it is raised, "alarm: Battery voltage high: returned unacknowledged" for its other
// changes (the channel in the language of `ctx`, the rest as the alarm log writes it).
QString alarmMarkerNote(const AlarmChange& c, const ChannelTextContext& ctx);
// A raw value with the channel's decimals and unit: "16.00 Volt".
QString alarmValueText(int channel, qint32 raw, const ChannelTextContext& ctx);
// The language key of a state's name in the form.
QString alarmStateKey(AlarmState s);

} // namespace vodash
