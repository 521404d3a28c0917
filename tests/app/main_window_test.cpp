#include "app/main_window.h"
#include "app/window_header.h"
#include "core/manual_scheduler.h"
#include "display/ui/dashboard.h"
#include "editing/ui/layout_editor.h"
#include "fakes/recording_roles.h"
#include "session/lifecycle.h"
#include "session/ui/connection_form.h"
#include "settings/ini_file.h"
#include "shell/program.h"
#include "shell/ui/message_overlay.h"
#include "shell/ui/selection_form.h"
#include "shell/ui/settings_menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

#include "gui_support.h"
#include "test_support.h"

#include "list_clicks.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {

// A main window on virtual time, with its own user data folder.
struct WindowFixture : ::testing::Test {
    // Declared in this order so that the window is destroyed before its program, and both before
    // the clocks and the folder they use.
    QTemporaryDir dir;
    ManualScheduler clock;
    ManualClock wall;
    std::unique_ptr<Program> program;
    std::unique_ptr<MainWindow> window;
    QRect work{0, 0, 1280, 800};

    void SetUp() override { guiApp(); }

    // The callback runs after the defaults and before the window is built, so the window opens
    // with the changed settings. A test that starts more than once must first reset the window and
    // then the program, because the assignment below destroys the previous program. The folder
    // stays the same, so files left by an earlier run are still there.
    void start(std::function<void(Program&)> before = {}) {
        program = std::make_unique<Program>(
            clock, wall, Paths_Init(dir.path() + "/opt/Vendor/Prog/vodash", dir.path() + "/docs"),
            [] { return QStringLiteral("en"); });
        program->Settings_Default(work);
        if (before)
            before(*program);
        window = std::make_unique<MainWindow>(*program, work);
        window->show();
        QCoreApplication::processEvents();
    }
    // The clock fires the timers that are due; the event pass then delivers the paints, moves and
    // layouts they caused.
    void advance(qint64 ms) {
        clock.advance(ms);
        QCoreApplication::processEvents();
    }
    // A failed load is not reported here. Callers pass a fallback such as -1 or an empty text that
    // differs from the value they expect, so a missing file shows up as a failed comparison.
    IniFile savedSettings() {
        IniFile ini;
        ini.load(program->paths().settingsFile);
        return ini;
    }
};

// Counts the paints a widget receives (or the events of another type).
class PaintCounter final : public QObject {
public:
    PaintCounter(QWidget* widget, int& paints, QEvent::Type type = QEvent::Paint)
        : m_paints(paints), m_type(type) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == m_type)
            ++m_paints;
        return false;
    }

private:
    int& m_paints;
    QEvent::Type m_type;
};

} // namespace

TEST_F(WindowFixture, StartsCentredWithHeaderTabsAndStripThenFinishesAfterOneSecond) {
    start();
    EXPECT_EQ(window->geometry(), QRect(240, 100, 800, 600));
    EXPECT_EQ(window->header()->Label_Header->text(), "vodash v 2.11 2021.06.10");
    EXPECT_EQ(window->places().tabs->count(), 5);
    EXPECT_EQ(window->places().tabs->tabText(4), "5");
    EXPECT_EQ(window->header()->ProgressBar_Connect->maximum(), 10);
    EXPECT_FALSE(window->header()->Button_Settings->isEnabled());
    EXPECT_TRUE(program->busy());
    EXPECT_FALSE(program->flags().Program_Running);

    advance(999);
    EXPECT_FALSE(program->flags().Program_Running);
    advance(1);
    EXPECT_TRUE(program->flags().Program_Running);
    EXPECT_TRUE(window->header()->Button_Settings->isEnabled());
    EXPECT_FALSE(program->busy());
    EXPECT_TRUE(window->places().tabs->tabBar()->isVisible());
    EXPECT_EQ(window->places().tabs->currentIndex(), 1); // Page_Index default
    // At this size the whole title shows, in the program font the header was given.
    QLabel* title = window->header()->Label_Header;
    EXPECT_GE(title->contentsRect().width(), title->fontMetrics().horizontalAdvance(title->text()))
        << title->font().toString().toStdString();
}

TEST_F(WindowFixture, CloseShowsTheClosingMessageThenWritesSettings) {
    start([](Program& p) { p.settings().edit()->Page_Index = 3; });
    advance(1000);
    window->places().tabs->setCurrentIndex(3); // the first start's fit showed page 2
    window->move(30, 40);
    window->Button_CloseClick();
    advance(100);
    ASSERT_TRUE(window->messageOverlay()->isVisible());
    EXPECT_EQ(window->messageOverlay()->label()->text(), "The program closes");
    EXPECT_FALSE(QFileInfo::exists(program->paths().settingsFile));
    advance(1100);
    EXPECT_FALSE(window->isVisible());
    const IniFile ini = savedSettings();
    EXPECT_EQ(ini.readString("SET", "Run_App", ""), "1");
    EXPECT_EQ(ini.readInteger("SET", "Page_Index", -1), 3);
    EXPECT_EQ(ini.readInteger("GEN", "Pos_X", -1), 30);
    EXPECT_EQ(ini.readInteger("GEN", "Pos_Y", -1), 40);
}

TEST_F(WindowFixture, MaximiseTwiceReturnsToTheNormalSizeAndClearsFullScreen) {
    start();
    advance(1000);
    const QRect normal = window->geometry();
    window->Button_MaxClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(program->settings().sts().Full_Screen);
    EXPECT_EQ(window->restoreTo(), MainWindow::RestoreTo::Maximised);
    window->Button_MaxClick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(program->settings().sts().Full_Screen);
    EXPECT_EQ(window->restoreTo(), MainWindow::RestoreTo::Normal);
    EXPECT_EQ(window->geometry().size(), normal.size());
    window->close();
    EXPECT_EQ(savedSettings().readString("SET", "Full_Screen", ""), "0");
}

TEST_F(WindowFixture, MinimisedTheSwitchUnitsChaseWaitsAndGoesOnWhenShownAgain) {
    start();
    advance(1000);
    RcLamps& lamps = window->dashboard()->lamps();
    ASSERT_EQ(lamps.animation(), 0); // the idle chase, with no link
    window->Button_MinClick();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(lamps.paused());
    // A copy of the pattern at the moment of minimising, to compare with after a full second
    // hidden and again once shown.
    const LampPattern hidden = lamps.lamps();
    advance(1000);
    EXPECT_EQ(lamps.lamps(), hidden);
    window->showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(lamps.paused());
    // Less than the hidden second, yet enough for at least one step of the chase, so the
    // standstill before it was the pause and not a slow animation.
    advance(100);
    EXPECT_NE(lamps.lamps(), hidden);
}

TEST_F(WindowFixture, SavedFullScreenOpensMaximisedAndKeepsItsNormalPlace) {
    start([](Program& p) {
        p.settings().edit()->Full_Screen = true;
        p.settings().edit()->GEN_Pos_X = 100;
        p.settings().edit()->GEN_Pos_Y = 50;
        p.settings().edit()->GEN_Width = 700;
        p.settings().edit()->GEN_Height = 500;
    });
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->restoreTo(), MainWindow::RestoreTo::Maximised);
    const WindowPlace kept = window->currentPlace();
    EXPECT_EQ(QRect(kept.left, kept.top, kept.width, kept.height), QRect(100, 50, 700, 500));
    // Un-maximising returns there.
    window->header()->Button_Max->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->geometry(), QRect(100, 50, 700, 500));
}

// Closed on a large screen, opened on a smaller one: the whole window, its header, strip and
// band, is on the screen, and un-maximising keeps it there.
TEST_F(WindowFixture, APlaceSavedOnALargerScreenOpensInsideTheSmallerOne) {
    work = QRect(0, 0, 640, 480); // smaller than the test screen too
    for (bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        start([maximised](Program& p) {
            p.settings().edit()->Full_Screen = maximised;
            p.settings().edit()->GEN_Pos_X = 500;
            p.settings().edit()->GEN_Pos_Y = 300;
            p.settings().edit()->GEN_Width = 1280;
            p.settings().edit()->GEN_Height = 800;
        });
        const WindowPlace kept = window->currentPlace();
        EXPECT_EQ(QRect(kept.left, kept.top, kept.width, kept.height), work);
        if (maximised) {
            window->header()->Button_Max->click();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(window->geometry(), work);
        window.reset();
        program.reset();
    }
}

TEST_F(WindowFixture, TooSmallSavedSizeIsRaisedToTheMinimum) {
    start([](Program& p) {
        p.settings().edit()->GEN_Width = 120;
        p.settings().edit()->GEN_Height = 50;
        p.settings().edit()->GEN_Pos_X = 0;
        p.settings().edit()->GEN_Pos_Y = 5;
    });
    EXPECT_EQ(window->geometry(), QRect(0, 5, 300, 200));
}

TEST_F(WindowFixture, ChangingTabsKeepsPageIndexCurrent) {
    start();
    advance(1000);
    window->places().tabs->setCurrentIndex(4);
    EXPECT_EQ(program->settings().sts().Page_Index, 4);
}

TEST_F(WindowFixture, FailedSettingsWriteKeepsTheWindowOpenOnceAndSaysSo) {
    start();
    advance(1000);
    // A folder where the settings file should be: the save cannot succeed.
    QDir().mkpath(program->paths().settingsFile);
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(program->messages().MSG_Kind(), MsgKind::Error);
    EXPECT_EQ(program->messages().text(), "Cannot save file !");
    // The second close meets the same failed write but is let through, so a folder that cannot be
    // written does not trap the user in the program.
    window->close();
    EXPECT_FALSE(window->isVisible());
}

// A settings or a layout file that cannot be written: the user's Close is held once, with the
// message, and a second Close goes through saying what was left unsaved; a termination from the
// system is never held.
TEST_F(WindowFixture, WhatCannotBeWrittenHoldsTheUsersCloseOnceButNeverATermination) {
    struct Case {
        bool settings; // the settings file blocked, else the layout file
        bool terminated;
    };
    // Both files are tried with both ways of closing: the user's Close needs two clicks, the
    // termination one request.
    for (const Case c :
         {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << (c.settings ? "settings" : "layout")
                                        << (c.terminated ? ", terminated" : ", Close"));
        start();
        advance(1000);
        const QString path =
            c.settings ? program->paths().settingsFile : program->paths().layoutFile;
        // A round before this one may have written the file, and mkpath cannot make a folder where
        // a file stands.
        QFile::remove(path);
        QDir().mkpath(path); // a folder where the file must go: the save cannot succeed
        if (c.terminated) {
            window->requestClose();
            // No second request is made: the window has to be gone after this one, with the failed
            // write noted and not asked about.
            advance(3000);
        } else {
            window->Button_CloseClick();
            // Longer than the closing message lasts, so a window still visible now was held by the
            // failed write and not by the message.
            advance(1300);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(program->messages().text(), "Cannot save file !");
            window->Button_CloseClick();
            advance(1300);
        }
        EXPECT_FALSE(window->isVisible());
        // Exactly one entry: the file that was not blocked was written, even though the other one
        // failed.
        ASSERT_EQ(window->notSavedOnClose().size(), 1);
        EXPECT_TRUE(window->notSavedOnClose().front().startsWith(c.settings ? "the settings"
                                                                            : "the layout"))
            << window->notSavedOnClose().front().toStdString();
        window.reset();
        program.reset();
        // The blocking folder is cleared away, so that the next round fails on its own file alone.
        QDir(path).removeRecursively();
    }
}

TEST_F(WindowFixture, MessageOverlayIsCentredInFrontWithItsButtons) {
    start();
    advance(1000);
    program->MSG_Show(true, MsgKind::SaveBeforeDefault, "MSG_GEN_Save_Location",
                      program->color(Msg_Warning));
    QCoreApplication::processEvents();
    MessageOverlay* m = window->messageOverlay();
    ASSERT_TRUE(m->isVisible());
    // The panel has a fixed width in this window and is centred across it. This kind of message
    // asks a question, so it has two buttons and no progress bar.
    EXPECT_EQ(m->width(), 300);
    EXPECT_EQ(m->geometry().center().x(), window->rect().center().x());
    EXPECT_EQ(m->button(0)->text(), "Yes");
    EXPECT_EQ(m->button(1)->text(), "No");
    EXPECT_FALSE(m->bar()->isVisible());
}

namespace {
// Delivers a left press at a screen position straight to the widget, with the local position
// worked out from it. No release follows, so a move or resize that began is still under way when
// the test looks.
void pressAt(QWidget* target, const QPoint& global) {
    QMouseEvent press(QEvent::MouseButtonPress, target->mapFromGlobal(QPointF(global)),
                      QPointF(global), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}
} // namespace

TEST_F(WindowFixture, EdgesResizeOnlyANormalWindowWithTheEditorClosed) {
    start();
    advance(1000);
    const QPoint rightEdge =
        window->frameGeometry().topLeft() + QPoint(window->frameGeometry().width() - 2, 200);
    window->editor()->Editor_Open();
    pressAt(window->panel(), rightEdge);
    EXPECT_FALSE(window->resizing());
    window->editor()->Editor_Close();
    pressAt(window->panel(), rightEdge);
    EXPECT_TRUE(
        window->resizing()); // no window-system resize offscreen: the program follows the pointer
}

TEST_F(WindowFixture, HeaderDoesNotMoveAMaximisedWindow) {
    start([](Program& p) { p.settings().edit()->Full_Screen = true; });
    advance(1000);
    pressAt(window->header(), window->header()->mapToGlobal(QPoint(100, 20)));
    EXPECT_FALSE(window->moving());
}

TEST_F(WindowFixture, ProgramFontReachesTheWindowTextsWhenReady) {
    // Over the default style, which has a look of its own for the header.
    QDir().mkpath(dir.path() + "/opt/Vendor/Prog/Styles");
    QFile::copy(VODASH_STYLES_DIR "/Transparent.style",
                dir.path() + "/opt/Vendor/Prog/Styles/Transparent.style");
    start([](Program& p) {
        p.settings().edit()->FNT_Size = 24;
        p.settings().edit()->FNT_Style = FontItalic;
        p.settings().edit()->FNT_Color = 0xFFFFFF00;
    });
    EXPECT_NE(window->header()->Label_Header->font().pointSize(), 24);
    advance(1000);
    EXPECT_EQ(window->header()->Label_Header->font().pointSize(), 24);
    EXPECT_TRUE(window->header()->Label_Header->font().italic());
    EXPECT_EQ(window->header()->Label_Header->palette().color(QPalette::WindowText),
              QColor(Qt::yellow));
}

TEST_F(WindowFixture, TextsFollowTheLanguageFile) {
    const QString langDir = dir.path() + "/opt/Vendor/Prog/Language";
    QDir().mkpath(langDir);
    QFile f(langDir + "/Deutsch.lng");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[LNG]\nSettings=Einstellungen\nYes=Ja\n");
    f.close();
    start([](Program& p) {
        p.settings().edit()->Run_App = true;
        p.settings().edit()->Language = "Deutsch";
    });
    EXPECT_EQ(window->header()->Button_Settings->toolTip(), "Einstellungen");
    EXPECT_EQ(window->header()->Button_Close->toolTip(), "Close");
    program->MSG_Show(true, MsgKind::ClearLayout, "MSG_GEN_Cleaning", program->color(Msg_Warning));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->messageOverlay()->button(0)->text(), "Ja");
    EXPECT_EQ(window->messageOverlay()->button(1)->text(), "No");
}

TEST_F(WindowFixture, SettingsThenConnectionOpensTheConnectionDialogBesideTheWindow) {
    start([](Program& p) {
        p.settings().edit()->CON_Type = false;
        p.settings().edit()->CON_Port = "ttyS7";
    });
    LinkLifecycle link(*program, nullptr,
                       SerialPorts{[] {
                                       return QStringList{"ttyS0", "ttyS7"};
                                   },
                                   [](const QString&) { return std::unique_ptr<Transport>(); }});
    window->attachLink(link);
    advance(1000);
    window->Button_SettingsClick(); // Settings, then its connection row
    test::clickRow(window->settingsMenu()->list(), SettingsMenu::RowConnection);
    advance(100); // the fit stage
    ConnectionForm* form = window->connectionForm();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->frameGeometry().right(), window->frameGeometry().right());
    EXPECT_EQ(form->y(), window->y());
    EXPECT_GE(form->width(), 312);
    EXPECT_LE(form->height(), window->height());
    EXPECT_EQ(form->list()->count(), 5);
    EXPECT_TRUE(form->list()->item(3)->isHidden()); // no Bluetooth here
    // The port row opens the selection list with the configured port chosen.
    emit form->rowClicked(2);
    SelectionForm* sel = window->selectionForm();
    ASSERT_TRUE(sel->isVisible());
    ASSERT_EQ(sel->buttons()->buttons().size(), 2);
    EXPECT_TRUE(sel->buttons()->button(1)->isChecked());
    QDir().mkpath(dir.path() + "/shots");
    form->grab().save(dir.path() + "/shots/connection.png");
    // However the window moves (here as the window system's own move would), the forms follow.
    window->move(window->pos() + QPoint(37, 21));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->frameGeometry().right(), window->frameGeometry().right());
    EXPECT_EQ(form->y(), window->y());
}

TEST_F(WindowFixture, ATallMessageKeepsItsButtonInsideThePanel) {
    start();
    advance(1000);
    // A low, narrow window, so that the long text wraps to many lines and competes with the button
    // for height.
    window->resize(400, 300);
    QCoreApplication::processEvents();
    // The port error with its remedy, the longest text the program shows.
    program->MSG_Show(false, MsgKind::Error,
                      "COM port error\n/dev/ttyUSB0: permission denied. Add your user to the group "
                      "that owns the device (usually \"dialout\": sudo usermod -aG dialout $USER) "
                      "and log in again.",
                      0xFFFF0000);
    QCoreApplication::processEvents();
    MessageOverlay* m = window->messageOverlay();
    QPushButton* ok = m->button(0);
    ASSERT_TRUE(ok->isVisible());
    // The button's geometry is relative to the panel, so it is held against the panel's own
    // rectangle from 0,0; the panel's is relative to the window.
    EXPECT_TRUE(QRect(QPoint(0, 0), m->size()).contains(ok->geometry()));
    EXPECT_TRUE(window->rect().contains(m->geometry()));
    // The text must end above the button, or its last lines would be covered.
    EXPECT_LE(m->label()->geometry().bottom(), ok->geometry().top());
    ok->click();
    advance(200);
    EXPECT_FALSE(program->messages().visible()); // it could be dismissed
}

// Automatic connection to a port that is not there tries again every few seconds for as long
// as the program runs: each attempt shows its messages and the header says how it went, but
// what stays the same is not painted again, and a step of the countdown paints the bar alone,
// at once.
TEST_F(WindowFixture, RetriesOfAMissingPortRepaintOnlyWhatChanges) {
    start([](Program& p) {
        auto e = p.settings().edit();
        e->CON_Type = false;
        e->CON_Port = "ttyNONE";
        e->CON_Auto = true;
    });
    LinkLifecycle link(*program, nullptr,
                       SerialPorts{[] { return QStringList(); },
                                   [](const QString&) { return std::unique_ptr<Transport>(); }});
    window->attachLink(link);
    for (int i = 0; i < 40; ++i) // started up; the first attempt and its message are over
        advance(100);
    QLabel* band = window->dashboard()->bandLabel();
    ASSERT_EQ(band->text(), "No connect");
    QProgressBar* countdown = window->messageOverlay()->bar();
    int bandPaints = 0, barPaints = 0, windowPaints = 0, laterPaints = 0;
    PaintCounter bandCounter(band, bandPaints);
    PaintCounter barCounter(countdown, barPaints);
    PaintCounter windowCounter(window.get(), windowPaints);
    // A paint asked for later wakes the event loop once more.
    PaintCounter laterCounter(window.get(), laterPaints, QEvent::UpdateRequest);
    int steps = 0, stepsPaintedAtOnce = 0, stepsPaintingMore = 0, stepsWakingTwice = 0;
    int attempts = 0;
    for (int i = 0; i < 100; ++i) { // ten seconds: four attempts
        const MsgKind kind = program->messages().MSG_Kind();
        const int value = countdown->value();
        const int bar = barPaints, rest = windowPaints;
        clock.advance(100);
        const int later = laterPaints; // a paint at once is asked for at once
        const bool step = kind == MsgKind::ConnectFailed &&
                          program->messages().MSG_Kind() == kind && countdown->value() == value - 1;
        if (kind != MsgKind::Connecting && program->messages().MSG_Kind() == MsgKind::Connecting)
            ++attempts;
        if (step) {
            ++steps;
            stepsPaintedAtOnce += barPaints == bar + 1;
            stepsPaintingMore += windowPaints != rest;
        }
        QCoreApplication::processEvents();
        if (step)
            stepsWakingTwice += laterPaints != later;
    }
    EXPECT_EQ(attempts, 4);
    EXPECT_EQ(band->text(), "No connect");
    EXPECT_EQ(bandPaints, 0) << "the same band painted again at every attempt";
    EXPECT_GE(steps, 4 * 9);
    EXPECT_EQ(stepsPaintedAtOnce, steps);
    EXPECT_EQ(stepsWakingTwice, 0) << "a step waits for the next turn of the event loop";
    EXPECT_EQ(stepsPaintingMore, 0) << "a step repaints what lies under the bar";
    EXPECT_TRUE(window->header()->Label_Link->toolTip().contains("ttyNONE is not present"));
}

TEST_F(WindowFixture, ExchangeBarIsPaintedWithTheWindowAndOnlyWhenItsValueChanges) {
    start();
    LinkLifecycle link(*program, nullptr,
                       SerialPorts{[] { return QStringList(); },
                                   [](const QString&) { return std::unique_ptr<Transport>(); }});
    window->attachLink(link);
    advance(1000);
    QProgressBar* bar = window->header()->ProgressBar_Connect;
    ASSERT_TRUE(bar->isVisible());
    int paints = 0, headerPaints = 0, windowPaints = 0;
    PaintCounter counter(bar, paints);
    link.Exchange_Progress(10); // an answer is taken
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(paints, 0) << "painted at once, in the middle of the exchange";
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 1);
    link.Exchange_Progress(10);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 1) << "painted again with nothing changed";
    // Twice for every request: the bar paints itself over its picture of the header, and
    // neither the header nor the window under it is painted again.
    PaintCounter headerCounter(window->header(), headerPaints);
    PaintCounter windowCounter(window.get(), windowPaints);
    link.Exchange_Progress(0); // the next request, and its answer before the window is painted
    link.Exchange_Progress(10);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 2);
    for (int i = 0; i < 3; ++i) {
        link.Exchange_Progress(0);
        QCoreApplication::processEvents();
        link.Exchange_Progress(10);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(paints, 8);
    EXPECT_EQ(headerPaints, 0);
    EXPECT_EQ(windowPaints, 0);
}
