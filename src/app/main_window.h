#pragma once

#include "core/scheduler.h"
#include "session/lifecycle.h"
#include "settings/settings.h"
#include "shell/window_geometry.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QFrame;
class QScrollArea;
class QTabWidget;

namespace vodash {

class AlarmService;
class AlarmViews;
class ReplayAlarms;
class AlarmsForm;
class BusyIndicator;
class Dashboard;
class DataChooser;
class LayoutForms;
class ConfigForm;
class OptimalForm;
class OscForm;
class Recorder;
class PageMenu;
class ConnectionDialog;
class ConnectionForm;
class SelectionForm;
class SideForm;
class LogoWindow;
class MessageOverlay;
class LinkLifecycle;
class LayoutEditor;
class FontForms;
class SettingsMenu;
class AboutWindow;
class DrivesBrowser;
class Program;
class WindowHeader;
class WindowHandles;
struct DisplayPlaces;

// The borderless main window: header with the exchange bar, title and buttons, five tab pages
// and the bottom strip. It assembles the parts; the rules live in the models.
class MainWindow final : public QWidget, public WindowRole {
    Q_OBJECT
public:
    // How long a termination may take before the window closes without waiting further.
    static constexpr int kCloseDeadlineMs = 2500;

    MainWindow(Program& program, QRect workArea);
    ~MainWindow() override;

    void setLogo(LogoWindow* logo) { m_logo = logo; }
    // Connects the window to the device link: Connect button, exchange bar, window order,
    // the link's plain reports.
    void attachLink(LinkLifecycle& link);
    // A few lines on how the run went (debug log category "vodash.summary").
    void reportSummary(LinkLifecycle& link) const;

    // Header buttons.
    void Button_ConnectClick();
    void Button_SettingsClick();
    void Button_MinClick();
    void Button_MaxClick();
    void Button_CloseClick();
    // SIGTERM/SIGINT: the Close button's path; a second request closes at once. A termination
    // is never called off: what cannot be written is left unsaved and said.
    void requestClose();
    // What could not be written when the window closed (empty: everything was).
    const QStringList& notSavedOnClose() const { return m_notSaved; }

    // WindowRole
    void Startup_Finish() override; // stage 1
    void Relayout() override;       // stage 2
    void Side_Form_Fit(int number) override;
    void Selection_Close() override;
    void CloseMainWindow() override;

    void sizeCheck();
    void applyTexts();
    WindowPlace currentPlace() const;
    // What the window returns to from minimised.
    enum class RestoreTo { Normal, Maximised };
    RestoreTo restoreTo() const { return m_restoreTo; }
    bool moving() const;
    bool resizing() const;

    // The header with its buttons, the pages' and the strip's places, and the frame they lie in.
    WindowHeader* header() const { return m_header; }
    const DisplayPlaces& places() const;
    QFrame* panel() const { return m_panel; }
    MessageOverlay* messageOverlay() const { return m_message; }
    // Built when first opened, once a link is attached (null before).
    ConnectionForm* connectionForm();
    SelectionForm* selectionForm() const { return m_selectionForm; }
    ConnectionDialog* connectionDialog() const { return m_connectionDialog.get(); }
    BusyIndicator* busyIndicator() const { return m_busy; }
    Dashboard* dashboard() const { return m_dashboard.get(); }
    LayoutEditor* editor() const { return m_editor.get(); }
    // The file dialog for named layouts, the page menu and the general-data chooser.
    LayoutForms* layoutForms() const { return m_forms.get(); }
    // Opens the page menu ("Arrangement") beside the window.
    void openPageMenu();
    // Opens the general-data chooser beside the window; its choice goes to the action set with
    // `LayoutForms::setChooserChoice`.
    void openChooser();
    PageMenu* pageMenu();
    // The forms the settings menu opens are built when first opened (or asked for): a program
    // whose user never opens them holds none of their widgets. Each takes the program font
    // itself when it opens, and later fonts through the font forms.
    SettingsMenu* settingsMenu();
    AboutWindow* aboutWindow();
    OscForm* oscForm();
    DrivesBrowser* drivesBrowser();
    // The drives browser over the window (the settings menu's row, Ctrl+O).
    void openDrivesBrowser();
    ConfigForm* configForm();
    OptimalForm* optimalForm();
    Recorder* recorder() const { return m_recorder.get(); }
    // The live alarms, what the dashboard shows of them, and their form.
    AlarmService* alarms() const { return m_alarms.get(); }
    AlarmViews* alarmViews() const { return m_alarmViews.get(); }
    AlarmsForm* alarmsForm();
    // A language or style chosen while the program runs: everything on screen takes it.
    void chooseLanguage(const QString& name);
    void chooseStyle(const QString& name);
    void openFontMenu();
    // The font and colour menus (their owner).
    FontForms* fontForms() const { return m_fontForms.get(); }
    DataChooser* chooser();

signals:
    // Start-up has run: the window is shown, the settings and the layout are loaded and fitted,
    // an automatic connection has begun. Once per run.
    void startedUp();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // A report in a box of its own, never modal: a box that blocked would stall the
    // conversation or let its timers run behind it.
    void plainMessage(const QString& text);
    void FormShow();
    // The font and colour menus' owner, what opens the forms built on first use, and the keys.
    void buildFormsAndKeys();
    void closeSettingsMenu();
    void settingsRow(int row);
    void escape();
    void applyStyle();
    void styleNotLoaded();
    void sideFormsFollow();
    void sideFormsClose();
    void restoreWindow();
    void showBusy(bool on);
    void beginClosing();
    void armCloseDeadline();

    Program& m_program;
    QRect m_workArea;
    QFrame* m_panel = nullptr;
    WindowHeader* m_header = nullptr;
    QTabWidget* m_tabs = nullptr;
    std::array<QScrollArea*, 5> m_pageBoxes{};
    QFrame* m_bottom = nullptr;
    MessageOverlay* m_message = nullptr;
    BusyIndicator* m_busy = nullptr;
    LogoWindow* m_logo = nullptr;
    std::unique_ptr<ConnectionDialog> m_connectionDialog;
    std::unique_ptr<Dashboard> m_dashboard;
    std::unique_ptr<LayoutForms> m_forms;   // after the dashboard: its forms show the boxes
    std::unique_ptr<LayoutEditor> m_editor; // goes before the boxes it edits
    std::unique_ptr<FontForms> m_fontForms; // goes before the boxes and the window it restyles
    ConnectionForm* m_connectionForm = nullptr;
    SelectionForm* m_selectionForm = nullptr;
    std::vector<SideForm*> sideForms() const;
    std::unique_ptr<Timer> m_closeDeadline;
    std::unique_ptr<WindowHandles> m_handles; // moving and resizing by the frame
    QRect m_normalPlace; // the window's place and size when neither maximised nor minimised
    LinkLifecycle* m_link = nullptr;
    RestoreTo m_restoreTo = RestoreTo::Normal;
    bool m_shown = false;
    bool m_closing = false;
    bool m_closeRequested = false;
    bool m_saveFailedOnce = false;
    bool m_terminating = false;
    QStringList m_notSaved;
    bool m_styleProblem = false; // the style file could not be used: said once start-up ends
    SettingsMenu* m_settingsMenu = nullptr;
    AboutWindow* m_about = nullptr;
    OscForm* m_oscForm = nullptr;
    DrivesBrowser* m_drivesBrowser = nullptr;
    ConfigForm* m_configForm = nullptr;
    OptimalForm* m_optimalForm = nullptr;
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<AlarmService> m_alarms;
    std::unique_ptr<AlarmViews> m_alarmViews;     // before the boxes it frames
    std::unique_ptr<ReplayAlarms> m_replayAlarms; // before the replay and the alarms it joins
    AlarmsForm* m_alarmsForm = nullptr;
    RoleSlot<WindowRole>::Provision m_provision;
};

} // namespace vodash
