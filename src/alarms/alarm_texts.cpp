#include "alarms/alarm_texts.h"

#include "settings/language.h"

#include <algorithm>

namespace vodash {

namespace {

bool unacknowledged(AlarmState s) {
    return s == AlarmState::ActiveUnacknowledged || s == AlarmState::ReturnedUnacknowledged;
}

// The band's order: a raised alarm nobody has seen, then one that returned unseen, then one
// whose data stopped.
int urgency(AlarmState s) {
    switch (s) {
    case AlarmState::ActiveUnacknowledged:
        return 3;
    case AlarmState::ReturnedUnacknowledged:
        return 2;
    case AlarmState::NoData:
        return 1;
    default:
        return 0;
    }
}

QString sideText(AlarmSide side, Language& lang) {
    return lang.Lang_Text(side == AlarmSide::High ? QStringLiteral("ALM_High")
                                                  : QStringLiteral("ALM_Low"));
}

} // namespace

AlarmFrameLook alarmFrameLook(const std::vector<AlarmStatus>& current, int channel) {
    AlarmFrameLook look = AlarmFrameLook::None;
    for (const AlarmStatus& s : current) {
        if (s.alarm.channel != channel)
            continue;
        if (unacknowledged(s.state))
            return AlarmFrameLook::Blinking;
        if (s.state == AlarmState::ActiveAcknowledged)
            look = AlarmFrameLook::Steady;
        else if (s.state == AlarmState::NoData && look == AlarmFrameLook::None)
            look = AlarmFrameLook::NoData;
    }
    return look;
}

bool anyAlarmBlinks(const std::vector<AlarmStatus>& current) {
    return std::any_of(current.begin(), current.end(),
                       [](const AlarmStatus& s) { return unacknowledged(s.state); });
}

std::optional<AlarmStatus> bandAlarm(const std::vector<AlarmStatus>& current) {
    std::optional<AlarmStatus> best;
    for (const AlarmStatus& s : current)
        if (urgency(s.state) > 0 && (!best || urgency(s.state) > urgency(best->state)))
            best = s;
    return best;
}

int alarmsWaitingBesides(const std::vector<AlarmStatus>& current, const AlarmStatus& shown) {
    int n = 0;
    for (const AlarmStatus& s : current)
        if (urgency(s.state) > 0 && s.alarm != shown.alarm)
            ++n;
    return n;
}

QString alarmValueText(int channel, qint32 raw, const ChannelTextContext& ctx) {
    const QString unit = GEN_UnitText(channel, ctx);
    return unit.isEmpty() ? GEN_ValueText(channel, raw)
                          : GEN_ValueText(channel, raw) + QLatin1Char(' ') + unit;
}

QString alarmStateKey(AlarmState s) {
    switch (s) {
    case AlarmState::Normal:
        return QStringLiteral("ALM_State_Normal");
    case AlarmState::ActiveUnacknowledged:
        return QStringLiteral("ALM_State_Active");
    case AlarmState::ActiveAcknowledged:
        return QStringLiteral("ALM_State_Acknowledged");
    case AlarmState::ReturnedUnacknowledged:
        return QStringLiteral("ALM_State_Returned");
    case AlarmState::NoData:
        return QStringLiteral("ALM_State_No_Data");
    }
    return {};
}

QString alarmText(const AlarmStatus& s, const ChannelTextContext& ctx) {
    Language& lang = ctx.lang;
    const int ch = s.alarm.channel;
    QString key;
    switch (s.state) {
    case AlarmState::ReturnedUnacknowledged:
        key = QStringLiteral("ALM_Text_Returned");
        break;
    case AlarmState::ActiveAcknowledged:
        key = QStringLiteral("ALM_Text_Acknowledged");
        break;
    case AlarmState::NoData:
        key = QStringLiteral("ALM_Text_No_Data");
        break;
    default:
        key = QStringLiteral("ALM_Text_Active");
        break;
    }
    // The parts are put in by position: a translation may order them as its language wants.
    QString text = lang.Lang_Text(key);
    text.replace(QStringLiteral("%1"), GEN_LongName(ch, ctx))
        .replace(QStringLiteral("%2"), sideText(s.alarm.side, lang))
        .replace(QStringLiteral("%3"), alarmValueText(ch, s.value, ctx))
        .replace(QStringLiteral("%4"), alarmValueText(ch, s.limit, ctx));
    if (s.replayed)
        text = lang.Lang_Text(QStringLiteral("ALM_Replayed")) + QStringLiteral(": ") + text;
    return text;
}

QString alarmMarkerNote(const AlarmChange& c, const ChannelTextContext& ctx) {
    QString note =
        QStringLiteral("alarm: ") + GEN_LongName(c.alarm.channel, ctx) +
        (c.alarm.side == AlarmSide::High ? QStringLiteral(" high") : QStringLiteral(" low"));
    if (c.to != AlarmState::ActiveUnacknowledged)
        note += QStringLiteral(": ") + alarmStateName(c.to);
    return note;
}

QString alarmChangeText(const AlarmChange& c, const ChannelTextContext& ctx) {
    const int ch = c.alarm.channel;
    return c.time.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char(' ') + GEN_LongName(ch, ctx) +
           QLatin1Char(' ') + sideText(c.alarm.side, ctx.lang) + QLatin1Char(' ') +
           alarmValueText(ch, c.value, ctx) + QStringLiteral(": ") +
           ctx.lang.Lang_Text(alarmStateKey(c.to));
}

} // namespace vodash
