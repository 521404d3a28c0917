// The alarm's sound rings at once and then every few seconds while it is wanted, stops when it
// is not, and says once when it cannot be heard.

#include "alarms/ui/alarm_sound.h"

#include "core/manual_scheduler.h"
#include "gui_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

namespace {

int warnings = 0;
void countWarnings(QtMsgType type, const QMessageLogContext& context, const QString&) {
    if (type == QtWarningMsg && QByteArray(context.category) == "vodash.alarms.sound")
        ++warnings;
}

} // namespace

TEST(AlarmSound, RingsAtOnceThenEveryFewSecondsWhileWanted) {
    guiApp();
    ManualScheduler scheduler;
    AlarmSound sound(scheduler, VODASH_ALARM_SOUND);
    scheduler.advance(60000);
    EXPECT_EQ(sound.rings(), 0) << "nothing rings until an alarm wants it";
    sound.setWanted(true);
    EXPECT_EQ(sound.rings(), 1);
    sound.setWanted(true); // asked again: no extra ring
    scheduler.advance(AlarmSound::kRepeatMs - 1);
    EXPECT_EQ(sound.rings(), 1);
    scheduler.advance(1);
    EXPECT_EQ(sound.rings(), 2);
    scheduler.advance(2 * AlarmSound::kRepeatMs);
    EXPECT_EQ(sound.rings(), 4);
    sound.setWanted(false);
    scheduler.advance(10 * AlarmSound::kRepeatMs);
    EXPECT_EQ(sound.rings(), 4);
}

TEST(AlarmSound, WithoutItsFileTheAlarmIsSeenOnlyAndTheLogSaysSoOnce) {
    guiApp();
    QTemporaryDir dir;
    ManualScheduler scheduler;
    warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
    {
        AlarmSound sound(scheduler, dir.filePath("Sounds/alarm.wav"));
        EXPECT_FALSE(sound.audible());
        sound.setWanted(true);
        scheduler.advance(3 * AlarmSound::kRepeatMs);
        EXPECT_EQ(sound.rings(), 4);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 1);
}
