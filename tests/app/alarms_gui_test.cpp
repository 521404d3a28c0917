// The alarms as the user meets them in the window: the form that sets them (and refuses what
// an alarm cannot take), the boxes' frames and the band, acknowledged by a click or Enter.

#include "alarms/ui/alarm_service.h"
#include "alarms/ui/alarm_views.h"
#include "alarms/ui/alarms_form.h"
#include "app/main_window.h"
#include "app/window_header.h"
#include "display/ui/dashboard.h"
#include "settings/ui/style.h"
#include "shell/ui/settings_menu.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "installed_window.h"
#include "list_clicks.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {

constexpr AlarmId kBatteryHigh{13, AlarmSide::High};

struct AlarmsFixture : test::InstalledWindow {
    AlarmsForm* form() { return window->alarmsForm(); }
    AlarmMonitor& live() { return window->alarms()->live(); }
    void openForm() {
        QTest::mouseClick(window->header()->Button_Settings, Qt::LeftButton);
        QCoreApplication::processEvents();
        test::clickRow(window->settingsMenu()->list(), SettingsMenu::RowAlarms);
        ASSERT_TRUE(form()->isVisible());
        EXPECT_FALSE(window->settingsMenu()->isVisible());
    }
    void row(int r) { test::clickRow(form()->list(), r); }
    // Types into a field of the channel's page and commits it as the user does, with Enter.
    void type(int fieldRow, const QString& text) {
        QLineEdit* e = form()->field(fieldRow);
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Battery voltage held at `raw` for `ms`, one answer every 250 ms.
    void battery(qint32 raw, int ms) {
        GEN_Channels ch;
        ch[13].Value = raw;
        for (int t = 0; t <= ms; t += 250) {
            live().feed(ch, false);
            advance(250);
            wall.addMSecs(250);
        }
    }
    void defineBatteryHigh() {
        AlarmDefinition d = AlarmDefinition::forChannel(13);
        d.high = 1500;
        ASSERT_EQ(program->Alarms.set(d), AlarmRefusal::None);
        window->alarms()->definitionsChanged();
    }
    std::vector<AlarmFrame*> batteryFrames() {
        std::vector<AlarmFrame*> out;
        for (AlarmFrame* f : window->alarmViews()->frames())
            if (f->channel() == 13)
                out.push_back(f);
        return out;
    }
    QString band() { return window->dashboard()->bandLabel()->text(); }
};

} // namespace

TEST_F(AlarmsFixture, TheFormTakesValuesInTheChannelsUnitsAndRefusesWhatAnAlarmCannotTake) {
    start();
    openForm();
    row(AlarmsForm::RowFirstChannel + 13 - 1);
    ASSERT_EQ(form()->page(), AlarmsForm::Page::Channel);
    ASSERT_EQ(form()->channel(), 13);

    struct Case {
        int field;
        const char* typed;
        const char* refusal; // the start of the reason, empty: taken
        const char* allowed; // the values allowed said after it
    };
    const Case cases[] = {
        {AlarmsForm::RowDelay, "5", "Set a low or a high limit.", ""}, // no limit yet
        {AlarmsForm::RowHigh, "25", "The limit is outside the channel's range:", "0.00 … 20.00"},
        {AlarmsForm::RowHigh, "15", "", ""},
        {AlarmsForm::RowLow, "16,5", "The low limit is above the high limit.", ""},
        {AlarmsForm::RowLow, "11.5", "", ""},
        {AlarmsForm::RowDelay, "4000", "The delay is not taken. Allowed, in seconds:", "0 … 3600"},
        {AlarmsForm::RowDelay, "-1", "The delay is not taken.", "0 … 3600"},
        {AlarmsForm::RowDelay, "0.5", "", ""},
        {AlarmsForm::RowHysteresis, "abc", "Not a number. Allowed:", "0.00 … 20.00"},
        {AlarmsForm::RowHysteresis, "21", "The hysteresis is not taken.", "0.00 … 20.00"},
        {AlarmsForm::RowHysteresis, "0.25", "", ""},
        {AlarmsForm::RowHigh, "", "", ""}, // one side only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in row " + std::to_string(c.field));
        const std::optional<AlarmDefinition> before = program->Alarms.definition(13);
        type(c.field, c.typed);
        const QString refusal = form()->refusalText();
        if (*c.refusal) {
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.refusal))) << refusal.toStdString();
            EXPECT_TRUE(refusal.endsWith(QString::fromUtf8(c.allowed))) << refusal.toStdString();
            // Nothing stored changed, and the field shows what stays stored.
            EXPECT_EQ(program->Alarms.definition(13), before);
        } else {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        }
    }
    const std::optional<AlarmDefinition> d = program->Alarms.definition(13);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->low, 1150);
    EXPECT_EQ(d->high, std::nullopt);
    EXPECT_EQ(d->delayMs, 500);
    EXPECT_EQ(d->hysteresis, 25);
    EXPECT_TRUE(d->enabled);
    // The fields show the stored values in the channel's decimals.
    EXPECT_EQ(form()->field(AlarmsForm::RowLow)->text(), "11.50");
    EXPECT_EQ(form()->field(AlarmsForm::RowHigh)->text(), "");
    EXPECT_EQ(form()->field(AlarmsForm::RowDelay)->text(), "0.5");

    // Back on the first page the channel's row says what it is set to; a suggestion is turned
    // on with one tap (it replaces what the channel had) and off with another.
    row(AlarmsForm::RowBack);
    ASSERT_EQ(form()->page(), AlarmsForm::Page::Menu);
    EXPECT_EQ(form()->detail(AlarmsForm::RowFirstChannel + 12), "Low limit 11.50 Volt; 0.5 s");
    const int battery = AlarmsForm::RowFirstSuggestion + 2;
    EXPECT_EQ(form()->caption(battery), "Suggestion: Battery out of range");
    row(battery);
    ASSERT_TRUE(program->Alarms.definition(13).has_value());
    EXPECT_EQ(program->Alarms.definition(13)->low, 1150);
    EXPECT_EQ(program->Alarms.definition(13)->high, 1500);
    EXPECT_EQ(program->Alarms.definition(13)->delayMs, 5000);
    EXPECT_TRUE(program->Alarms.definition(13)->enabled);
    row(battery);
    EXPECT_FALSE(program->Alarms.definition(13)->enabled);

    // What was set is in the settings file at the next start.
    row(battery);
    closeByButton();
    start();
    ASSERT_TRUE(program->Alarms.definition(13).has_value());
    EXPECT_EQ(program->Alarms.definition(13)->high, 1500);
}

TEST_F(AlarmsFixture, TheBandAndTheFramesShowAnAlarmUntilItIsAcknowledged) {
    start();
    defineBatteryHigh();
    battery(1400, 1000);
    EXPECT_TRUE(window->alarmViews()->frames().empty());
    EXPECT_FALSE(window->alarmViews()->blinking()); // nothing blinks: no timer

    battery(1600, 2000);
    ASSERT_EQ(live().state(kBatteryHigh), AlarmState::ActiveUnacknowledged);
    EXPECT_EQ(band(), "Alarm: Battery voltage high 16.00 Volt (limit 15.00 Volt)");
    // The text has the band's width (the marker part beside it is empty while nothing
    // records), so it stands on one line.
    QCoreApplication::processEvents();
    QLabel* text = window->dashboard()->bandLabel();
    EXPECT_GT(text->width(), window->dashboard()->bandWidget()->width() * 3 / 4);
    EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->width());
    const std::vector<AlarmFrame*> frames = batteryFrames();
    ASSERT_FALSE(frames.empty()); // the default layout shows the battery
    EXPECT_TRUE(window->alarmViews()->blinking());
    const bool lit = !frames.front()->isHidden();
    advance(AlarmViews::kBlinkMs);
    EXPECT_NE(!frames.front()->isHidden(), lit);

    // A click on the band acknowledges: the frame stays, steady, and the band gives its room
    // back to what the controller reports.
    QTest::mouseClick(window->dashboard()->bandWidget(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(live().state(kBatteryHigh), AlarmState::ActiveAcknowledged);
    EXPECT_FALSE(window->alarmViews()->blinking());
    ASSERT_FALSE(batteryFrames().empty());
    EXPECT_TRUE(!batteryFrames().front()->isHidden());
    EXPECT_EQ(batteryFrames().front()->look(), AlarmFrameLook::Steady);
    EXPECT_FALSE(band().startsWith("Alarm"));

    // Back to normal: the frames go.
    battery(1400, 500);
    EXPECT_EQ(live().state(kBatteryHigh), AlarmState::Normal);
    EXPECT_TRUE(batteryFrames().empty());

    // Raised and returned before anyone looked: the band says so until Enter acknowledges.
    battery(1600, 2000);
    battery(1400, 250);
    ASSERT_EQ(live().state(kBatteryHigh), AlarmState::ReturnedUnacknowledged);
    EXPECT_TRUE(band().startsWith("Alarm returned, unacknowledged: Battery voltage high"));
    EXPECT_TRUE(window->alarmViews()->blinking());
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(live().state(kBatteryHigh), AlarmState::Normal);
    EXPECT_FALSE(band().startsWith("Alarm"));

    // The data stop mid-alarm: "no data", dashed frames, said on the band; Enter has nothing
    // to acknowledge.
    battery(1600, 2000);
    window->alarms()->Link_Lost();
    QCoreApplication::processEvents();
    ASSERT_EQ(live().state(kBatteryHigh), AlarmState::NoData);
    EXPECT_EQ(band(), "Alarm, no data: Battery voltage high (limit 15.00 Volt)");
    ASSERT_FALSE(batteryFrames().empty());
    EXPECT_EQ(batteryFrames().front()->look(), AlarmFrameLook::NoData);
    EXPECT_FALSE(window->alarmViews()->blinking());
}

TEST_F(AlarmsFixture, TheAlarmListShowsTheCurrentAlarmsAndTheLastChanges) {
    start();
    defineBatteryHigh();
    battery(1600, 2000);
    openForm();
    row(AlarmsForm::RowList);
    ASSERT_EQ(form()->page(), AlarmsForm::Page::List);
    EXPECT_EQ(form()->caption(AlarmsForm::ListFirstAlarm),
              "Alarm: Battery voltage high 16.00 Volt (limit 15.00 Volt)");
    EXPECT_EQ(form()->detail(AlarmsForm::ListFirstAlarm), "active, unacknowledged — Acknowledge");
    // A tap on the alarm acknowledges it; the list follows.
    row(AlarmsForm::ListFirstAlarm);
    EXPECT_EQ(live().state(kBatteryHigh), AlarmState::ActiveAcknowledged);
    EXPECT_EQ(form()->detail(AlarmsForm::ListFirstAlarm), "active, acknowledged");
    // The changes, newest first, under "Last changes".
    const int history = AlarmsForm::ListFirstAlarm + 1;
    EXPECT_EQ(form()->caption(history), "Last changes");
    EXPECT_TRUE(form()->caption(history + 1).endsWith(": active, acknowledged"));
    EXPECT_TRUE(form()->caption(history + 2).endsWith(": active, unacknowledged"));
    EXPECT_EQ(form()->list()->count(), history + 3);

    // Muted: an alarm raised meanwhile wants no sound.
    row(AlarmsForm::ListBack);
    row(AlarmsForm::RowSound);
    EXPECT_TRUE(window->alarms()->muted());
    battery(1400, 250);
    battery(1600, 2000);
    EXPECT_EQ(live().state(kBatteryHigh), AlarmState::ActiveUnacknowledged);
    EXPECT_FALSE(window->alarms()->sound().wanted());
    row(AlarmsForm::RowAcknowledgeAll);
    EXPECT_EQ(live().state(kBatteryHigh), AlarmState::ActiveAcknowledged);
}

// Pictures to look at, not a check: VODASH_ALARM_SHOTS=<folder> writes an alarm
// unacknowledged and acknowledged in each style, one whose data stopped, and the alarms form.
TEST_F(AlarmsFixture, Screenshots) {
    const QByteArray folder = qgetenv("VODASH_ALARM_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "VODASH_ALARM_SHOTS not set";
    const QString prog = paths().programFolder;
    QDir().mkpath(prog + "Styles");
    for (const QString& f : QDir(VODASH_STYLES_DIR).entryList({"*.style"}))
        QFile::copy(QString(VODASH_STYLES_DIR) + '/' + f, prog + "Styles/" + f);
    start();
    defineBatteryHigh();
    for (const char* style : {"Transparent", "Dark", "Light", "Classic"}) {
        program->settings().setStyle(style);
        advance(100);
        window->dashboard()->pages().showPage(0, false);
        advance(100);
        battery(1600, 2000);
        window->grab().save(QString(folder) + "/alarm-" + style + "-unacknowledged.png");
        window->alarms()->acknowledgeAll();
        advance(100);
        window->grab().save(QString(folder) + "/alarm-" + style + "-acknowledged.png");
        battery(1400, 250);
    }
    battery(1600, 2000);
    window->alarms()->Link_Lost();
    advance(100);
    window->grab().save(QString(folder) + "/alarm-no-data.png");
    battery(1400, 250);
    battery(1600, 2000);
    openForm();
    advance(100);
    form()->grab().save(QString(folder) + "/alarms-form.png");
    row(AlarmsForm::RowList);
    advance(100);
    form()->grab().save(QString(folder) + "/alarms-list.png");
    form()->openChannel(13);
    type(AlarmsForm::RowHigh, "25");
    advance(100);
    form()->grab().save(QString(folder) + "/alarms-channel-refused.png");
}
