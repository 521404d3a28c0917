// The settings menu's rows as the window carries them out: the forms they open, and a language
// or style chosen while the program runs. The choice goes into the settings; every open form,
// the header and the boxes follow the settings' signals and take it at once.

#include "alarms/ui/alarms_form.h"
#include "app/main_window.h"
#include "app/window_header.h"
#include "display/ui/dashboard.h"
#include "editing/ui/layout_editor.h"
#include "features/ui/config_form.h"
#include "features/ui/optimal_form.h"
#include "layouts/file_dialog_model.h"
#include "layouts/ui/data_chooser.h"
#include "layouts/ui/layout_forms.h"
#include "layouts/ui/page_menu.h"
#include "oscilloscope/ui/osc_form.h"
#include "review/ui/drives_browser.h"
#include "session/lifecycle.h"
#include "session/ui/connection_form.h"
#include "settings/ui/style.h"
#include "shell/program.h"
#include "shell/ui/font_forms.h"
#include "shell/ui/font_menu.h"
#include "shell/ui/message_overlay.h"
#include "shell/ui/selection_form.h"
#include "shell/ui/settings_menu.h"

#include <QShortcut>
#include <QTabWidget>

namespace vodash {

void MainWindow::buildFormsAndKeys() {
    m_fontForms = std::make_unique<FontForms>(m_program, *this, *m_dashboard, *m_selectionForm);
    DisplayModel& model = m_dashboard->pages().model();
    connect(&model.oscilloscopes(), &OscilloscopeModel::channelsWanted, this, [this] {
        if (m_selectionForm)
            m_selectionForm->close();
        oscForm()->open(OscForm::ModeChannels);
    });

    // The keys a desktop user expects.
    auto key = [this](const QKeySequence& seq, std::function<void()> run) {
        auto* sc = new QShortcut(seq, this);
        sc->setContext(Qt::ApplicationShortcut);
        connect(sc, &QShortcut::activated, this, std::move(run));
    };
    // A language chosen in the list keeps the list open to try another: its header speaks the
    // new one too.
    connect(&m_program, &Program::textsChanged, this, [this] {
        if (m_selectionForm && m_selectionForm->isVisible() && m_selectionForm->kind() == 1)
            m_selectionForm->setHeader(
                m_program.lang().Lang_Text(SettingsMenu::captionKey(SettingsMenu::RowLanguage)));
    });

    key(QKeySequence(Qt::Key_Escape), [this] { escape(); });
    key(QKeySequence(Qt::Key_F11), [this] { Button_MaxClick(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { Button_CloseClick(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { openDrivesBrowser(); });
}

SettingsMenu* MainWindow::settingsMenu() {
    if (!m_settingsMenu) {
        m_settingsMenu = new SettingsMenu(m_program, this);
        m_settingsMenu->act = [this](int row) { settingsRow(row); };
    }
    return m_settingsMenu;
}

void MainWindow::closeSettingsMenu() {
    if (m_settingsMenu)
        m_settingsMenu->close();
}

AboutWindow* MainWindow::aboutWindow() {
    if (!m_about) {
        m_about = new AboutWindow(m_program, this);
    }
    return m_about;
}

OscForm* MainWindow::oscForm() {
    if (!m_oscForm) {
        m_oscForm = new OscForm(m_program, m_dashboard->pages().model(), *m_selectionForm, this);
        // "Create": the element editor for a new oscilloscope box, the layout editor opened
        // first (it does not open while an oscilloscope records or shows a recording).
        connect(m_oscForm, &OscForm::create, this,
                [this] { m_editor->Chooser_Choice(kOscilloscopeChannel); });
    }
    return m_oscForm;
}

AlarmsForm* MainWindow::alarmsForm() {
    if (!m_alarmsForm) {
        m_alarmsForm = new AlarmsForm(m_program, *m_alarms, this);
    }
    return m_alarmsForm;
}

ConfigForm* MainWindow::configForm() {
    if (!m_configForm) {
        m_configForm = new ConfigForm(m_program, this);
        connect(m_configForm, &ConfigForm::optimalClosed, this, [this] {
            if (m_optimalForm && m_optimalForm->isVisible())
                m_optimalForm->refreshDetails();
        });
        connect(m_configForm, &ConfigForm::gasLevelCaptions, this,
                [this] { m_dashboard->pages().model().refresher().GLS_Captions(); });
    }
    return m_configForm;
}

OptimalForm* MainWindow::optimalForm() {
    if (!m_optimalForm) {
        m_optimalForm = new OptimalForm(m_program, this);
        connect(m_optimalForm, &OptimalForm::editRange, this,
                [this](int channel) { configForm()->open(ConfigForm::PageOptimal, channel); });
        // Closed, the list's ranges are on every range bar.
        connect(m_optimalForm, &OptimalForm::closedRanges, this,
                [this] { m_dashboard->pages().model().refresher().RefreshValues(); });
    }
    return m_optimalForm;
}

DrivesBrowser* MainWindow::drivesBrowser() {
    if (m_drivesBrowser)
        return m_drivesBrowser;
    // What it plays or shows goes to the dashboard, which says why not.
    m_drivesBrowser = new DrivesBrowser(m_program, this);
    connect(m_drivesBrowser, &DrivesBrowser::replayRequested, this,
            [this](const QString& path, qint64 fromSample) {
                if (!m_dashboard->replay(path))
                    return;
                if (fromSample > 0)
                    m_dashboard->pages().model().replay().seek(fromSample);
                m_drivesBrowser->close();
            });
    connect(m_drivesBrowser, &DrivesBrowser::oscilloscopeRequested, this,
            [this](const QString& path) {
                OscilloscopeModel& osc = m_dashboard->pages().model().oscilloscopes();
                // The oscilloscope the file dialog would load into; before any was chosen,
                // the first of the layout.
                if (osc.current() < 0 && !osc.records().empty())
                    osc.setCurrent(0);
                if (osc.current() < 0) {
                    m_program.MSG_Show(
                        false, MsgKind::Error,
                        m_program.lang().Lang_Text(QStringLiteral("DRV_No_Oscilloscope")),
                        m_program.color(Msg_Error));
                    return;
                }
                m_drivesBrowser->close();
                osc.OSC_LoadFile(path);
                // The recording is shown where that oscilloscope is: its page comes to the
                // front (one in the bottom strip is always in sight).
                const BoxItem* box =
                    m_dashboard->pages().model().box(osc.records()[size_t(osc.current())].Box);
                if (box && box->page() >= 1 && box->page() <= m_tabs->count())
                    m_tabs->setCurrentIndex(box->page() - 1);
            });
    return m_drivesBrowser;
}

void MainWindow::Button_SettingsClick() {
    if (m_selectionForm)
        m_selectionForm->close();
    settingsMenu()->open();
}

void MainWindow::openDrivesBrowser() {
    if (m_selectionForm)
        m_selectionForm->close();
    closeSettingsMenu();
    drivesBrowser()->open();
}

void MainWindow::escape() {
    // A question or the file dialog on the window is answered or closed before anything under
    // it; then the form opened last closes first; with none open, Esc ends a replay or leaves
    // the editor.
    if (m_program.messages().MSG_Escape())
        return;
    if (m_forms && m_forms->dialog().isOpen()) {
        m_forms->dialog().DLG_Close();
        return;
    }
    if (m_selectionForm && m_selectionForm->isVisible()) {
        m_selectionForm->close();
        return;
    }
    SideForm* topmost = nullptr;
    for (SideForm* f : sideForms())
        if (f->isVisible() && (!topmost || f->openedAt() > topmost->openedAt()))
            topmost = f;
    if (topmost) {
        topmost->close();
        return;
    }
    if (m_drivesBrowser && m_drivesBrowser->isVisible()) {
        m_drivesBrowser->close();
        return;
    }
    // Then a replay ends, as its close button ends it.
    if (Replay& replay = m_dashboard->pages().model().replay(); replay.isOpen()) {
        replay.close();
        return;
    }
    if (m_editor && m_editor->Editor_IsOpen())
        m_editor->Editor_TopButton(LayoutEditor::TopExit);
}

void MainWindow::settingsRow(int row) {
    if (m_selectionForm)
        m_selectionForm->close();
    Language& lang = m_program.lang();
    const QString caption = lang.Lang_Text(SettingsMenu::captionKey(row));
    switch (row) {
    case SettingsMenu::RowConnection:
        closeSettingsMenu();
        if (ConnectionForm* form = connectionForm())
            form->open();
        break;
    case SettingsMenu::RowLanguage: {
        const QStringList choices = lang.Lang_Choices();
        m_selectionForm->openList(1, caption, choices,
                                  int(choices.indexOf(m_program.settings().sts().Language)),
                                  [this, choices](int, int i) {
                                      if (i >= 0 && i < choices.size())
                                          chooseLanguage(choices[i]);
                                  });
        break;
    }
    case SettingsMenu::RowStyle: {
        const QStringList choices = Style_Names(m_program.paths());
        m_selectionForm->openList(2, caption, choices,
                                  int(choices.indexOf(m_program.settings().sts().Style)),
                                  [this, choices](int, int i) {
                                      if (i >= 0 && i < choices.size())
                                          chooseStyle(choices[i]);
                                  });
        break;
    }
    case SettingsMenu::RowFont:
        closeSettingsMenu();
        openFontMenu();
        break;
    case SettingsMenu::RowData:
        closeSettingsMenu();
        openChooser();
        break;
    case SettingsMenu::RowArrangement:
        closeSettingsMenu();
        openPageMenu();
        break;
    case SettingsMenu::RowOptimalMode:
        closeSettingsMenu();
        optimalForm()->open(caption);
        break;
    case SettingsMenu::RowAlarms:
        closeSettingsMenu();
        alarmsForm()->open(caption);
        break;
    case SettingsMenu::RowConfiguration: {
        // The third entry is the sensor the controller has: the software one unless a
        // connected controller reports a physical one.
        const bool physical =
            m_program.flags().Link_Active && m_program.Device.Config.GLS_Type != 5;
        const QStringList entries{lang.Lang_Text(QStringLiteral("CFG_LOG_file")),
                                  lang.Lang_Text(QStringLiteral("CFG_Fuel_Calc")),
                                  lang.Lang_Text(physical ? QStringLiteral("CFG_PHL_Sensor")
                                                          : QStringLiteral("CFG_SWL_Sensor"))};
        m_selectionForm->openList(7, caption, entries, -1, [this](int, int i) {
            if (i < 0 || i > 2)
                return;
            const bool physical =
                m_program.flags().Link_Active && m_program.Device.Config.GLS_Type != 5;
            int page = i + 1;
            if (page == ConfigForm::PageSoftwareLevel && physical)
                page = ConfigForm::PageGasLevel;
            closeSettingsMenu();
            configForm()->open(page);
        });
        break;
    }
    case SettingsMenu::RowOscilloscope:
        closeSettingsMenu();
        oscForm()->open(OscForm::ModeMenu);
        break;
    case SettingsMenu::RowAbout:
        closeSettingsMenu();
        aboutWindow()->open(caption);
        break;
    case SettingsMenu::RowDrives:
        openDrivesBrowser();
        break;
    default:
        break;
    }
}

void MainWindow::chooseLanguage(const QString& name) {
    m_program.settings().setLanguage(name);
}

void MainWindow::chooseStyle(const QString& name) {
    m_program.settings().setStyle(name);
}

void MainWindow::applyStyle() {
    // The window's own part of a new style: its style book, its pictures and the link's state
    // written in a colour readable on the new background. The boxes and the forms follow the
    // style themselves.
    if (Style_Load(m_program.settings().sts(), m_program.paths()) == StyleLoad::Unreadable)
        styleNotLoaded();
    m_header->applyStyle();
}

void MainWindow::styleNotLoaded() {
    m_styleProblem = false;
    m_program.MSG_Show(true, MsgKind::Error, QStringLiteral("MSG_Style_Not_Loaded"),
                       m_program.color(Msg_Error));
}

void MainWindow::openFontMenu() {
    if (m_selectionForm)
        m_selectionForm->close();
    m_fontForms->fontMenu()->open();
}

} // namespace vodash
