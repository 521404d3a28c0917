// What the views are told about the alarms: which look a channel's boxes take, which alarm the
// band shows, and the texts it says them with.

#include "alarms/alarm_texts.h"

#include "settings/language.h"
#include "settings/paths.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {

AlarmStatus status(int channel, AlarmSide side, AlarmState state, qint32 value = 0,
                   qint32 limit = 0) {
    AlarmStatus s;
    s.alarm = {channel, side};
    s.state = state;
    s.value = value;
    s.limit = limit;
    return s;
}

using S = AlarmState;
constexpr AlarmSide kLow = AlarmSide::Low;
constexpr AlarmSide kHigh = AlarmSide::High;

} // namespace

TEST(AlarmTexts, TheMostUrgentAlarmDecidesTheFrameAndTheBand) {
    struct Case {
        const char* what;
        std::vector<AlarmStatus> current;
        AlarmFrameLook batteryLook;
        bool blinks;
        std::optional<AlarmId> band;
        int besides;
    };
    const Case cases[] = {
        {"nothing", {}, AlarmFrameLook::None, false, std::nullopt, 0},
        {"raised",
         {status(13, kHigh, S::ActiveUnacknowledged)},
         AlarmFrameLook::Blinking,
         true,
         AlarmId{13, kHigh},
         0},
        {"acknowledged: steady, and the band is the controller's again",
         {status(13, kHigh, S::ActiveAcknowledged)},
         AlarmFrameLook::Steady,
         false,
         std::nullopt,
         0},
        {"returned unseen still blinks",
         {status(13, kLow, S::ReturnedUnacknowledged)},
         AlarmFrameLook::Blinking,
         true,
         AlarmId{13, kLow},
         0},
        {"no data",
         {status(13, kHigh, S::NoData)},
         AlarmFrameLook::NoData,
         false,
         AlarmId{13, kHigh},
         0},
        {"one side acknowledged, the other raised: it blinks",
         {status(13, kLow, S::ActiveAcknowledged), status(13, kHigh, S::ActiveUnacknowledged)},
         AlarmFrameLook::Blinking,
         true,
         AlarmId{13, kHigh},
         0},
        {"acknowledged beats no data on the same channel",
         {status(13, kLow, S::NoData), status(13, kHigh, S::ActiveAcknowledged)},
         AlarmFrameLook::Steady,
         false,
         AlarmId{13, kLow},
         0},
        {"another channel's alarm leaves the battery alone; raised before returned before no data",
         {status(6, kLow, S::NoData), status(14, kHigh, S::ReturnedUnacknowledged),
          status(15, kLow, S::ActiveUnacknowledged)},
         AlarmFrameLook::None,
         true,
         AlarmId{15, kLow},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(alarmFrameLook(c.current, 13), c.batteryLook);
        EXPECT_EQ(anyAlarmBlinks(c.current), c.blinks);
        const std::optional<AlarmStatus> shown = bandAlarm(c.current);
        ASSERT_EQ(shown.has_value(), c.band.has_value());
        if (shown) {
            EXPECT_EQ(shown->alarm, *c.band);
            EXPECT_EQ(alarmsWaitingBesides(c.current, *shown), c.besides);
        }
    }
}

TEST(AlarmTexts, TheBandSaysTheChannelTheLimitAndTheValueInItsUnits) {
    SettingsStore settings;
    Paths paths;
    Language lang{settings, paths, [] { return QString(); }};
    const ChannelTextContext ctx{lang, false, 0};
    struct Case {
        AlarmStatus status;
        bool replayed;
        const char* text;
    };
    const Case cases[] = {
        {status(13, kHigh, S::ActiveUnacknowledged, 1600, 1500), false,
         "Alarm: Battery voltage high 16.00 Volt (limit 15.00 Volt)"},
        {status(6, kLow, S::ReturnedUnacknowledged, 285, 300), false,
         "Alarm returned, unacknowledged: Vaporizer temperature low 28.5 °C (limit 30.0 °C)"},
        {status(13, kHigh, S::NoData, 1600, 1500), false,
         "Alarm, no data: Battery voltage high (limit 15.00 Volt)"},
        {status(13, kHigh, S::ActiveUnacknowledged, 1600, 1500), true,
         "Replayed: Alarm: Battery voltage high 16.00 Volt (limit 15.00 Volt)"},
    };
    for (const Case& c : cases) {
        AlarmStatus s = c.status;
        s.replayed = c.replayed;
        EXPECT_EQ(alarmText(s, ctx), QString::fromUtf8(c.text));
    }
    AlarmChange change;
    change.alarm = {13, kHigh};
    change.to = S::ActiveAcknowledged;
    change.value = 1612;
    change.time = QDateTime(QDate(2021, 7, 1), QTime(12, 4, 31));
    EXPECT_EQ(alarmChangeText(change, ctx), "12:04:31 Battery voltage high 16.12 Volt: active, "
                                            "acknowledged");
}

TEST(AlarmTexts, AnAlarmsChangeMarksTheRecordingWithTheChannelItsLimitAndItsState) {
    SettingsStore settings;
    Paths paths;
    Language lang{settings, paths, [] { return QString(); }};
    const ChannelTextContext ctx{lang, true, 0};
    const struct {
        AlarmId alarm;
        AlarmState from, to;
        const char* note;
    } cases[] = {
        {{13, kHigh}, S::Normal, S::ActiveUnacknowledged, "alarm: Battery voltage high"},
        {{13, kHigh}, S::NoData, S::ActiveUnacknowledged, "alarm: Battery voltage high"},
        {{6, kLow},
         S::ActiveUnacknowledged,
         S::ReturnedUnacknowledged,
         "alarm: Vaporizer temperature low: returned unacknowledged"},
        {{13, kHigh},
         S::ActiveUnacknowledged,
         S::ActiveAcknowledged,
         "alarm: Battery voltage high: active acknowledged"},
        {{13, kHigh}, S::ActiveAcknowledged, S::NoData, "alarm: Battery voltage high: no data"},
        {{13, kHigh}, S::ActiveAcknowledged, S::Normal, "alarm: Battery voltage high: normal"},
    };
    for (const auto& c : cases) {
        AlarmChange change;
        change.alarm = c.alarm;
        change.from = c.from;
        change.to = c.to;
        EXPECT_EQ(alarmMarkerNote(change, ctx), c.note);
    }
}
