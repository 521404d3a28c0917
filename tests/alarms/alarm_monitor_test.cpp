// The alarm state machine in virtual time: sequences of answers (one every 300 ms, as the
// polling gives them), acknowledgements and lost links, and the changes of state they make.

#include "alarms/alarm_monitor.h"

#include "core/clock.h"
#include "core/manual_scheduler.h"

#include <gtest/gtest.h>

#include <variant>

using namespace vodash;

namespace vodash {
// States by name in failure messages.
void PrintTo(AlarmState s, std::ostream* os) {
    *os << alarmStateName(s).toStdString();
}
} // namespace vodash

namespace {

constexpr int kBattery = 13;
constexpr int kVaporizer = 6;
constexpr qint64 kAnswerMs = 300;

using S = AlarmState;

struct MonitorFixture : ::testing::Test {
    ManualScheduler scheduler;
    ManualClock clock{QDateTime(QDate(2021, 6, 10), QTime(14, 5, 0))};
    AlarmDefinitions defs;
    std::unique_ptr<AlarmMonitor> monitor;
    std::vector<AlarmChange> changes;
    std::vector<bool> sounds;
    GEN_Channels channels;
    bool onGas = true;

    void make(AlarmOrigin origin = AlarmOrigin::Live) {
        monitor = std::make_unique<AlarmMonitor>(defs, scheduler, clock, origin);
        QObject::connect(monitor.get(), &AlarmMonitor::stateChanged,
                         [this](const AlarmChange& c) { changes.push_back(c); });
        QObject::connect(monitor.get(), &AlarmMonitor::soundWantedChanged,
                         [this](bool on) { sounds.push_back(on); });
    }
    // Battery 11.50 … 15.00 V, 2 s, hysteresis 0.40 V.
    void battery() {
        AlarmDefinition d = AlarmDefinition::forChannel(kBattery);
        d.low = 1150;
        d.high = 1500;
        ASSERT_EQ(d.hysteresis, 40);
        ASSERT_EQ(defs.set(d), AlarmRefusal::None);
    }
    void wait(qint64 ms) {
        scheduler.advance(ms);
        clock.addMSecs(ms);
    }
    // One answer with the channel at `value`, then the time to the next answer.
    void answer(int channel, qint32 value) {
        channels[channel].Value = value;
        monitor->feed(channels, onGas);
        wait(kAnswerMs);
    }
    void answers(int channel, qint32 value, int count) {
        for (int i = 0; i < count; ++i)
            answer(channel, value);
    }
    std::vector<S> states() const {
        std::vector<S> out;
        for (const AlarmChange& c : changes)
            out.push_back(c.to);
        return out;
    }
};

// A step of a sequence: an answer with a value, or something the user or the link does.
struct Ack {};
struct Lost {};
struct Silence {
    qint64 ms;
};
struct Values {
    qint32 value;
    int count = 1;
};
using Step = std::variant<Values, Ack, Lost, Silence>;

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<S> expected; // the high alarm's states, in order
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class Sequences : public MonitorFixture, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(Sequences, GiveTheseChangesOfState) {
    battery();
    make();
    for (const Step& step : GetParam().steps) {
        if (const auto* v = std::get_if<Values>(&step))
            answers(kBattery, v->value, v->count);
        else if (std::holds_alternative<Ack>(step))
            monitor->acknowledge({kBattery, AlarmSide::High});
        else if (std::holds_alternative<Lost>(step))
            monitor->dataLost();
        else
            wait(std::get<Silence>(step).ms);
    }
    EXPECT_EQ(states(), GetParam().expected);
    for (const AlarmChange& c : changes) {
        EXPECT_EQ(c.alarm, (AlarmId{kBattery, AlarmSide::High}));
        EXPECT_EQ(c.limit, 1500);
        EXPECT_FALSE(c.replayed);
    }
}

// 2 s at 300 ms an answer: the 8th answer past the limit is the first 2.1 s after the first.
INSTANTIATE_TEST_SUITE_P(
    Battery, Sequences,
    ::testing::Values(
        SequenceCase{"LongerThanTheDelayRaisesOneAlarm",
                     {Values{1400}, Values{1600, 20}},
                     {S::ActiveUnacknowledged}},
        SequenceCase{"ShorterThanTheDelayRaisesNone",
                     {Values{1400}, Values{1600, 7}, Values{1400, 3}, Values{1600, 7}},
                     {}},
        SequenceCase{"AtTheLimitIsNotPastIt", {Values{1500, 20}}, {}},
        SequenceCase{"ChatterAtTheLimitStaysOneAlarm",
                     {Values{1600, 8}, Values{1499}, Values{1501}, Values{1461}, Values{1520},
                      Values{1460}, Values{1510}, Values{1470, 10}},
                     {S::ActiveUnacknowledged}},
        SequenceCase{"ChatterBeforeTheDelayRaisesNone",
                     {Values{1501}, Values{1499}, Values{1501}, Values{1499}, Values{1501},
                      Values{1499}, Values{1501}, Values{1499}, Values{1501}, Values{1499}},
                     {}},
        SequenceCase{"ClearsOnlyBeyondTheHysteresis",
                     {Values{1600, 8}, Values{1460, 5}, Values{1459}},
                     {S::ActiveUnacknowledged, S::ReturnedUnacknowledged}},
        SequenceCase{"AcknowledgedThenReturned",
                     {Values{1600, 8}, Ack{}, Values{1600, 3}, Values{1400}},
                     {S::ActiveUnacknowledged, S::ActiveAcknowledged, S::Normal}},
        SequenceCase{"ReturnedThenAcknowledged",
                     {Values{1600, 8}, Values{1400, 3}, Ack{}, Values{1400, 3}},
                     {S::ActiveUnacknowledged, S::ReturnedUnacknowledged, S::Normal}},
        SequenceCase{"ReturnedAndPastTheLimitAgainIsRaisedAgainAfterTheDelay",
                     {Values{1600, 8}, Values{1400}, Values{1600, 7}, Values{1600}},
                     {S::ActiveUnacknowledged, S::ReturnedUnacknowledged, S::ActiveUnacknowledged}},
        SequenceCase{"AcknowledgingNothingChangesNothing",
                     {Values{1400}, Ack{}, Values{1600, 8}, Ack{}, Ack{}},
                     {S::ActiveUnacknowledged, S::ActiveAcknowledged}},
        SequenceCase{"LinkLostMidAlarmEndsAsNoDataAndSilenceRaisesNothing",
                     {Values{1600, 8}, Lost{}, Silence{60000}, Lost{}},
                     {S::ActiveUnacknowledged, S::NoData}},
        SequenceCase{"AfterNoDataTheDelayStartsAgainWithTheFirstValue",
                     {Values{1600, 8}, Lost{}, Silence{5000}, Values{1600, 7}, Values{1600}},
                     {S::ActiveUnacknowledged, S::NoData, S::ActiveUnacknowledged}},
        SequenceCase{"AfterNoDataANormalValueIsNormal",
                     {Values{1600, 8}, Ack{}, Lost{}, Values{1400}},
                     {S::ActiveUnacknowledged, S::ActiveAcknowledged, S::NoData, S::Normal}},
        SequenceCase{"ALinkLostWhileTheConditionHeldStartsTheDelayAgain",
                     {Values{1600, 6}, Lost{}, Values{1600, 7}, Values{1600}},
                     {S::ActiveUnacknowledged}},
        SequenceCase{"AReturnedAlarmKeepsWaitingForItsAcknowledgementWhenTheLinkGoes",
                     {Values{1600, 8}, Values{1400}, Lost{}, Ack{}},
                     {S::ActiveUnacknowledged, S::ReturnedUnacknowledged, S::Normal}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonitorFixture, TheAlarmIsRaisedWhenTheDelayHasPassedWithTheValueOfThatAnswer) {
    battery();
    make();
    const QDateTime start = clock.now();
    answer(kBattery, 1400);
    answer(kBattery, 1510); // t = 300 ms: the condition begins
    for (int i = 0; i < 6; ++i)
        answer(kBattery, 1520 + i);
    EXPECT_TRUE(changes.empty()); // t = 2100 ms: 1.8 s held
    answer(kBattery, 1530);       // t = 2400 ms: 2.1 s held
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].from, S::Normal);
    EXPECT_EQ(changes[0].value, 1530);
    EXPECT_EQ(changes[0].time, start.addMSecs(2400));
}

TEST_F(MonitorFixture, BothLimitsOfAChannelAreAlarmsOfTheirOwn) {
    battery();
    make();
    answers(kBattery, 1000, 8);
    answers(kBattery, 1300, 1);
    answers(kBattery, 1600, 8);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].alarm.side, AlarmSide::Low);
    EXPECT_EQ(changes[0].limit, 1150);
    EXPECT_EQ(changes[1].alarm.side, AlarmSide::Low);
    EXPECT_EQ(changes[1].to, S::ReturnedUnacknowledged);
    EXPECT_EQ(changes[2].alarm.side, AlarmSide::High);
    const auto now = monitor->current();
    ASSERT_EQ(now.size(), 2u); // the returned low one still waits for its acknowledgement
    monitor->acknowledgeAll();
    EXPECT_EQ(monitor->state({kBattery, AlarmSide::Low}), S::Normal);
    EXPECT_EQ(monitor->state({kBattery, AlarmSide::High}), S::ActiveAcknowledged);
}

TEST_F(MonitorFixture, ADelayOfZeroRaisesAtTheFirstAnswerPastTheLimit) {
    AlarmDefinition d = AlarmDefinition::forChannel(14);
    d.high = 350;
    d.delayMs = 0;
    ASSERT_EQ(defs.set(d), AlarmRefusal::None);
    make();
    answer(14, 351);
    EXPECT_EQ(states(), std::vector<S>{S::ActiveUnacknowledged});
}

TEST_F(MonitorFixture, AnAlarmOnlyWhileOnGasIsQuietOnDieselAndReturnsWhenTheEngineLeavesGas) {
    AlarmDefinition d = AlarmDefinition::forChannel(kVaporizer);
    d.low = 300;
    d.onlyOnGas = true;
    ASSERT_EQ(defs.set(d), AlarmRefusal::None);
    make();
    onGas = false;
    answers(kVaporizer, 150, 20);
    EXPECT_TRUE(changes.empty());
    onGas = true;
    answers(kVaporizer, 150, 8);
    onGas = false;
    answer(kVaporizer, 150);
    EXPECT_EQ(states(), (std::vector<S>{S::ActiveUnacknowledged, S::ReturnedUnacknowledged}));
}

TEST_F(MonitorFixture, SoundIsWantedWhileALiveAlarmIsUnacknowledgedAndNotMuted) {
    battery();
    make();
    answers(kBattery, 1600, 8);
    EXPECT_TRUE(monitor->soundWanted());
    monitor->setMuted(true);
    EXPECT_FALSE(monitor->soundWanted());
    monitor->setMuted(false);
    monitor->acknowledgeAll();
    EXPECT_FALSE(monitor->soundWanted());
    answers(kBattery, 1400, 1);
    answers(kBattery, 1600, 8);
    monitor->dataLost(); // no data: nothing to hear
    EXPECT_EQ(sounds, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(MonitorFixture, AReplayMarksItsAlarmsReplayedAndWantsNoSound) {
    battery();
    make(AlarmOrigin::Replayed);
    const QDateTime recorded(QDate(2020, 1, 2), QTime(8, 0));
    // A replay runs faster than the drive did: its own times count, not the scheduler's.
    for (int i = 0; i < 8; ++i) {
        channels[kBattery].Value = 1600;
        monitor->feed(channels, true, i * 300, recorded.addMSecs(i * 300));
    }
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].replayed);
    EXPECT_EQ(changes[0].time, recorded.addMSecs(2100));
    EXPECT_FALSE(monitor->soundWanted());
    EXPECT_TRUE(sounds.empty());
    ASSERT_EQ(monitor->current().size(), 1u);
    EXPECT_TRUE(monitor->current()[0].replayed);
}

TEST_F(MonitorFixture, AReplayThatJumpsBackTimesTheDelayFromWhereItLands) {
    battery();
    make(AlarmOrigin::Replayed);
    const QDateTime recorded(QDate(2020, 1, 2), QTime(8, 0));
    auto sample = [&](qint64 ms) {
        channels[kBattery].Value = 1600;
        monitor->feed(channels, true, ms, recorded.addMSecs(ms));
    };
    sample(60000);
    for (qint64 ms = 0; ms < 2000; ms += 300)
        sample(ms);
    EXPECT_TRUE(changes.empty());
    sample(2100);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].time, recorded.addMSecs(2100));
}

TEST_F(MonitorFixture, TheLastHundredChangesAreKept) {
    AlarmDefinition d = AlarmDefinition::forChannel(14);
    d.high = 350;
    d.delayMs = 0;
    ASSERT_EQ(defs.set(d), AlarmRefusal::None);
    make();
    for (int i = 0; i < 60; ++i) { // three changes each: raised, returned, acknowledged
        answer(14, 400 + i);
        answer(14, 0);
        monitor->acknowledgeAll();
    }
    ASSERT_EQ(changes.size(), 180u);
    const auto& kept = monitor->history();
    ASSERT_EQ(kept.size(), size_t(AlarmMonitor::kHistorySize));
    EXPECT_EQ(kept.back().to, S::Normal);
    EXPECT_EQ(kept.front().time, changes[80].time);
    EXPECT_EQ(kept.front().to, changes[80].to);
}

TEST_F(MonitorFixture, AChangedDefinitionStartsItsAlarmAgainAndOneTurnedOffLeavesTheList) {
    battery();
    make();
    int listChanges = 0;
    QObject::connect(monitor.get(), &AlarmMonitor::alarmsChanged, [&] { ++listChanges; });
    answers(kBattery, 1600, 8);
    ASSERT_EQ(monitor->current().size(), 1u);
    EXPECT_EQ(listChanges, 1);

    AlarmDefinition d = *defs.definition(kBattery);
    d.high = 1700;
    ASSERT_EQ(defs.set(d), AlarmRefusal::None);
    monitor->definitionsChanged();
    EXPECT_TRUE(monitor->current().empty());
    EXPECT_EQ(listChanges, 2);
    EXPECT_FALSE(monitor->soundWanted());
    answers(kBattery, 1600, 20);
    EXPECT_EQ(changes.size(), 1u); // 16.00 V is below the new limit

    answers(kBattery, 1800, 8);
    ASSERT_EQ(changes.size(), 2u);
    ASSERT_TRUE(defs.setEnabled(kBattery, false));
    monitor->definitionsChanged();
    EXPECT_TRUE(monitor->current().empty());
    answers(kBattery, 1800, 20);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(MonitorFixture, AHandlerThatEditsTheDefinitionsDuringASampleIsSafe) {
    battery();
    AlarmDefinition other = AlarmDefinition::forChannel(14);
    other.high = 350;
    ASSERT_EQ(defs.set(other), AlarmRefusal::None);
    make();
    QObject::connect(monitor.get(), &AlarmMonitor::stateChanged, [this](const AlarmChange&) {
        defs.remove(14);
        monitor->definitionsChanged();
    });
    channels[14].Value = 400;
    answers(kBattery, 1600, 8);
    EXPECT_EQ(monitor->state({14, AlarmSide::High}), S::Normal);
    EXPECT_EQ(monitor->current().size(), 1u);
}

} // namespace
