#include "app/main_window.h"
#include "display/marker_dropper.h"

#include "alarms/alarm_texts.h"
#include "alarms/ui/alarm_service.h"
#include "alarms/ui/alarm_views.h"
#include "alarms/ui/replay_alarms.h"
#include "app/logo_window.h"
#include "app/window_handles.h"
#include "app/window_header.h"
#include "data/channels.h"
#include "display/ui/bar_value.h"
#include "display/ui/dashboard.h"
#include "display/ui/rc_strip_widget.h"
#include "editing/ui/layout_editor.h"
#include "features/ui/config_form.h"
#include "layouts/file_dialog_model.h"
#include "layouts/ui/data_chooser.h"
#include "layouts/ui/layout_forms.h"
#include "layouts/ui/page_menu.h"
#include "recording/recorder.h"
#include "review/ui/drives_browser.h"
#include "session/connection_dialog.h"
#include "session/lifecycle.h"
#include "session/ui/connection_form.h"
#include "settings/contrast.h"
#include "settings/ui/style.h"
#include "shell/program.h"
#include "shell/ui/busy_indicator.h"
#include "shell/ui/font_forms.h"
#include "shell/ui/header_icons.h"
#include "shell/ui/message_overlay.h"
#include "shell/ui/selection_form.h"
#include "shell/ui/settings_menu.h"
#include "shell/version.h"
#include "shell/window_geometry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

// Both categories start at warning level, so the info lines written by reportSummary appear only
// when a logging rule turns vodash.summary on.
Q_LOGGING_CATEGORY(lcWindow, "vodash.app.window", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSummary, "vodash.summary", QtWarningMsg)

namespace vodash {

MainWindow::MainWindow(Program& program, QRect workArea)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_program(program),
      m_workArea(workArea) {
    setObjectName(QStringLiteral("Form_GEN"));
    setWindowTitle(QStringLiteral("VO"));
    setMinimumSize(kMinWindowWidth, kMinWindowHeight);
    resize(619, 561);
    setMouseTracking(true);
    // A new style's book is loaded before anything else follows the style: connected first,
    // it is told first.
    connect(&program.settings(), &SettingsStore::styleChanged, this, &MainWindow::applyStyle);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel"));
    m_panel->setMouseTracking(true);
    outer->addWidget(m_panel);
    auto* body = new QVBoxLayout(m_panel);
    body->setContentsMargins(4, 4, 4, 4);
    body->setSpacing(0);

    m_header = new WindowHeader(program, m_panel);
    body->addWidget(m_header);

    m_tabs = new QTabWidget(m_panel);
    m_tabs->setObjectName(QStringLiteral("TabControl"));
    m_tabs->setMouseTracking(true);
    for (int i = 0; i < 5; ++i) {
        auto* box = new QScrollArea;
        box->setObjectName(QStringLiteral("VertScrollBox%1").arg(i + 1));
        box->setWidgetResizable(true);
        box->setFrameShape(QFrame::NoFrame);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("Page%1").arg(i + 1));
        page->setContentsMargins(2, 2, 2, 2);
        page->setMouseTracking(true);
        box->setWidget(page);
        box->viewport()->setMouseTracking(true);
        m_pageBoxes[size_t(i)] = box;
        m_tabs->addTab(box, QString::number(i + 1));
    }
    m_tabs->tabBar()->hide(); // shown once start-up has finished
    body->addWidget(m_tabs, 1);

    m_bottom = new QFrame(m_panel);
    m_bottom->setObjectName(QStringLiteral("Panel_Bottom"));
    m_bottom->setFixedHeight(44);
    m_bottom->setContentsMargins(2, 2, 2, 2);
    body->addWidget(m_bottom);

    m_handles =
        std::make_unique<WindowHandles>(*this, *m_panel, *m_header, program.scheduler(), [this] {
            return !m_program.editorOpen() && !m_program.settings().sts().Full_Screen &&
                   windowState() == Qt::WindowNoState;
        });
    connect(m_handles.get(), &WindowHandles::stepped, this, &MainWindow::sizeCheck);
    connect(m_handles.get(), &WindowHandles::resizeEnded, this,
            [this] { m_program.Event_Add(Stage::Relayout, 100); });
    // The edges show their cursor wherever the pointer comes near them, over the pages too.
    for (QObject* o : std::initializer_list<QObject*>{m_panel, m_tabs, m_header, this})
        o->installEventFilter(m_handles.get());
    for (QScrollArea* box : m_pageBoxes)
        box->viewport()->installEventFilter(m_handles.get());

    connect(m_header->Button_Connect, &QToolButton::clicked, this,
            &MainWindow::Button_ConnectClick);
    connect(m_header->Button_Settings, &QToolButton::clicked, this,
            &MainWindow::Button_SettingsClick);
    connect(m_header->Button_Min, &QToolButton::clicked, this, &MainWindow::Button_MinClick);
    connect(m_header->Button_Max, &QToolButton::clicked, this, &MainWindow::Button_MaxClick);
    connect(m_header->Button_Close, &QToolButton::clicked, this, &MainWindow::Button_CloseClick);
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { m_program.settings().edit()->Page_Index = index; });

    DisplayPlaces places;
    places.tabs = m_tabs;
    places.bottom = m_bottom;
    places.scroll = m_pageBoxes;
    m_dashboard = std::make_unique<Dashboard>(program, places, body);
    // The editor's toolbar lies where the header is: the header's room stays while it hides.
    QSizePolicy headerPolicy = m_header->sizePolicy();
    headerPolicy.setRetainSizeWhenHidden(true);
    m_header->setSizePolicy(headerPolicy);
    // The file dialog's name box takes the keys the editor would take.
    m_editor = std::make_unique<LayoutEditor>(program, *m_dashboard, m_panel, m_header, [this] {
        return m_forms && m_forms->dialog().isOpen();
    });

    m_forms = std::make_unique<LayoutForms>(
        program, m_dashboard->pages().model(), this,
        [this](int page) {
            return page == 0 ? m_program.lang().Lang_Text(QStringLiteral("Bottom_Strip"))
                             : m_tabs->tabText(page - 1);
        },
        // Only an open configuration form shows the bar.
        [this] {
            if (m_configForm)
                m_configForm->OMR_DrawBar();
        });
    for (auto change : {&FileDialogModel::opened, &FileDialogModel::closed})
        connect(&m_forms->dialog(), change, m_editor.get(), &LayoutEditor::updateKeys);
    connect(m_editor.get(), &LayoutEditor::chooserWanted, this, &MainWindow::openChooser);
    connect(m_editor.get(), &LayoutEditor::pageMenuWanted, this, &MainWindow::openPageMenu);
    m_forms->setChooserChoice([this](int row) { m_editor->Chooser_Choice(row); });
    // The one selection list every form uses.
    m_selectionForm = new SelectionForm(program, this);
    connect(m_editor.get(), &LayoutEditor::colorWanted, this,
            [this](const QString& header, Argb current, std::function<void(Argb)> chosen) {
                m_selectionForm->openColors(
                    16, header, current,
                    [chosen = std::move(chosen)](Argb color, const QString&) { chosen(color); });
            });
    m_message = new MessageOverlay(program, this);
    connect(&program, &Program::busyChanged, this, &MainWindow::showBusy);
    connect(&program, &Program::textsChanged, this, &MainWindow::applyTexts);

    m_recorder = std::make_unique<Recorder>(
        program.scheduler(), program.clock(), program.settings().sts(), program.Device,
        program.lang(), LogPaths{program.paths().logFolder, program.paths().baseName});
    connect(m_recorder.get(), &Recorder::recordingChanged, this, [this](bool on) {
        if (RcStripWidget* strip = m_dashboard->strip())
            strip->setRecording(on);
    });
    // Markers go beside the recorder's data file too while it writes.
    m_dashboard->markers().addRecorder(*m_recorder, *m_recorder);
    connect(m_recorder.get(), &Recorder::recordingChanged, &m_dashboard->markers(),
            &MarkerDropper::recordingChanged);
    // Said once until it writes again.
    connect(m_recorder.get(), &Recorder::problem, this, &MainWindow::plainMessage);

    // The live alarms: their monitor, log and sound, what the boxes and the band show of them.
    // The module that plays the sound is the executable's neighbour, wherever the program's
    // data folder is.
    m_alarms = std::make_unique<AlarmService>(
        program, program.paths().programFolder + QStringLiteral("Sounds/alarm.wav"),
        QCoreApplication::applicationDirPath());
    connect(m_alarms.get(), &AlarmService::problem, this, &MainWindow::plainMessage);
    m_alarmViews = std::make_unique<AlarmViews>(program, *m_alarms, *m_dashboard, *this, [this] {
        return m_forms && m_forms->dialog().isOpen();
    });
    // A live alarm that changes while something records marks that moment in the recording.
    connect(&m_alarms->live(), &AlarmMonitor::stateChanged, this, [this](const AlarmChange& c) {
        const ChannelTextContext ctx{m_program.lang(), m_program.flags().Link_Active,
                                     m_program.Device.Config.Cut_Off_Flags};
        m_dashboard->markers().dropMarker(alarmMarkerNote(c, ctx));
    });
    // A replayed drive shows the alarms it raises, marked as replayed and silent.
    m_replayAlarms =
        std::make_unique<ReplayAlarms>(program, m_dashboard->pages().model().replay(), *m_alarms);

    m_provision = program.Roles.window.provide(*this);

    // The window's flags start clear (the link's are its lifecycle's); the style is loaded when
    // the window is created.
    program.setRunning({}, false, false);
    m_styleProblem = Style_Load(program.settings().sts(), program.paths()) == StyleLoad::Unreadable;
    m_header->applyStyle();
    buildFormsAndKeys();
}

// Defined here because the unique_ptr members need complete types to delete, and the header merely
// forward-declares types such as Dashboard and Recorder.
MainWindow::~MainWindow() = default;

void MainWindow::attachLink(LinkLifecycle& link) {
    m_link = &link;
    m_header->attachLink(link);
    // A replay is offered in the drives browser only while the link is down.
    connect(&link, &LinkLifecycle::linkStateChanged, this, [this] {
        if (m_drivesBrowser)
            m_drivesBrowser->updateActions();
    });
    connect(&link, &LinkLifecycle::windowToBottom, this, [this] {
        activateWindow();
        lower();
    });
    connect(&link, &LinkLifecycle::windowToTop, this, [this] {
        raise();
        activateWindow();
    });
    m_connectionDialog = std::make_unique<ConnectionDialog>(m_program, link);
    connect(
        m_connectionDialog.get(), &ConnectionDialog::selectionRequested, this, [this](int kind) {
            ConnectionDialog& d = *m_connectionDialog;
            const int row = kind == ConnectionDialog::kSerialPorts ? ConnectionDialog::RowPort
                                                                   : ConnectionDialog::RowBluetooth;
            m_selectionForm->close();
            m_selectionForm->openList(kind, d.items()[size_t(row)].caption, d.Sel_Entries(kind),
                                      d.Sel_Current(kind),
                                      [&d](int k, int index) { d.Sel_Commit(k, index); });
            // Any device can be the line to the controller: its path may be typed.
            if (kind == ConnectionDialog::kSerialPorts)
                m_selectionForm->offerTyped(
                    m_program.lang().Lang_Text(QStringLiteral("Port_Typed")),
                    [&d](const QString& port) { d.Sel_Typed(port); });
        });
    // The conversation's follow-ups: the boxes, the strip and the band show them.
    Dashboard& d = *m_dashboard;
    // The boxes are drawn from an answer once the conversation has built the next request and
    // started its 60 ms: the drawing then takes nothing from the pace of the requests.
    connect(&link, &LinkLifecycle::generalDecoded, &d, &Dashboard::General_Decoded,
            Qt::QueuedConnection);
    // The recorder takes the answer's values as they were decoded, before the next answer.
    connect(&link, &LinkLifecycle::generalDecoded, m_recorder.get(), [this] {
        if (m_program.flags().Link_Active)
            m_recorder->LOG_Step();
    });
    // The alarms take the answer's values as they were decoded (after the level sensors), in
    // the same order as the recorder, and end as "no data" when the link goes down.
    connect(&link, &LinkLifecycle::generalDecoded, m_alarms.get(),
            [this] { m_alarms->General_Decoded(); });
    connect(&link, &LinkLifecycle::linkReset, m_alarms.get(), [this] { m_alarms->Link_Lost(); });
    connect(&link, &LinkLifecycle::identityChanged, &d, &Dashboard::IND_Identity);
    connect(&link, &LinkLifecycle::configChanged, &d, &Dashboard::Config_Changed);
    // The configuration form follows the controller only once built (and shows it only open).
    connect(&link, &LinkLifecycle::configChanged, this, [this] {
        if (m_configForm)
            m_configForm->Config_Changed();
    });
    connect(
        &link, &LinkLifecycle::generalDecoded, this,
        [this] {
            if (m_configForm)
                m_configForm->General_Decoded();
        },
        Qt::QueuedConnection);
    connect(&link, &LinkLifecycle::linkReset, &d, &Dashboard::Link_Reset);
    connect(&link, &LinkLifecycle::linkUp, this, &MainWindow::sideFormsClose);
    connect(&link, &LinkLifecycle::linkUp, &d, &Dashboard::FuelMix_Reset);

    // These reports are plain boxes, but never modal: a box that blocked here would stall the
    // conversation or let its timers run behind it.
    connect(&link, &LinkLifecycle::plainMessage, this, &MainWindow::plainMessage);
}

// Uses show, not exec, so it returns at once and several reports can be open together. Each box
// deletes itself when closed; the window, as parent, deletes any still open at the end.
void MainWindow::plainMessage(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

// Fits the side form with this number if it is on screen; an unknown number or a hidden form does
// nothing.
void MainWindow::Side_Form_Fit(int number) {
    for (SideForm* f : sideForms())
        if (f->number() == number && f->isVisible())
            f->Side_Form_Fit();
}

void MainWindow::Selection_Close() {
    if (m_selectionForm)
        m_selectionForm->close();
}

// Goes through close(), so closeEvent handles it as it does any other request to close.
void MainWindow::CloseMainWindow() {
    close();
}

// Unlike fitting and closing, this reaches hidden side forms too.
void MainWindow::sideFormsFollow() {
    for (SideForm* f : sideForms())
        f->followMainWindow();
}

void MainWindow::sideFormsClose() {
    for (SideForm* f : sideForms())
        if (f->isVisible())
            f->close();
}

ConnectionForm* MainWindow::connectionForm() {
    if (!m_connectionForm && m_connectionDialog) {
        m_connectionForm = new ConnectionForm(m_program, *m_connectionDialog, this);
    }
    return m_connectionForm;
}

// Searches again on every call, so a form made later is included without being registered,
// provided the window is its direct parent. The result is a copy, so callers may close forms while
// walking through it.
std::vector<SideForm*> MainWindow::sideForms() const {
    // Every side form is the window's own child, whoever made it.
    const QList<SideForm*> forms = findChildren<SideForm*>(Qt::FindDirectChildrenOnly);
    return std::vector<SideForm*>(forms.begin(), forms.end());
}

const DisplayPlaces& MainWindow::places() const {
    return m_dashboard->places();
}

PageMenu* MainWindow::pageMenu() {
    return m_forms ? m_forms->pageMenu() : nullptr;
}

DataChooser* MainWindow::chooser() {
    return m_forms ? m_forms->chooser() : nullptr;
}

// Valid once the constructor has made m_forms, which is not checked here. The shared selection
// list is closed first, so the two are not open together.
void MainWindow::openPageMenu() {
    if (m_selectionForm)
        m_selectionForm->close();
    m_forms->pageMenu()->open();
}

// The row picked reaches the editor through the action the constructor set with setChoice.
void MainWindow::openChooser() {
    if (m_selectionForm)
        m_selectionForm->close();
    m_forms->chooser()->open();
}

void MainWindow::reportSummary(LinkLifecycle& link) const {
    const GEN_Channels& ch = m_program.Device.Channels;
    // noquote keeps Qt from putting quotation marks around the strings and escaping them a second
    // time.
    qCInfo(lcSummary).noquote() << "general-data answers decoded:" << link.generalAnswers();
    if (m_dashboard)
        qCInfo(lcSummary).noquote() << "boxes shown:" << m_dashboard->pages().model().boxCount()
                                    << "on the pages and the strip";
    // Texts from the controller may hold anything: control characters are shown as escapes, so
    // that they neither break the log's lines nor drive the terminal.
    auto printable = [](const QString& text) {
        // Works on single UTF-16 units. A line feed becomes \x0a; 2 is the least number of hex
        // digits, not the most, so U+200E becomes \x200e.
        QString out;
        for (const QChar c : text)
            out += c.isPrint() ? QString(c)
                               : QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        return out;
    };
    const Config_Record& config = m_program.Device.Config;
    qCInfo(lcSummary).noquote() << "controller:" << printable(config.ECU_Name)
                                << printable(config.ECU_Version) << "car"
                                << printable(config.CAR_Numder);
    const ChannelTextContext ctx{m_program.lang(), false, m_program.Device.Config.Cut_Off_Flags};
    for (int c : {1, 2, 5, 6, 10, 13, 15, 17, 22, 23})
        qCInfo(lcSummary).noquote()
            << GEN_LongName(c, ctx) + u':' << GEN_ValueText(c, ch[c].Value) << GEN_UnitText(c, ctx);
}

// Show events come again whenever the window is shown after being hidden, but FormShow must run
// once. The flag is set before the call because FormShow can itself show the window maximised.
void MainWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void MainWindow::FormShow() {
    restoreWindow();
    m_program.Lang_CacheTexts();
    if (m_link)
        m_link->Link_Reset();
    m_header->Label_Header->setText(m_program.paths().baseName + QStringLiteral(" v ") +
                                    QString::fromLatin1(kVersion) + u' ' +
                                    QString::fromLatin1(kVersionDate));
    m_program.Event_Add(Stage::StartupFinish, 1000);
    m_header->Button_Settings->setEnabled(false);
    m_program.Wait_Show();
}

void MainWindow::restoreWindow() {
    const STS_Record& s = m_program.settings().sts();
    m_restoreTo = RestoreTo::Normal;
    // The normal place and size are set even for a maximised start: un-maximising returns
    // there, and they are what the settings keep.
    QRect g = vodash::sizeCheck(
        restoredGeometry(s.GEN_Pos_X, s.GEN_Pos_Y, s.GEN_Width, s.GEN_Height, m_workArea));
    // A place kept from a larger screen, or one no longer attached, would leave the header,
    // the strip or the band out of reach: it is fitted to the screen the window opens on.
    bool onAScreen = m_workArea.contains(g);
    for (const QScreen* screen : QGuiApplication::screens())
        onAScreen = onAScreen || screen->availableGeometry().contains(g);
    if (!onAScreen)
        g = fitToWorkArea(g, m_workArea);
    {
        auto e = m_program.settings().edit();
        e->GEN_Width = g.width();
        e->GEN_Height = g.height();
        e->GEN_Pos_X = g.x();
        e->GEN_Pos_Y = g.y();
    }
    m_normalPlace = g;
    setGeometry(g);
    if (s.Full_Screen) {
        showMaximized();
        m_restoreTo = RestoreTo::Maximised;
        m_header->setMaxLook(true);
        return;
    }
    m_header->setMaxLook(false);
}

void MainWindow::Startup_Finish() {
    Font_ApplyTree(this, m_program.settings().sts());
    if (m_styleProblem)
        styleNotLoaded();
    m_dashboard->RC_Build(m_program.settings().sts().RC_Width);
    m_header->Button_Settings->setEnabled(true);
    // The Bluetooth manager is the link's, made with it at start.
    if (m_program.settings().sts().CON_Auto)
        m_program.use(m_program.Roles.session, [](SessionRole& s) { s.Link_Start(); });
    activateWindow();
    const int page = m_program.settings().sts().Page_Index;
    m_tabs->setCurrentIndex(page >= 0 && page < m_tabs->count() ? page : 0);
    m_program.settings().edit()->Page_Index = m_tabs->currentIndex();
    // The tab headers take their room before the first fit measures the pages: fitted without
    // them, every later refit would find the pages lower and move the boxes.
    m_tabs->tabBar()->show();
    QCoreApplication::sendPostedEvents(m_tabs, QEvent::LayoutRequest);
    if (layout())
        layout()->activate();
    m_dashboard->Layout_Startup();
    m_program.Wait_Hide();
    if (m_logo) {
        m_logo->close();
        m_logo->deleteLater();
        m_logo = nullptr;
    }
    m_program.setRunning({}, true, m_program.flags().Program_Closing);
    if (!resizing())
        m_dashboard->RC_Idle();
    emit startedUp();
}

// Settles the window's own size first, so the boxes are refitted to the size that will stay.
void MainWindow::Relayout() {
    sizeCheck();
    m_dashboard->Align_Rescale();
    m_dashboard->Align_Refit();
}

// Corrects the size in the normal state alone, since a maximised or minimised window has its
// geometry from the window system. The side forms and the boxes follow in every state.
void MainWindow::sizeCheck() {
    if (windowState() == Qt::WindowNoState) {
        // The qualifier is needed: without it the name would find this member, which takes no
        // argument, instead of the free function.
        const QRect g = vodash::sizeCheck(geometry());
        if (g != geometry())
            setGeometry(g);
    }
    sideFormsFollow();
    m_dashboard->Align_Rescale();
}

} // namespace vodash
