// What the header's buttons do, and the texts of the forms that are open when the language
// changes.
#include "app/main_window.h"
#include "app/window_header.h"
#include "layouts/ui/data_chooser.h"
#include "layouts/ui/layout_forms.h"
#include "layouts/ui/page_menu.h"
#include "session/ui/connection_form.h"
#include "shell/program.h"
#include "shell/ui/busy_indicator.h"
#include "shell/ui/settings_menu.h"

namespace vodash {

void MainWindow::applyTexts() {
    Language& lang = m_program.lang();
    m_header->applyTexts();
    // The forms that are open take the new texts too.
    if (m_settingsMenu && m_settingsMenu->isVisible())
        m_settingsMenu->refresh();
    if (PageMenu* menu = m_forms->builtPageMenu(); menu && menu->isVisible())
        menu->open();
    if (DataChooser* chooser = m_forms->builtChooser(); chooser && chooser->isVisible())
        chooser->open();
    if (m_connectionForm && m_connectionForm->isVisible())
        m_connectionForm->open();
    if (m_about && m_about->isVisible())
        m_about->open(lang.Lang_Text(SettingsMenu::captionKey(SettingsMenu::RowAbout)));
}

void MainWindow::Button_ConnectClick() {
    m_program.use(m_program.Roles.session, [](SessionRole& s) { s.Link_Start(); });
}

void MainWindow::Button_MinClick() {
    if (!(windowState() & Qt::WindowMinimized)) {
        showMinimized();
        return;
    }
    // Coming back from minimised follows m_restoreTo, which Button_MaxClick() sets, so a window
    // maximised by that button returns maximised.
    if (m_restoreTo == RestoreTo::Maximised)
        showMaximized();
    else
        showNormal();
}

void MainWindow::Button_MaxClick() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        m_program.settings().edit()->Full_Screen = false;
        m_header->setMaxLook(false);
        showNormal();
        m_restoreTo = RestoreTo::Normal;
    } else {
        m_program.settings().edit()->Full_Screen = true;
        m_header->setMaxLook(true);
        showMaximized();
        m_restoreTo = RestoreTo::Maximised;
    }
    m_program.Event_Add(Stage::Relayout, 100);
}

// Repeated calls with the same value do nothing: a second "on" finds m_busy set, and a second
// "off" finds it null.
void MainWindow::showBusy(bool on) {
    if (on && !m_busy) {
        m_busy = new BusyIndicator(m_program.scheduler(), this);
        m_busy->show();
    } else if (!on && m_busy) {
        m_busy->hide();
        // Deletion waits for the event loop, so the indicator is hidden first. The pointer is
        // cleared at once, so that resizeEvent() does not place the old indicator and the next
        // "on" makes a new one.
        m_busy->deleteLater();
        m_busy = nullptr;
    }
}

} // namespace vodash
