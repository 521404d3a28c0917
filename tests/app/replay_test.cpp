// A replay in the main window as the user drives it: its bar takes the status band's row, its
// keys work only while nothing else has the keyboard, Esc closes what lies over it first and
// then the replay, and a replay that ends leaves the boxes muted and the switch unit chasing.

#include "alarms/ui/alarm_service.h"
#include "alarms/ui/alarm_sound.h"
#include "app/main_window.h"
#include "display/ui/dashboard.h"
#include "display/ui/replay_bar.h"
#include "protocol/rc_strip.h"
#include "shell/ui/message_overlay.h"
#include "shell/ui/settings_menu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

#include "installed_window.h"
#include "settings/ini_file.h"
#include "text_contrast.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {

struct ReplayWindow : test::InstalledWindow {
    Dashboard& dash() { return *window->dashboard(); }
    Replay& replay() { return dash().pages().model().replay(); }
    // A recording of `count` samples 250 ms apart: engine speed 2000 + k, on gas at a level of
    // 70, as the oscilloscope names it.
    QString writeRecording(int count) {
        const QString folder = program->paths().oscilloscopeFolder;
        QDir().mkpath(folder);
        const QString path = folder + "/Noname 2026.12.14 10_05_33.osc";
        QByteArray bytes = "250" + QByteArray("2026.12.14") + "10_07" + QByteArray(16, ' ') +
                           "2021.06.10" + "2.11";
        for (int k = 0; k < count; ++k)
            for (int c = 1; c <= 24; ++c) {
                char v[2];
                qToLittleEndian<qint16>(qint16(c == 1    ? 2000 + k
                                               : c == 15 ? 70
                                               : c == 16 ? 40
                                                         : c),
                                        v);
                bytes.append(v, 2);
            }
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    void key(QWidget* to, Qt::Key k) {
        QTest::keyClick(to, k);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(ReplayWindow, TheBarTakesTheBandsRowAndTheKeysOnlyWhileNothingElseHasThem) {
    start();
    const QRect pagesBefore = dash().places().tabs->geometry();
    // A file that is no recording is refused, and the user is told why.
    const QString foreign = program->paths().oscilloscopeFolder + "/notes.osc";
    QDir().mkpath(program->paths().oscilloscopeFolder);
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(48 * 5, 'x'));
    }
    EXPECT_FALSE(dash().replay(foreign));
    EXPECT_TRUE(window->messageOverlay()->label()->text().startsWith(
        "The file is not an oscilloscope recording."));
    program->messages().MSG_Close();
    ASSERT_TRUE(dash().replay(writeRecording(400)));
    QCoreApplication::processEvents();
    ReplayBar* bar = dash().replayBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(dash().bandLabel()->isVisible());
    EXPECT_EQ(dash().places().tabs->geometry(), pagesBefore); // no box moves for it
    EXPECT_TRUE(window->rect().contains(bar->mapTo(window.get(), bar->rect().bottomRight())));
    advance(1000); // four samples at 1×
    EXPECT_EQ(replay().position(), 4);
    EXPECT_EQ(program->Device.Channels[1].Value, 2004);
    // On gas at level 70: the level lamps 1 to 4, no diesel lamp, no chase.
    const RcLamps& lamps = dash().lamps();
    EXPECT_EQ(lamps.animation(), -1);
    EXPECT_EQ(lamps.lamps(), (LampPattern{false, true, true, true, true, false, false}));
    EXPECT_TRUE(bar->positionLabel()->text().startsWith("00:00:01 / 00:01:39"))
        << bar->positionLabel()->text().toStdString();
    EXPECT_TRUE(bar->positionLabel()->text().endsWith("10:05:34"))
        << bar->positionLabel()->text().toStdString();

    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(bar->keysFree()); // the header's Connect button has the keyboard
    key(window.get(), Qt::Key_Space);
    EXPECT_FALSE(replay().playing());
    advance(5000); // paused: nothing moves
    EXPECT_EQ(replay().position(), 4);
    key(window.get(), Qt::Key_End);
    EXPECT_EQ(replay().position(), 399);
    EXPECT_EQ(bar->slider()->value(), 399);
    key(window.get(), Qt::Key_Left);
    EXPECT_EQ(replay().position(), 398);
    key(window.get(), Qt::Key_BracketLeft);
    EXPECT_EQ(bar->speedButton()->text(), QString("0.5") + QChar(0x00D7));

    // A question on the window has the keys.
    program->MSG_Show(true, MsgKind::FitScreen, QStringLiteral("MSG_Fit_Screen"), 0xFF00FF00);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->keysFree());
    key(window.get(), Qt::Key_Home);
    EXPECT_EQ(replay().position(), 398);
    program->messages().MSG_Close();
    QCoreApplication::processEvents();

    // So does a form: its rows take Space, and Esc closes the form first.
    window->Button_SettingsClick();
    QCoreApplication::processEvents();
    SettingsMenu* menu = window->settingsMenu();
    ASSERT_TRUE(menu->isVisible());
    menu->activateWindow();
    QApplication::setActiveWindow(menu);
    menu->list()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->keysFree());
    key(menu->list(), Qt::Key_Home);
    EXPECT_EQ(replay().position(), 398);
    key(menu->list(), Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(replay().isOpen());

    if (qEnvironmentVariableIsSet("VODASH_SCREENSHOT_DIR"))
        window->grab().save(qEnvironmentVariable("VODASH_SCREENSHOT_DIR") + "/replay.png");

    // Esc again: the replay ends; the boxes keep its last sample, muted; the strip chases.
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    key(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(replay().isOpen());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(dash().bandLabel()->isVisible());
    EXPECT_EQ(program->Device.Channels[1].Value, 2398);
    int muted = 0;
    for (const auto& e : dash().pages().model().registry(Registry::Texts))
        muted += e && e->muted && isType(e->type, ElementType::CurrentData);
    EXPECT_GT(muted, 0);
    EXPECT_EQ(lamps.animation(), 0); // the idle chase
    // Closed, its keys are the window's again.
    key(window.get(), Qt::Key_Space);
    EXPECT_FALSE(replay().isOpen());
}

// The close button and the play button as the user clicks them; the replay of a recording
// while the oscilloscope shows it moves its diagram along, with the time label.
TEST_F(ReplayWindow, AReplayedDriveRaisesItsAlarmsSilentlyAndLogsNone) {
    start();
    // The battery below 11.50 V for 2 s: the recording holds 0.13 V throughout.
    AlarmDefinition low = AlarmDefinition::forChannel(13);
    low.low = 1150;
    ASSERT_EQ(program->Alarms.set(low), AlarmRefusal::None);
    window->alarms()->definitionsChanged();
    ASSERT_TRUE(dash().replay(writeRecording(400)));
    advance(1000);
    EXPECT_TRUE(window->alarms()->current().empty()) << "not yet held for its delay";
    advance(2000);
    std::vector<AlarmStatus> shown = window->alarms()->current();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].replayed);
    EXPECT_EQ(shown[0].state, AlarmState::ActiveUnacknowledged);
    EXPECT_EQ(shown[0].since.time(), QTime(10, 5, 35)); // the sample's time of day, 2 s in
    EXPECT_FALSE(window->alarms()->sound().wanted()) << "a replay never sounds";
    // A jump begins afresh where it lands: the delay is timed from there.
    key(window.get(), Qt::Key_Space); // pause
    replay().seek(200);
    EXPECT_TRUE(window->alarms()->current().empty());
    replay().close();
    EXPECT_TRUE(window->alarms()->current().empty());
    EXPECT_TRUE(window->alarms()->live().history().empty());
    QDirIterator logs(program->paths().logFolder, {"*alarms.csv"}, QDir::Files,
                      QDirIterator::Subdirectories);
    EXPECT_FALSE(logs.hasNext()) << "replayed alarms are not logged";
}

TEST_F(ReplayWindow, TheButtonsDriveItAndTheDiagramFollows) {
    start();
    const QString path = writeRecording(300);
    OscilloscopeModel& osc = dash().pages().model().oscilloscopes();
    osc.setCurrent(0);
    ASSERT_TRUE(osc.loadRecording(path, nullptr));
    ASSERT_TRUE(replay().replay(path));
    ReplayBar* bar = dash().replayBar();
    bar->playButton()->click();
    EXPECT_FALSE(replay().playing());
    bar->playButton()->click();
    EXPECT_TRUE(replay().playing());
    bar->speedButton()->click(); // 2×
    advance(30000);              // 240 samples on
    const OSC_Record& rec = osc.records()[0];
    EXPECT_EQ(replay().position(), 240);
    EXPECT_EQ(rec.first + rec.meterColumn, 240);
    EXPECT_EQ(rec.meterColumn, rec.Exp - 1); // at the right edge, as a recording's latest
    EXPECT_EQ(rec.timeText, "00:01:00");
    bar->closeButton()->click();
    EXPECT_FALSE(replay().isOpen());
    EXPECT_TRUE(osc.OSC_Shows(0)); // the recording stays shown
}

namespace {

struct ReplayLooks : ReplayWindow, ::testing::WithParamInterface<const char*> {};

} // namespace

// In every style the bar's pictures and texts read against what lies under them.
TEST_P(ReplayLooks, TheBarReadsInEveryStyle) {
    const QString styles = paths().programFolder + "Styles";
    QDir().mkpath(styles);
    for (const QString& f : QDir(VODASH_STYLES_DIR).entryList({"*.style"}))
        QFile::copy(QString(VODASH_STYLES_DIR) + '/' + f, styles + '/' + f);
    QDir().mkpath(paths().userDataFolder);
    IniFile ini;
    ini.writeBool("SET", "Run_App", true);
    ini.writeString("SET", "Language", "English");
    ini.writeString("SET", "Style", GetParam());
    ASSERT_TRUE(ini.save(paths().settingsFile));
    start();
    ASSERT_EQ(program->settings().sts().Style, GetParam());
    ASSERT_TRUE(replay().replay(writeRecording(100)));
    replay().pause();
    QCoreApplication::processEvents();
    ReplayBar* bar = dash().replayBar();
    auto seen = [&](QWidget* w) {
        return window->grab(QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size())).toImage();
    };
    EXPECT_GE(test::textContrast(seen(bar->positionLabel())), kReadableContrast);
    EXPECT_GE(test::textContrast(seen(bar->speedButton())), kReadableContrast);
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        EXPECT_GE(test::textContrast(seen(b)), kReadableContrast) << b->objectName().toStdString();
    if (qEnvironmentVariableIsSet("VODASH_SCREENSHOT_DIR"))
        window->grab().save(qEnvironmentVariable("VODASH_SCREENSHOT_DIR") + "/replay-" +
                            GetParam() + ".png");
}

INSTANTIATE_TEST_SUITE_P(Styles, ReplayLooks,
                         ::testing::Values("Transparent", "Dark", "Light", "Classic"));
