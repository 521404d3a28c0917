// The settings menu as the user works it: rows clicked, lists chosen from, keys pressed, and
// what was chosen still there after the program is started again.

#include "alarms/ui/alarms_form.h"
#include "app/main_window.h"
#include "app/window_header.h"
#include "display/ui/dashboard.h"
#include "display/ui/rc_strip_widget.h"
#include "features/ui/optimal_form.h"
#include "layouts/ui/data_chooser.h"
#include "layouts/ui/page_menu.h"
#include "oscilloscope/ui/osc_form.h"
#include "review/ui/drives_browser.h"
#include "session/ui/connection_form.h"
#include "settings/ini_file.h"
#include "settings/ui/style.h"
#include "shell/ui/message_overlay.h"
#include "shell/ui/selection_form.h"
#include "shell/ui/settings_menu.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "installed_window.h"
#include "list_clicks.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {

struct SettingsFixture : test::InstalledWindow {
    void SetUp() override {
        InstalledWindow::SetUp();
        // Installed with its styles and a Russian language file beside it.
        const QString prog = paths().programFolder;
        QDir().mkpath(prog + "Styles");
        for (const QString& f : QDir(VODASH_STYLES_DIR).entryList({"*.style"}))
            QFile::copy(QString(VODASH_STYLES_DIR) + '/' + f, prog + "Styles/" + f);
        QDir().mkpath(prog + "Language");
        QFile lng(prog + "Language/Russian.lng");
        ASSERT_TRUE(lng.open(QIODevice::WriteOnly));
        lng.write(QString::fromUtf8("[LNG]\nSettings=Настройки\nLanguage=Язык\nRPM=Обороты\n"
                                    "Battery_Voltage=Напряжение батареи\nArrangement=Расстановка\n"
                                    "Not_Connect=Нет связи\nClose=Закрыть\nMin=Свернуть\n")
                      .toUtf8());
        lng.close();
    }
    SettingsMenu* menu() { return window->settingsMenu(); }
    SelectionForm* list() { return window->selectionForm(); }
    void openMenu() {
        QTest::mouseClick(window->header()->Button_Settings, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(menu()->isVisible());
    }
    void row(int r) { test::clickRow(menu()->list(), r); }
    // The radio entry of the selection list that reads `text`.
    void choose(const QString& text) {
        for (QAbstractButton* b : list()->buttons()->buttons())
            if (b->text() == text) {
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }
    QString caption(int r) {
        return menu()
            ->list()
            ->itemWidget(menu()->list()->item(r))
            ->findChild<QLabel*>("Caption")
            ->text();
    }
    // The first text of the boxes, as drawn.
    QImage firstBoxText() {
        for (GenText* t : window->dashboard()->pages().GEN_Texts)
            if (t && t->isVisible() && !t->text().isEmpty())
                return t->grab().toImage();
        ADD_FAILURE() << "no box text shown";
        return {};
    }
    QImage closeIcon() { return window->header()->Button_Close->icon().pixmap(16, 16).toImage(); }
    QStringList boxTexts() {
        QStringList out;
        for (GenText* t : window->dashboard()->pages().GEN_Texts)
            if (t)
                out << t->text();
        return out;
    }
};

} // namespace

TEST_F(SettingsFixture, EveryRowOpensWhatItSays) {
    start();
    openMenu();
    ASSERT_EQ(menu()->rowCount(), SettingsMenu::RowCount);
    EXPECT_EQ(caption(SettingsMenu::RowAbout), "About");
    struct Case {
        int row;
        std::function<QWidget*()> opens;
        bool menuStays;
    };
    // (The connection row's dialog comes with the link: the end-to-end tests open it.)
    const Case cases[] = {
        {SettingsMenu::RowLanguage, [&] { return list(); }, true},
        {SettingsMenu::RowStyle, [&] { return list(); }, true},
        {SettingsMenu::RowData, [&] { return window->chooser(); }, false},
        {SettingsMenu::RowArrangement, [&] { return window->pageMenu(); }, false},
        {SettingsMenu::RowOptimalMode, [&] { return window->optimalForm(); }, false},
        {SettingsMenu::RowAlarms, [&] { return window->alarmsForm(); }, false},
        {SettingsMenu::RowConfiguration, [&] { return list(); }, true},
        {SettingsMenu::RowOscilloscope, [&] { return window->oscForm(); }, false},
        {SettingsMenu::RowAbout, [&] { return window->aboutWindow(); }, false},
        {SettingsMenu::RowDrives, [&] { return window->drivesBrowser(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        openMenu();
        row(c.row);
        ASSERT_NE(c.opens(), nullptr);
        EXPECT_TRUE(c.opens()->isVisible());
        EXPECT_EQ(menu()->isVisible(), c.menuStays);
        c.opens()->close();
    }
    openMenu();
    // About without a controller: the software block and the maker's lines.
    row(SettingsMenu::RowAbout);
    const QStringList about = window->aboutWindow()->lines();
    ASSERT_EQ(about.size(), 13);
    EXPECT_EQ(about[2], "Version : 2.11");
    advance(100); // the fit stage
    // Wide enough for its longest line.
    const QFontMetrics fm(programFont(program->settings().sts()));
    int longest = 0;
    for (const QString& line : about)
        longest = std::max(longest, fm.horizontalAdvance(line));
    EXPECT_GE(window->aboutWindow()->width(), longest + 6);
}

TEST_F(SettingsFixture, ALanguageChosenRelabelsTheOpenMenuAndTheBoxesAtOnceAndStays) {
    start();
    const QStringList before = boxTexts();
    ASSERT_TRUE(before.contains("R.P.M."));
    window->openPageMenu(); // another form open meanwhile
    openMenu();
    row(SettingsMenu::RowLanguage);
    ASSERT_EQ(list()->kind(), 1);
    choose("Russian");
    EXPECT_EQ(window->pageMenu()->headerLabel()->text(), "Расстановка");
    EXPECT_EQ(program->settings().sts().Language, "Russian");
    EXPECT_TRUE(menu()->isVisible());
    EXPECT_EQ(menu()->headerLabel()->text(), "Настройки");
    EXPECT_EQ(caption(SettingsMenu::RowLanguage), "Язык");
    // The language list stays open to try another, under a header in the new language; the
    // header buttons' tooltips follow too.
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(list()->headerLabel()->text(), "Язык");
    EXPECT_EQ(window->header()->Button_Close->toolTip(), "Закрыть");
    EXPECT_EQ(window->header()->Button_Min->toolTip(), "Свернуть");
    const QStringList after = boxTexts();
    EXPECT_TRUE(after.contains("Обороты"));
    EXPECT_FALSE(after.contains("R.P.M."));

    closeByButton();
    start();
    EXPECT_EQ(program->settings().sts().Language, "Russian");
    EXPECT_TRUE(boxTexts().contains("Обороты"));
}

TEST_F(SettingsFixture, AStyleChosenRestylesAnOpenFormTheHeaderTheBoxesAndTheSwitchUnitAndStays) {
    start();
    openMenu();
    const QImage menuBefore = menu()->grab().toImage();
    const QImage unitBefore = window->dashboard()->strip()->grab().toImage();
    const QImage iconBefore = closeIcon();
    const QImage boxBefore = firstBoxText();
    row(SettingsMenu::RowStyle);
    ASSERT_EQ(list()->kind(), 2);
    EXPECT_EQ(list()->buttons()->button(0)->text(), "Classic");
    choose("Light");
    EXPECT_EQ(program->settings().sts().Style, "Light");
    QCoreApplication::processEvents();
    EXPECT_NE(menu()->grab().toImage(), menuBefore);
    EXPECT_NE(window->dashboard()->strip()->grab().toImage(), unitBefore);
    // The header's pictures and the boxes' texts are drawn readable on the light ground.
    EXPECT_NE(closeIcon(), iconBefore);
    EXPECT_NE(firstBoxText(), boxBefore);
    EXPECT_EQ(menu()
                  ->list()
                  ->itemWidget(menu()->list()->item(SettingsMenu::RowStyle))
                  ->findChild<QLabel*>("Detail")
                  ->text(),
              "Light");

    closeByButton();
    IniFile ini;
    ASSERT_TRUE(ini.load(paths().settingsFile));
    EXPECT_EQ(ini.readString("SET", "Style", QString()), "Light");
}

// Whoever sets the language or the style, everything on screen follows the settings: no caller
// has to tell the forms, the header and the boxes.
TEST_F(SettingsFixture,
       ALanguageOrStyleSetInTheSettingsByAnyoneReachesTheFormsTheHeaderAndTheBoxes) {
    start();
    window->openPageMenu();
    openMenu();

    program->settings().setLanguage("Russian");
    EXPECT_EQ(window->pageMenu()->headerLabel()->text(), "Расстановка");
    EXPECT_EQ(menu()->headerLabel()->text(), "Настройки");
    EXPECT_EQ(caption(SettingsMenu::RowLanguage), "Язык");
    EXPECT_EQ(window->header()->Button_Close->toolTip(), "Закрыть");
    EXPECT_TRUE(boxTexts().contains("Обороты"));

    const QImage unitBefore = window->dashboard()->strip()->grab().toImage();
    const QImage iconBefore = closeIcon();
    const QImage boxBefore = firstBoxText();
    program->settings().setStyle("Light");
    QCoreApplication::processEvents();
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    EXPECT_NE(window->dashboard()->strip()->grab().toImage(), unitBefore);
    EXPECT_NE(closeIcon(), iconBefore);
    EXPECT_NE(firstBoxText(), boxBefore);
    EXPECT_EQ(menu()
                  ->list()
                  ->itemWidget(menu()->list()->item(SettingsMenu::RowStyle))
                  ->findChild<QLabel*>("Detail")
                  ->text(),
              "Light");
}

TEST_F(SettingsFixture, AStyleFileThatDoesNotParseIsToldOnceAndTheSettingStays) {
    writeSettings();
    IniFile ini;
    ASSERT_TRUE(ini.load(paths().settingsFile));
    ini.writeString("SET", "Style", "Broken");
    ASSERT_TRUE(ini.save(paths().settingsFile));
    QFile broken(paths().programFolder + "Styles/Broken.style");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("QWidget { color: red; \n QLabel {{{ background: ");
    broken.close();
    start();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    ASSERT_TRUE(window->messageOverlay()->isVisible());
    EXPECT_EQ(window->messageOverlay()->label()->text(),
              "The style file could not be read. The classic look is used.");
    EXPECT_EQ(program->settings().sts().Style, "Broken");
}

TEST_F(SettingsFixture, EscClosesTheTopmostFormF11MaximisesAndCtrlQCloses) {
    start();
    openMenu();
    row(SettingsMenu::RowLanguage); // the list opens beside the menu
    // The keys work whichever of the program's windows has the focus.
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(menu()->isVisible());
    QTest::keyClick(menu(), Qt::Key_Escape);
    EXPECT_FALSE(menu()->isVisible());

    // Tab goes through the rows, Return chooses one.
    openMenu();
    QListWidget* rows = menu()->list();
    rows->setCurrentRow(SettingsMenu::RowOscilloscope);
    QTest::keyClick(rows, Qt::Key_Tab);
    EXPECT_EQ(rows->currentRow(), SettingsMenu::RowAbout);
    QTest::keyClick(rows, Qt::Key_Return);
    EXPECT_TRUE(window->aboutWindow()->isVisible());
    QTest::keyClick(window->aboutWindow(), Qt::Key_Escape);
    EXPECT_FALSE(window->aboutWindow()->isVisible());

    window->activateWindow();
    QCoreApplication::processEvents();
    QTest::keyClick(window.get(), Qt::Key_F11);
    EXPECT_TRUE(program->settings().sts().Full_Screen);
    QTest::keyClick(window.get(), Qt::Key_F11);
    EXPECT_FALSE(program->settings().sts().Full_Screen);

    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    advance(1300);
    EXPECT_FALSE(window->isVisible());
}
