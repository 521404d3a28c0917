// The configuration form's controller pages in the real window against the simulator over a
// pseudo-terminal: the calculator configured through its button, and the software level
// sensor taken through its states by the page's buttons.
#include "editing/ui/editor_widgets.h"
#include "features/ui/config_form.h"
#include "live_window.h"
#include "shell/ui/selection_form.h"
#include "shell/ui/settings_menu.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

using namespace vodash;
using test::runUntil;

namespace {

void clickRow(QListWidget* list, const QString& text) {
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->text() == text) {
            list->scrollToItem(list->item(r));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(r)).center());
            return;
        }
    ADD_FAILURE() << "no row " << text.toStdString();
}

struct FeaturesE2E : ::testing::Test, test::LiveWindow {
    void connect(const QStringList& simOptions) {
        ASSERT_TRUE(startSimulator(QStringList{"--full-speed"} + simOptions));
        makeProgram();
        ASSERT_TRUE(showConnected());
        test::runFor(1500); // the connected message goes
    }
    // Settings → Configuration → the entry with this text.
    ConfigForm* openPage(const QString& entry) {
        window->Button_SettingsClick();
        QListWidget* menu = window->settingsMenu()->list();
        QTest::mouseClick(
            menu->viewport(), Qt::LeftButton, {},
            menu->visualItemRect(menu->item(SettingsMenu::RowConfiguration)).center());
        clickRow(window->selectionForm()->list(), entry);
        runUntil([&] { return window->configForm()->isVisible(); }, 2000);
        return window->configForm();
    }
    static QString caption(QAbstractButton* b) { return static_cast<WrapButton*>(b)->caption(); }
};

} // namespace

TEST_F(FeaturesE2E, TheCalculatorIsConfiguredThroughItsButton) {
    connect({});
    ConfigForm* form = openPage("Fuel consumption calculator");
    ASSERT_TRUE(form->isVisible());
    ASSERT_EQ(form->page(), ConfigForm::PageFuel);
    ASSERT_EQ(caption(form->button(0)), "Fuel consumption calculator not configured. Customize?");
    form->button(0)->click();
    EXPECT_TRUE(runUntil(
        [&] { return caption(form->button(0)) == "Fuel consumption calculator configured"; },
        20000))
        << caption(form->button(0)).toStdString();
    EXPECT_TRUE(program->Device.Config.CNP_Fuel_Calc);
}

TEST_F(FeaturesE2E, TheSoftwareLevelSensorGoesThroughItsStatesByThePagesButtons) {
    connect({"--level-sensor-type", "5"});
    ConfigForm* form = openPage("Software level sensor");
    ASSERT_TRUE(form->isVisible());
    ASSERT_EQ(form->page(), ConfigForm::PageSoftwareLevel);
    ASSERT_TRUE(runUntil([&] { return program->Device.GLS_State == 16; }, 5000))
        << int(program->Device.GLS_State);
    ASSERT_NE(form->label(3), nullptr) << "the page was closed under the test";
    EXPECT_EQ(form->label(3)->text(), "Waiting for reference measurement to start");
    for (const int next : {32, 64, 128}) {
        SCOPED_TRACE(next);
        form->button(3)->click(); // Switch mode
        ASSERT_TRUE(runUntil([&] { return program->Device.GLS_State == next; }, 10000))
            << int(program->Device.GLS_State);
    }
    EXPECT_EQ(form->label(3)->text().toInt(), program->Device.Channels[15].Value);

    // A reference of 100 h set on the page is what the controller keeps: forgotten here, it
    // comes back with the configuration read after the write.
    QDoubleSpinBox* reference = form->spin(0);
    reference->setValue(100.0);
    ASSERT_EQ(program->Device.Config.SWL_Etalon, 5365);
    form->button(2)->click(); // Set
    test::runFor(500);
    program->Device.Config.SWL_Etalon = 0;
    EXPECT_TRUE(runUntil([&] { return program->Device.Config.SWL_Etalon == 5365; }, 8000))
        << program->Device.Config.SWL_Etalon;
}
