// The side forms beside the main window: sizing to their rows and the connection dialog's
// search as the user sees it.
#include "app/main_window.h"
#include "app/window_header.h"
#include "core/manual_scheduler.h"
#include "ecu-sim/loopback_transport.h"
#include "fakes/fake_bluetooth.h"
#include "session/connection_dialog.h"
#include "session/lifecycle.h"
#include "session/ui/connection_form.h"
#include "shell/program.h"
#include "shell/ui/message_overlay.h"
#include "shell/ui/selection_form.h"
#include "shell/ui/settings_menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "gui_support.h"
#include "test_support.h"

#include "list_clicks.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vodash;
using namespace vodash::test;

namespace {

// A main window on virtual time with a link whose Bluetooth is the fake and whose serial ports
// are the test's.
struct SideForms : ::testing::Test {
    // Declared first and so destroyed last: the members below that use paths in this folder are
    // gone by then.
    QTemporaryDir dir;
    // The one virtual clock given to the program, the simulator, the fake Bluetooth and the serial
    // lines. Nothing on it moves until advance() is called, so the long waits in the tests take no
    // real time.
    ManualScheduler clock;
    ManualClock wall;
    std::unique_ptr<Program> program;
    std::unique_ptr<sim::EcuSimulator> ecu;
    // Not owned: the link takes the object in start(). Null when a test starts without Bluetooth,
    // and not to be used after the link is gone.
    FakeBluetooth* bt = nullptr;
    std::unique_ptr<LinkLifecycle> link;
    std::unique_ptr<MainWindow> window;
    QStringList ports{"ttyS0", "ttyUSB0"};
    // When set, the serial ports are these USB adapters, each a line to the simulator.
    QList<SerialPortEntry> adapters;
    // Not owned; QPointer turns null once the line is deleted, which the tests check before they
    // break the line.
    QPointer<sim::LoopbackTransport> line; // the serial line the link opened last

    void SetUp() override { guiApp(); }
    void TearDown() override {
        // The window was attached to the link, so it goes first; the link in turn was built on the
        // program, which outlives both.
        window.reset();
        link.reset();
    }

    // style: a style sheet the user's style file holds, if any.
    void start(bool bluetooth, const QString& style = {}) {
        program = std::make_unique<Program>(
            clock, wall, Paths_Init(dir.path() + "/opt/Vendor/Prog/vodash", dir.path() + "/docs"),
            [] { return QStringLiteral("en"); });
        program->Settings_Default(QRect(0, 0, 1280, 800));
        if (!style.isEmpty()) {
            QDir().mkpath(program->paths().stylesFolder);
            QFile f(program->paths().stylesFolder + "/User.style");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(style.toUtf8());
            program->settings().edit()->Style = "User";
        }
        ecu = std::make_unique<sim::EcuSimulator>(clock, sim::SimOptions{});
        std::unique_ptr<FakeBluetooth> stack;
        if (bluetooth) {
            stack = std::make_unique<FakeBluetooth>(*ecu, clock);
            bt = stack.get();
        }
        SerialPorts serial{[this] { return ports; },
                           [](const QString&) { return std::unique_ptr<Transport>(); }};
        if (!adapters.isEmpty())
            serial = SerialPorts{[this] {
                                     QStringList names;
                                     for (const SerialPortEntry& e : adapters)
                                         names << e.name;
                                     return names;
                                 },
                                 [this](const QString&) -> std::unique_ptr<Transport> {
                                     auto t = std::make_unique<sim::LoopbackTransport>(
                                         *ecu, clock, Transport::Kind::Serial);
                                     line = t.get();
                                     return t;
                                 },
                                 {},
                                 [this] { return adapters; }};
        link = std::make_unique<LinkLifecycle>(*program, std::move(stack), serial);
        window = std::make_unique<MainWindow>(*program, QRect(0, 0, 1280, 800));
        window->attachLink(*link);
        window->show();
        advance(1000); // start-up
    }
    void advance(qint64 ms) {
        clock.advance(ms);
        QCoreApplication::processEvents();
    }
    ConnectionForm* openConnectionForm() {
        window->Button_SettingsClick(); // Settings, then its connection row
        test::clickRow(window->settingsMenu()->list(), SettingsMenu::RowConnection);
        advance(100); // the fit stage
        return window->connectionForm();
    }
    // What the list's rows need and what the list shows of them.
    static int rowsHeight(const QListWidget* list) {
        int h = 0;
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isHidden())
                h += list->visualItemRect(list->item(i)).height();
        return h;
    }
    static void expectAllRowsShow(const QListWidget* list) {
        EXPECT_GE(list->viewport()->height(), rowsHeight(list));
        EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    }
};

} // namespace

TEST_F(SideForms, AStyleWithAWidePanelBorderStillShowsEveryRow) {
    // The rows' fit allows one pixel a row for frames; a user's style may take more.
    start(true, "QFrame#Panel { border: 4px solid #2080e0; }");
    ConnectionForm* form = openConnectionForm();
    // With five rows the allowance is 5 pixels, while a 4-pixel border at top and bottom takes 8,
    // so a fit that counted only the allowance would cut into the last row.
    ASSERT_EQ(form->list()->count(), 5);
    expectAllRowsShow(form->list());
}

TEST_F(SideForms, AFormCutByALowMainWindowMakesRoomForItsScrollBar) {
    start(true);
    ConnectionForm* form = openConnectionForm();
    expectAllRowsShow(form->list());
    const int roomyWidth = form->width();
    form->close();
    window->resize(window->width(), 200);
    advance(200);
    form = openConnectionForm();
    EXPECT_EQ(form->height(), window->height());
    EXPECT_TRUE(form->list()->verticalScrollBar()->isVisible());
    // The bar's width is added to the form rather than taken from the rows.
    EXPECT_EQ(form->width(), roomyWidth + form->list()->verticalScrollBar()->sizeHint().width());
}

TEST_F(SideForms, SearchShowsItsIndicatorAndTheFormGrowsWithTheDevicesFound) {
    QFile dark(VODASH_STYLES_DIR "/Dark.style");
    ASSERT_TRUE(dark.open(QIODevice::ReadOnly));
    start(true, QString::fromUtf8(dark.readAll()));
    ConnectionForm* form = openConnectionForm();
    // Looked up at each call, so the answer holds even if the indicator is made or replaced when
    // the list is refilled; indicatorShows counts a missing one as not showing.
    auto indicator = [form] {
        return form->findChild<QWidget*>(QStringLiteral("AniIndicator_CON_Scan"));
    };
    auto indicatorShows = [&] { return indicator() && indicator()->isVisible(); };
    EXPECT_FALSE(indicatorShows());
    const int before = form->height();

    bt->inRange = {{"66:77:88:99:AA:01", "Truck 1"},
                   {"66:77:88:99:AA:02", "Truck 2"},
                   {"66:77:88:99:AA:03", "Truck 3"}};
    // Row 4 is the last of the five rows the dialog has with Bluetooth. The signal is emitted
    // directly in place of a click.
    emit form->rowClicked(4);
    advance(100); // the search starts
    EXPECT_TRUE(indicatorShows());
    advance(200); // the devices are listed and the form fitted to them
    // The five rows there from the start and the three devices found: 5 + 3 = 8.
    ASSERT_EQ(form->list()->count(), 8);
    EXPECT_GT(form->height(), before);
    expectAllRowsShow(form->list());
    ASSERT_TRUE(indicatorShows());
    EXPECT_LE(indicator()->geometry().right(), form->list()->viewport()->width())
        << "the indicator sits at the scan row's right end";

    advance(20000);
    EXPECT_FALSE(indicatorShows());
    EXPECT_EQ(form->list()->count(), 8);
}

TEST_F(SideForms, TheBandSaysWhenTheLinkFollowedItsAdapterToANewName) {
    const AdapterIdentity ftdi{0x0403, 0x6001, "A1"};
    adapters = {{"ttyUSB0", "FT232R USB UART", ftdi}};
    start(false);
    program->settings().edit()->CON_Type = false;
    program->settings().edit()->CON_Port = "ttyUSB0";
    program->settings().edit()->CON_Auto = true;
    link->Link_Start();
    advance(3000);
    const QString up = program->lang().Lang_Text("Link_Up");
    ASSERT_EQ(window->header()->Label_Link->toolTip(), up);
    // Unplugged, and back under another name.
    adapters = {{"ttyUSB2", "FT232R USB UART", ftdi}};
    ASSERT_TRUE(line);
    line->setDisconnected(true);
    advance(30000);
    EXPECT_EQ(window->header()->Label_Link->toolTip(),
              up + ": the adapter of ttyUSB0 is now on ttyUSB2");
    // The port list names the adapter where it is now and the chosen port as not present.
    ConnectionForm* form = openConnectionForm();
    ASSERT_TRUE(form->isVisible());
    emit form->rowClicked(ConnectionDialog::RowPort);
    SelectionForm* sel = window->selectionForm();
    ASSERT_TRUE(sel->isVisible());
    QStringList shown;
    for (QAbstractButton* b : sel->buttons()->buttons())
        shown << b->text();
    EXPECT_EQ(shown, QStringList({"ttyUSB2 (FT232R USB UART)", "ttyUSB0 (not present)"}));
    EXPECT_TRUE(sel->buttons()->buttons().last()->isChecked());
}

TEST_F(SideForms, WhileTheAdapterIsAwayTheBoxesStayUncoveredAndTheHeaderSaysWhy) {
    const AdapterIdentity ftdi{0x0403, 0x6001, "A1"};
    adapters = {{"ttyUSB0", "FT232R USB UART", ftdi}};
    start(false);
    program->settings().edit()->CON_Type = false;
    program->settings().edit()->CON_Port = "ttyUSB0";
    program->settings().edit()->CON_Auto = true;
    link->Link_Start();
    advance(3000);
    ASSERT_TRUE(program->flags().Link_Active);
    adapters.clear(); // unplugged for a minute
    ASSERT_TRUE(line);
    line->setDisconnected(true);
    advance(3000); // "Connection interrupted" has come and gone
    int covered = 0;
    for (int i = 0; i < 120; ++i) {
        advance(500);
        covered += window->messageOverlay()->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(covered, 0) << "a message covered the boxes while the link was retried";
    EXPECT_EQ(window->header()->Label_Link->toolTip(),
              program->lang().Lang_Text("Not_Connect") + ": ttyUSB0 is not present");
    // The header says as much of it as fits its room, and all of it once there is room again.
    QLabel* state = window->header()->Label_Link;
    auto resizeTo = [&](int width) {
        window->resize(width, window->height());
        QCoreApplication::processEvents();
        ASSERT_EQ(window->width(), width);
        EXPECT_LE(state->fontMetrics().horizontalAdvance(state->text()), state->width()) << width;
    };
    resizeTo(1200);
    EXPECT_EQ(state->text(), state->toolTip());
    // Half of the text's room taken away: the label is given the rest.
    const int whole = state->fontMetrics().horizontalAdvance(state->toolTip());
    resizeTo(1200 - (state->width() - whole) - whole / 2);
    EXPECT_TRUE(state->text().endsWith(QChar(0x2026))) << state->text().toStdString();
    EXPECT_GT(state->text().size(), 3);
    // Another language chosen meanwhile: the reason already given is said in it too.
    QDir().mkpath(program->paths().languageFolder);
    ASSERT_TRUE(QFile::copy(VODASH_LANGUAGE_DIR "/Russian.lng",
                            program->paths().languageFolder + "/Russian.lng"));
    window->Button_SettingsClick();
    test::clickRow(window->settingsMenu()->list(), SettingsMenu::RowLanguage);
    for (QAbstractButton* b : window->selectionForm()->buttons()->buttons())
        if (b->text() == "Russian")
            b->click();
    ASSERT_EQ(program->settings().sts().Language, "Russian");
    EXPECT_EQ(window->header()->Label_Link->toolTip(),
              program->lang().Lang_Text("Not_Connect") +
                  QString::fromUtf8(": ttyUSB0 отсутствует"));
    adapters = {{"ttyUSB0", "FT232R USB UART", ftdi}};
    advance(3000);
    EXPECT_TRUE(program->flags().Link_Active);
    EXPECT_EQ(window->header()->Label_Link->toolTip(), program->lang().Lang_Text("Link_Up"));
}

TEST_F(SideForms, ThePortListTakesAnyPathTyped) {
    start(false);
    ConnectionForm* form = openConnectionForm();
    ASSERT_TRUE(form->isVisible());
    emit form->rowClicked(ConnectionDialog::RowPort);
    SelectionForm* sel = window->selectionForm();
    ASSERT_TRUE(sel->isVisible());
    QLineEdit* box = sel->typedBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    QTest::keyClicks(box, "/dev/ttyACM7");
    QTest::keyClick(box, Qt::Key_Return);
    advance(200);
    EXPECT_FALSE(program->settings().sts().CON_Type);
    EXPECT_EQ(program->settings().sts().CON_Port, "/dev/ttyACM7");
    EXPECT_FALSE(sel->isVisible());
    EXPECT_EQ(link->failureReason(), "/dev/ttyACM7 is not present") << "an attempt was made";
}

TEST_F(SideForms, AFormOpenedWithTheMouseTakesTheKeyboardAndMarksItsRow) {
    // In the default style.
    QFile sheet(QString(VODASH_STYLES_DIR) + "/Transparent.style");
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    start(false, QString::fromUtf8(sheet.readAll()));
    QTest::mouseClick(window->header()->Button_Settings, Qt::LeftButton);
    QCoreApplication::processEvents();
    SettingsMenu* menu = window->settingsMenu();
    ASSERT_TRUE(menu->isVisible());
    QListWidget* rows = menu->list();
    EXPECT_EQ(QApplication::focusWidget(), rows);
    ASSERT_EQ(rows->currentRow(), 0);
    // The row that has the keyboard looks it: row 0 changes when the mark moves on.
    auto look = [&](int row) {
        return rows->viewport()->grab(rows->visualItemRect(rows->item(row))).toImage();
    };
    const QImage marked = look(0);
    QTest::keyClick(rows, Qt::Key_Tab);
    EXPECT_EQ(rows->currentRow(), 1);
    EXPECT_NE(look(0), marked);
    // A form opened from a row by the mouse takes the keyboard in turn.
    test::clickRow(rows, SettingsMenu::RowConnection);
    advance(100);
    ConnectionForm* form = window->connectionForm();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->list());
    EXPECT_GE(form->list()->currentRow(), 0);
}
