// The alarm's sound rings at once and then every few seconds while it is wanted, stops when it
// is not, and says once when it cannot be heard.

#include "alarms/ui/alarm_sound.h"

#include "alarms/ui/sound_output.h"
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
    AlarmSound sound(scheduler, VODASH_ALARM_SOUND, QStringLiteral(VODASH_PROGRAM_DIR));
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
        AlarmSound sound(scheduler, dir.filePath("Sounds/alarm.wav"),
                         QStringLiteral(VODASH_PROGRAM_DIR));
        EXPECT_FALSE(sound.audible());
        sound.setWanted(true);
        scheduler.advance(3 * AlarmSound::kRepeatMs);
        EXPECT_EQ(sound.rings(), 4);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 1);
}

// The sound module is built beside the programs and found there; a folder without it leaves the
// alarm seen only, said once when the first alarm rings (not at start).
TEST(AlarmSound, TheModuleIsFoundBesideTheProgramAndWithoutItTheAlarmIsSeenOnly) {
    guiApp();
    QString why;
    const std::unique_ptr<SoundOutput> output =
        openSoundOutput(QStringLiteral(VODASH_PROGRAM_DIR), VODASH_ALARM_SOUND, &why);
    if (!output) {
        EXPECT_EQ(why, "no audio output") << "the module was not loaded";
    }

    QTemporaryDir elsewhere;
    ManualScheduler scheduler;
    warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
    {
        AlarmSound sound(scheduler, VODASH_ALARM_SOUND, elsewhere.path());
        EXPECT_EQ(warnings, 0) << "nothing is opened before an alarm rings";
        EXPECT_TRUE(sound.audible());
        sound.setWanted(true);
        scheduler.advance(2 * AlarmSound::kRepeatMs);
        EXPECT_EQ(sound.rings(), 3);
        EXPECT_FALSE(sound.audible());
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 1);
}
