// The configuration form's pages and the optimal-mode list, opened from the settings menu and
// worked through their controls: the settings they change, what they queue for the controller,
// and the boxes that follow.

#include "app/main_window.h"
#include "display/ui/dashboard.h"
#include "editing/ui/editor_widgets.h"
#include "fakes/test_flags.h"
#include "features/ui/config_form.h"
#include "features/ui/optimal_form.h"
#include "shell/ui/selection_form.h"
#include "shell/ui/settings_menu.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "installed_window.h"
#include "list_clicks.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {

struct ConfigFixture : test::InstalledWindow {
    ConfigForm* form() { return window->configForm(); }
    SelectionForm* sel() { return window->selectionForm(); }
    // Settings → Configuration → the entry of the list (shown sorted) with this text.
    void openPage(const QString& entry) {
        window->Button_SettingsClick();
        test::clickRow(window->settingsMenu()->list(), SettingsMenu::RowConfiguration);
        ASSERT_TRUE(sel()->isVisible());
        ASSERT_EQ(sel()->kind(), 7);
        int row = -1;
        for (int r = 0; r < sel()->list()->count(); ++r)
            if (sel()->list()->item(r)->text() == entry)
                row = r;
        ASSERT_GE(row, 0) << entry.toStdString();
        test::clickRow(sel()->list(), row);
        advance(200);
        ASSERT_TRUE(form()->isVisible());
    }
    static QString caption(QAbstractButton* b) {
        auto* w = dynamic_cast<WrapButton*>(b);
        return w ? w->caption() : b->text();
    }
    void setSpin(QDoubleSpinBox* s, double v) {
        ASSERT_NE(s, nullptr);
        s->setValue(v); // as the arrows or typing would
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(ConfigFixture, TheRecorderAndCalculatorPagesChangeTheirSettings) {
    start();
    openPage("Setting LOG file");
    EXPECT_EQ(form()->page(), ConfigForm::PageLog);
    EXPECT_EQ(form()->headerLabel()->text(), "Setting LOG file");
    ASSERT_NE(form()->switchControl(), nullptr);
    EXPECT_FALSE(program->settings().sts().LOG_Active);
    form()->switchControl()->click();
    EXPECT_TRUE(program->settings().sts().LOG_Active);
    EXPECT_EQ(form()->label(0)->text(), "Writing to file [Turned on]");
    setSpin(form()->spin(0), 7);
    EXPECT_EQ(program->settings().sts().LOG_Frequency, 7);
    EXPECT_EQ(form()->spin(0)->maximum(), 60);

    // The calculator: the settings in their units, the state text without a link.
    openPage("Fuel consumption calculator");
    EXPECT_EQ(form()->page(), ConfigForm::PageFuel);
    EXPECT_DOUBLE_EQ(form()->spin(0)->value(), program->settings().sts().FCC_Consump / 10.0);
    setSpin(form()->spin(0), 8.5);
    EXPECT_EQ(program->settings().sts().FCC_Consump, 85);
    setSpin(form()->spin(3), 1.15);
    EXPECT_EQ(program->settings().sts().FCC_CostD, 115);
    EXPECT_EQ(caption(form()->button(0)), "Fuel consumption calculator status not defined.");
    const auto queued = program->events().entries().size();
    form()->button(0)->click(); // nothing without a link
    EXPECT_EQ(program->events().entries().size(), queued);
    form()->close();
}

TEST_F(ConfigFixture, TheSoftwareLevelSensorPageWritesTheReferenceAndAsksForTheConfiguration) {
    start();
    openPage("Software level sensor"); // no link: always the software sensor
    EXPECT_EQ(form()->page(), ConfigForm::PageSoftwareLevel);
    EXPECT_EQ(caption(form()->button(3)), "Set ?"); // not installed
    setSpin(form()->spin(0), 100.0);
    EXPECT_EQ(program->Device.Config.SWL_Etalon, 5365);
    form()->button(2)->click(); // Set
    EXPECT_EQ(program->Device.WR_Address, 94);
    EXPECT_EQ(program->Device.WR_Data1, 5365 >> 8);
    EXPECT_EQ(program->Device.WR_Data2, 5365 & 0xFF);
    const auto& events = program->events().entries();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const EventQueue::Entry& e) {
        return e.stage == quint8(Stage::ReadConfiguration);
    }));
    form()->button(3)->click(); // installs the sensor
    EXPECT_EQ(program->Device.Config.GLS_Type, 5);
    EXPECT_EQ(program->Device.WR_Address, 93);
    EXPECT_EQ(program->Device.WR_Data1, 5);
    form()->close();
}

TEST_F(ConfigFixture, TheGasLevelPageSwitchesTheBoxesToBarAndStepsTheSensitivity) {
    start();
    TestFlags::of(*program).Link_Active = true; // a controller with a physical sensor
    program->Device.Config.GLS_Type = 3;
    openPage("Gas level sensor");
    EXPECT_EQ(form()->page(), ConfigForm::PageGasLevel);
    TestFlags::of(*program).Link_Active = false;
    ASSERT_NE(form()->radio(0), nullptr);
    form()->radio(0)->click();
    EXPECT_TRUE(program->settings().sts().GLS_Dim);
    EXPECT_EQ(program->Device.Channels[15].Max, 200);
    bool barCaption = false;
    for (GenText* t : window->dashboard()->pages().GEN_Texts)
        barCaption = barCaption || (t && t->channel == 15 && t->text().endsWith(", Bar"));
    EXPECT_TRUE(barCaption);
    setSpin(form()->spin(0), 1.71);
    EXPECT_EQ(program->settings().sts().GLS_BarVolt, 171);
    program->settings().edit()->GLS_Sensitiv = 4;
    form()->button(0)->click(); // Change: after the last, the first
    EXPECT_EQ(program->settings().sts().GLS_Sensitiv, 0);
    EXPECT_EQ(form()->label(4)->text(), "Minimal");
    form()->close();
}

TEST_F(ConfigFixture, AnOptimalRangeEditedShowsInTheListAndOnTheBarsAndStays) {
    start();
    window->Button_SettingsClick();
    test::clickRow(window->settingsMenu()->list(), SettingsMenu::RowOptimalMode);
    OptimalForm* list = window->optimalForm();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->rowCount(), 14);
    auto detail = [&](int row) {
        QWidget* w = list->list()->itemWidget(list->list()->item(row));
        return w->findChild<QLabel*>("Detail")->text();
    };
    EXPECT_EQ(detail(0), "Min: 1000; Max: 2000");
    test::clickRow(list->list(), 0);
    advance(200);
    ASSERT_TRUE(form()->isVisible());
    EXPECT_EQ(form()->page(), ConfigForm::PageOptimal);
    QDoubleSpinBox* lo = form()->spin(0);
    QDoubleSpinBox* hi = form()->spin(1);
    EXPECT_EQ(lo->maximum(), 1900); // the minimum stays a step below the maximum
    setSpin(hi, 2500);
    EXPECT_EQ(program->settings().sts().OMR_Max[1], 2500);
    EXPECT_EQ(lo->maximum(), 2400);
    setSpin(lo, 5000); // held at its limit
    EXPECT_EQ(program->settings().sts().OMR_Min[1], 2400);
    form()->close();
    EXPECT_EQ(detail(0), "Min: 2400; Max: 2500");
    // A throttle range widened to 4.90 V: closing the list refreshes the boxes, and a
    // throttle of 4.70 V is inside the range on the pages' range bars.
    test::clickRow(list->list(), 1);
    advance(200);
    ASSERT_EQ(form()->channel(), 2);
    // Its minimum never reaches its maximum: with the maximum at 2.60 V it stops at 2.50 V.
    setSpin(form()->spin(1), 2.6);
    setSpin(form()->spin(0), 2.6);
    EXPECT_EQ(program->settings().sts().OMR_Min[2], 250);
    EXPECT_DOUBLE_EQ(form()->spin(0)->value(), 2.5);
    setSpin(form()->spin(1), 4.9);
    EXPECT_EQ(program->settings().sts().OMR_Max[2], 490);
    form()->close();
    TestFlags::of(*program).Link_Active = true;
    program->Device.Channels[2].Value = 470;
    list->close();
    int bars = 0;
    int inside = 0;
    for (const auto& e : window->dashboard()->pages().model().registry(Registry::Images))
        if (e && e->channel == 2)
            if (const auto* scene = std::get_if<RangeScene>(&e->scene); scene && scene->bar) {
                ++bars;
                inside += scene->bar->inside;
            }
    EXPECT_GT(bars, 0);
    EXPECT_EQ(inside, bars);
    TestFlags::of(*program).Link_Active = false;
    closeByButton();
    open();
    EXPECT_EQ(program->settings().sts().OMR_Min[1], 2400);
    EXPECT_EQ(program->settings().sts().OMR_Max[1], 2500);
    EXPECT_EQ(program->settings().sts().OMR_Max[2], 490);
}

// Typed values count once committed, and one that is refused changes nothing stored; the
// refusal is said in the form, where the user types, not behind it.
TEST_F(ConfigFixture, AValueTypedOutsideItsRangeIsRefusedWithTheRangeAndNothingIsStored) {
    start();
    openPage("Setting LOG file");
    QDoubleSpinBox* rate = form()->spin(0);
    setSpin(rate, 5);
    rate->setFocus();
    rate->selectAll();
    QTest::keyClicks(rate, "1");
    EXPECT_EQ(program->settings().sts().LOG_Frequency, 5); // not yet: 12 is on its way
    QTest::keyClicks(rate, "2");
    QTest::keyClick(rate, Qt::Key_Enter);
    EXPECT_EQ(program->settings().sts().LOG_Frequency, 12);
    EXPECT_EQ(form()->refusalText(), "");

    rate->selectAll();
    QTest::keyClicks(rate, "99");
    QCoreApplication::processEvents();
    QTest::keyClick(rate, Qt::Key_Enter);
    EXPECT_EQ(program->settings().sts().LOG_Frequency, 12); // neither 9 nor 99
    EXPECT_EQ(rate->text(), "12");
    EXPECT_EQ(form()->refusalText(), "The value is not taken. Allowed: 1 … 60");
    QWidget* said = form()->refusalLabel();
    EXPECT_TRUE(said->isVisible());
    EXPECT_TRUE(form()->rect().contains(QRect(said->mapTo(form(), QPoint(0, 0)), said->size())));

    // The fuel consumption: 2000 typed into a field that holds at most 99.9 keeps what was there.
    openPage("Fuel consumption calculator");
    QDoubleSpinBox* consumption = form()->spin(0);
    const qint32 before = program->settings().sts().FCC_Consump;
    consumption->setFocus();
    consumption->selectAll();
    QTest::keyClicks(consumption, "2000");
    QCoreApplication::processEvents();
    QTest::keyClick(consumption, Qt::Key_Enter);
    EXPECT_EQ(program->settings().sts().FCC_Consump, before);
    EXPECT_TRUE(form()->refusalText().startsWith("The value is not taken. Allowed: "));
    // The next value taken clears the refusal.
    setSpin(consumption, 9.5);
    EXPECT_EQ(program->settings().sts().FCC_Consump, 95);
    EXPECT_EQ(form()->refusalText(), "");
    form()->close();
}

// Choosing how the gas level is shown leaves exactly one choice marked.
TEST_F(ConfigFixture, TheGasLevelPageMarksOneChoiceAtATime) {
    start();
    TestFlags::of(*program).Link_Active = true; // a controller with a physical sensor
    program->Device.Config.GLS_Type = 3;
    openPage("Gas level sensor");
    TestFlags::of(*program).Link_Active = false;
    QRadioButton* inBar = form()->radio(0);
    QRadioButton* inPercent = form()->radio(1);
    ASSERT_TRUE(inBar && inPercent);
    QTest::mouseClick(inBar, Qt::LeftButton);
    EXPECT_TRUE(inBar->isChecked());
    EXPECT_FALSE(inPercent->isChecked());
    EXPECT_TRUE(program->settings().sts().GLS_Dim);
    QTest::mouseClick(inPercent, Qt::LeftButton);
    EXPECT_FALSE(inBar->isChecked());
    EXPECT_TRUE(inPercent->isChecked());
    EXPECT_FALSE(program->settings().sts().GLS_Dim);
    form()->close();
}
