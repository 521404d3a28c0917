// What the user sees in each style: every text keeps its contrast, readings without data flow
// look muted, and the header says how the link stands.

#include "app/main_window.h"
#include "app/window_header.h"
#include "core/manual_scheduler.h"
#include "display/ui/dashboard.h"
#include "display/ui/elements.h"
#include "ecu-sim/ecu_simulator.h"
#include "ecu-sim/loopback_transport.h"
#include "fakes/test_flags.h"
#include "session/lifecycle.h"
#include "session/ui/connection_form.h"
#include "settings/contrast.h"
#include "shell/program.h"
#include "shell/ui/message_overlay.h"
#include "shell/ui/selection_form.h"
#include "shell/ui/settings_menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

#include "gui_support.h"
#include "test_support.h"
#include "text_contrast.h"

#include "list_clicks.h"

#include <gtest/gtest.h>

using namespace vodash;
using vodash::test::textContrast;

namespace {

struct LooksFixture : ::testing::TestWithParam<const char*> {
    QTemporaryDir dir;
    ManualScheduler clock;
    ManualClock wall;
    std::unique_ptr<Program> program;
    std::unique_ptr<sim::EcuSimulator> ecu;
    std::unique_ptr<LinkLifecycle> link;
    std::unique_ptr<MainWindow> window;

    void SetUp() override { startIn(GetParam()); }
    void startIn(const QString& style) {
        guiApp();
        const QString prog = dir.path() + "/opt/Vendor/Prog";
        QDir().mkpath(prog + "/Styles");
        for (const QString& f : QDir(VODASH_STYLES_DIR).entryList({"*.style"}))
            QFile::copy(QString(VODASH_STYLES_DIR) + '/' + f, prog + "/Styles/" + f);
        program = std::make_unique<Program>(clock, wall,
                                            Paths_Init(prog + "/vodash", dir.path() + "/docs"),
                                            [] { return QStringLiteral("en"); });
        program->Settings_Default(QRect(0, 0, 1280, 800));
        program->settings().edit()->Style = style;
        program->settings().edit()->CON_Type = false;
        program->settings().edit()->CON_Port = "ttyNONE";
        window = std::make_unique<MainWindow>(*program, QRect(0, 0, 1280, 800));
        // ttyS0 is a line to the simulated controller.
        ecu = std::make_unique<sim::EcuSimulator>(clock, sim::SimOptions{});
        link = std::make_unique<LinkLifecycle>(
            *program, nullptr,
            SerialPorts{[] { return QStringList{"ttyS0"}; },
                        [this](const QString&) -> std::unique_ptr<Transport> {
                            return std::make_unique<sim::LoopbackTransport>(
                                *ecu, clock, Transport::Kind::Serial);
                        }});
        window->attachLink(*link);
        window->show();
        QCoreApplication::processEvents();
        advance(1000);
    }
    void TearDown() override {
        window.reset();
        link.reset();
    }
    void advance(qint64 ms) {
        clock.advance(ms);
        QCoreApplication::processEvents();
    }
    // What the window shows of a widget, its page brought to the front: the backgrounds of
    // everything under it included.
    QImage seen(QWidget* w) {
        for (QScrollArea* page : window->places().scroll)
            if (page->isAncestorOf(w))
                window->places().tabs->setCurrentWidget(page);
        QCoreApplication::processEvents();
        return window->grab(QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size())).toImage();
    }
    // The oscilloscopes' scales, each as the window shows it.
    std::vector<GenImage*> scales() {
        std::vector<GenImage*> out;
        for (GenImage* img : window->dashboard()->pages().GEN_Images)
            if (img && img->type == int(ElementType::OscScale))
                out.push_back(img);
        return out;
    }
    void expectScalesRead() {
        ASSERT_FALSE(scales().empty());
        for (GenImage* scale : scales()) {
            const QImage picture = seen(scale);
            EXPECT_GE(textContrast(picture), kReadableContrast) << "scale";
        }
    }
    // A header button's tooltip as the pointer resting on it shows it.
    QImage tooltipOf(QWidget* button) {
        const QPoint at(button->width() / 2, button->height() / 2);
        QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
        QCoreApplication::sendEvent(button, &help);
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                return w->grab().toImage();
        return QImage();
    }
};

} // namespace

TEST_P(LooksFixture, EveryTextKeepsItsContrast) {
    EXPECT_GE(textContrast(window->header()->Label_Header->grab().toImage()), kReadableContrast)
        << "header";
    for (QToolButton* b : {window->header()->Button_Connect, window->header()->Button_Close}) {
        const QImage tip = tooltipOf(b);
        ASSERT_FALSE(tip.isNull());
        EXPECT_GE(textContrast(tip), kReadableContrast) << "tooltip";
    }
    expectScalesRead();
    // A caption on the page shown.
    GenText* caption = nullptr;
    for (GenText* t : window->dashboard()->pages().GEN_Texts)
        if (t && t->type == 1 && t->isVisible() && !t->text().isEmpty()) {
            caption = t;
            break;
        }
    ASSERT_NE(caption, nullptr);
    GenBox* box = caption->box;
    EXPECT_GE(textContrast(box->grab(caption->geometry()).toImage()), kReadableContrast)
        << "caption " << caption->text().toStdString();
    // The band.
    window->dashboard()->band().IND_Status(0x20);
    QCoreApplication::processEvents();
    EXPECT_GE(textContrast(window->dashboard()->bandWidget()->grab().toImage()), kReadableContrast)
        << "band";
    // A message: its panel is opaque, so nothing but the panel is behind its text.
    program->MSG_Show(true, MsgKind::ConnectFailed, "MSG_Connect_Failed",
                      program->color(Msg_Warning));
    QCoreApplication::processEvents();
    MessageOverlay* m = window->messageOverlay();
    EXPECT_GE(textContrast(m->label()->grab().toImage()), kReadableContrast) << "message";
    const QImage panel = window->grab(m->geometry()).toImage();
    const QRgb corner = panel.pixel(panel.width() / 2, 4);
    EXPECT_EQ(qAlpha(corner), 255);
    // The connection dialog's rows.
    window->Button_SettingsClick(); // Settings, then its connection row
    test::clickRow(window->settingsMenu()->list(), SettingsMenu::RowConnection);
    advance(100);
    ConnectionForm* form = window->connectionForm();
    ASSERT_TRUE(form->isVisible());
    QListWidget* rows = form->list();
    const QRect first = rows->visualItemRect(rows->item(0));
    EXPECT_GE(textContrast(rows->viewport()->grab(first).toImage()), kReadableContrast)
        << "dialog row";
}

TEST_P(LooksFixture, ReadingsWithoutDataLookMutedAndTheHeaderSaysWhy) {
    DisplayPages& pages = window->dashboard()->pages();
    auto valueTexts = [&] {
        std::vector<GenText*> out;
        for (GenText* t : pages.GEN_Texts)
            if (t && t->type == 3)
                out.push_back(t);
        return out;
    };
    ASSERT_FALSE(valueTexts().empty());
    for (GenText* t : valueTexts())
        EXPECT_TRUE(t->muted());
    TestFlags::of(*program).Link_Active = true;
    window->dashboard()->pages().model().refresher().RefreshValues();
    for (GenText* t : valueTexts())
        EXPECT_FALSE(t->muted());
    TestFlags::of(*program).Link_Active = false;
    window->dashboard()->Link_Reset(); // the line is lost
    for (GenText* t : valueTexts())
        EXPECT_TRUE(t->muted());
    // The header tells the link's state, with the reason for a failed attempt.
    link->Link_Start();
    advance(300);
    EXPECT_TRUE(window->header()->Label_Link->toolTip().contains("ttyNONE is not present"))
        << window->header()->Label_Link->toolTip().toStdString();
    // A disabled Connect button looks it.
    const QIcon icon = window->header()->Button_Connect->icon();
    const QImage on = icon.pixmap(24, QIcon::Normal).toImage();
    const QImage off = icon.pixmap(24, QIcon::Disabled).toImage();
    int alphaOn = 0, alphaOff = 0;
    for (int y = 0; y < on.height(); ++y)
        for (int x = 0; x < on.width(); ++x) {
            alphaOn = std::max(alphaOn, qAlpha(on.pixel(x, y)));
            alphaOff = std::max(alphaOff, qAlpha(off.pixel(x, y)));
        }
    EXPECT_LT(alphaOff * 2, alphaOn);
}

TEST_P(LooksFixture, AStyleChosenWhileConnectedKeepsTheLinkStateAndTheScalesReadable) {
    // Started in a style of the other kind (light against dark), connected, then the style of
    // the case chosen from the settings menu's list.
    const bool light = QString(GetParam()) == "Light" || QString(GetParam()) == "Classic";
    TearDown();
    startIn(light ? "Transparent" : "Light");
    program->settings().edit()->CON_Port = "ttyS0";
    link->Link_Start();
    advance(3000);
    ASSERT_EQ(window->header()->Label_Link->toolTip(), program->lang().Lang_Text("Link_Up"));
    window->Button_SettingsClick();
    test::clickRow(window->settingsMenu()->list(), SettingsMenu::RowStyle);
    for (QAbstractButton* b : window->selectionForm()->buttons()->buttons())
        if (b->text() == GetParam())
            b->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(program->settings().sts().Style, GetParam());
    EXPECT_GE(textContrast(seen(window->header()->Label_Link)), kReadableContrast) << "link state";
    expectScalesRead();
}

// The countdown bar paints what the message panel paints under it itself, so that a step of
// the countdown repaints the bar alone: on screen it must look as a plain bar over the panel
// does, at every step, its corners over the panel's rounded border included. The message comes
// back as it does at every attempt of a connection, the second time painted from what the bar
// kept of the first.
TEST_P(LooksFixture, TheCountdownBarLooksAsABarOverTheMessagePanel) {
    program->MSG_Show(false, MsgKind::ConnectFailed, "No answer", 0xFFFF0000);
    QProgressBar* bar = window->messageOverlay()->bar();
    auto onScreen = [&] {
        QCoreApplication::processEvents();
        const QPoint at = bar->mapTo(window.get(), QPoint());
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), bar->width(), bar->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    std::vector<int> steps; // every third, and the last
    for (int step = 0; step < bar->maximum(); step += 3)
        steps.push_back(step);
    steps.push_back(bar->maximum());
    for (int pass = 0; pass < 2; ++pass)
        for (int step : steps) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << " step " << step);
            program->MSG_Show(false, MsgKind::ConnectFailed, "No answer", 0xFFFF0000);
            advance(100 * step);
            ASSERT_TRUE(bar->isVisible());
            ASSERT_EQ(bar->value(), bar->maximum() - step);
            ASSERT_TRUE(bar->testAttribute(Qt::WA_OpaquePaintEvent)); // a step repaints it alone
            const QImage counting = onScreen();
            QProgressBar plain(bar->parentWidget());
            plain.setObjectName(bar->objectName());
            plain.setTextVisible(false);
            plain.setRange(bar->minimum(), bar->maximum());
            plain.setValue(bar->value());
            plain.setGeometry(bar->geometry());
            plain.show();
            bar->hide();
            const QImage plainBar = onScreen();
            EXPECT_TRUE(plainBar == counting);
            bar->show();
        }
}

// Each value is both the style set in the settings and the caption looked for in the selection
// list. Three tests with four styles make twelve runs.
INSTANTIATE_TEST_SUITE_P(Styles, LooksFixture,
                         ::testing::Values("Transparent", "Dark", "Light", "Classic"));
